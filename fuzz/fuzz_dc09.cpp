// DC-09 as it comes off a TCP stream or a datagram, with any key: cut,
// parsed and decrypted on both sides, answered, and its SIA data read.
#include "pipeline/dc09.h"
#include "pipeline/siacodes.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

namespace dc09 = pipeline::dc09;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte chooses the key: none, or 128, 192 or 256 bits taken
    // from the bytes that follow.
    static constexpr int kKeySizes[] = {0, 16, 24, 32};
    const int keySize = kKeySizes[data[0] % 4];
    if (size < std::size_t(1 + keySize))
        return 0;
    const QByteArray key(reinterpret_cast<const char *>(data) + 1, keySize);
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1 + keySize,
                           qsizetype(size - 1 - std::size_t(keySize)));
    const QDateTime now(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);
    const dc09::KeyLookup lookup = [&key](const QByteArray &, const QByteArray &) { return key; };

    dc09::StreamCutter cutter;
    QList<QByteArray> messages = cutter.feed(bytes.left(bytes.size() / 2));
    messages += cutter.feed(bytes.mid(bytes.size() / 2));
    if (cutter.buffered() > dc09::kMaxMessageLength + 1)
        __builtin_trap();
    messages << bytes; // a datagram as it stands
    for (const QByteArray &message : std::as_const(messages)) {
        // What the receiver checks before it reads a message agrees with
        // the reading: no header, no message; an answer is never taken.
        const bool framed = dc09::isFramed(message);
        const bool isAnswer = dc09::isAnswer(message);
        for (dc09::Side side : {dc09::Side::Receiver, dc09::Side::Transmitter}) {
            const dc09::Parsed parsed = dc09::parse(message, now, lookup, side);
            if (framed != (parsed.fault != dc09::Fault::Framing))
                __builtin_trap();
            if (isAnswer && side == dc09::Side::Receiver && parsed.fault == dc09::Fault::None)
                __builtin_trap();
            (void)dc09::duh(parsed.message);
            if (parsed.fault != dc09::Fault::None)
                continue;
            const QByteArray answer = dc09::ack(parsed.message, key, now);
            if (side == dc09::Side::Transmitter)
                continue;
            // Our own answer must read back.
            const dc09::Parsed back = dc09::parse(answer.mid(1).chopped(1), now, lookup,
                                                  dc09::Side::Transmitter);
            if (back.fault != dc09::Fault::None)
                __builtin_trap();
            // SIA data as the processor reads it once stored.
            if (const auto block = pipeline::ParseSiaBlock(QString::fromLatin1(parsed.message.data))) {
                for (const pipeline::SiaEvent &event : block->events)
                    (void)pipeline::SiaToContactId(event.code);
            }
        }
    }
    (void)dc09::parseTimestamp(bytes);
    (void)dc09::aesCbc(key, bytes, false);
    return 0;
}
