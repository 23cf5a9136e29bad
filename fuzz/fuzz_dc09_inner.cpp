// DC-09 messages built from the fuzzer's fields, encrypted with a known key
// and framed with a right CRC and length, then read as the receiver reads
// them: the fields behind the CRC and the cipher, which random bytes never
// reach. A message of well-formed fields reads back as it was built, and
// every answer reads as one.
//
// Input: one byte of choices (bits 0-1: no key, or a 128, 192 or 256 bit
// key; bit 2: a receiver number), then the fields, each ended by 0x1E:
// token, sequence, receiver, line prefix, account, data, extended data
// (brackets parted by 0x1F), timestamp, pad. The pad is filled with "p" up
// to whole blocks.
#include "pipeline/dc09.h"

#include <QDateTime>

#include <cstddef>
#include <cstdint>

namespace dc09 = pipeline::dc09;

namespace {

constexpr char kFieldEnd = '\x1E';
constexpr char kBracketEnd = '\x1F';

bool all(const QByteArray &text, qsizetype min, qsizetype max, bool (*accept)(char))
{
    if (text.size() < min || text.size() > max)
        return false;
    for (char c : text) {
        if (!accept(c))
            return false;
    }
    return true;
}

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool noBrackets(const QByteArray &text)
{
    return !text.contains('[') && !text.contains(']');
}

void check(bool holds)
{
    if (!holds)
        __builtin_trap();
}

// An answer of ours, read as the transmitter reads it.
void readsAsAnswer(const QByteArray &answer, const QByteArray &token, const QDateTime &now,
                   const dc09::KeyLookup &lookup)
{
    check(answer.startsWith(dc09::kLF) && answer.endsWith(dc09::kCR));
    const QByteArray frame = answer.mid(1).chopped(1);
    check(dc09::isFramed(frame) && dc09::isAnswer(frame));
    const dc09::Parsed back = dc09::parse(frame, now, lookup, dc09::Side::Transmitter);
    check(back.fault == dc09::Fault::None && back.message.token == token);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const int choices = data[0];
    static constexpr int kKeySizes[] = {0, 16, 24, 32};
    QByteArray key;
    for (int i = 0; i < kKeySizes[choices & 3]; ++i)
        key += char(i * 7 + 1);
    const QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1)).split(kFieldEnd);
    const auto field = [&fields](int i) { return i < fields.size() ? fields[i] : QByteArray(); };

    dc09::Outgoing out;
    out.token = field(0);
    out.sequence = field(1);
    out.receiver = (choices & 4) ? field(2) : QByteArray();
    out.linePrefix = field(3);
    out.account = field(4);
    out.data = field(5);
    if (!field(6).isEmpty())
        out.extended = field(6).split(kBracketEnd);
    const QByteArray stampText = field(7);
    QByteArray pad = field(8);
    const std::optional<QDateTime> stamp = dc09::parseTimestamp(stampText);
    // Within the window when it reads; a fixed time when it does not.
    const QDateTime now = stamp.value_or(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC));

    // The body as Outgoing lays it out, but with the fuzzer's timestamp text
    // and pad as they are.
    QByteArray body = "\"" + QByteArray(key.isEmpty() ? "" : "*") + out.token + "\"" + out.sequence;
    if (!out.receiver.isEmpty())
        body += "R" + out.receiver;
    body += "L" + out.linePrefix + "#" + out.account + "[";
    QByteArray tail = out.data + "]";
    for (const QByteArray &more : std::as_const(out.extended))
        tail += "[" + more + "]";
    tail += stampText;
    if (key.isEmpty()) {
        body += tail;
    } else {
        QByteArray plain = pad + "|" + tail;
        while (plain.size() % 16 != 0) {
            plain.prepend('p');
            pad.prepend('p');
        }
        body += dc09::aesCbc(key, plain, true).toHex().toUpper();
    }
    if (body.size() > dc09::kMaxBodyLength)
        return 0;
    const QByteArray framed = dc09::frame(body);
    const QByteArray frame = framed.mid(1).chopped(1);

    int lookups = 0;
    const dc09::KeyLookup lookup = [&](const QByteArray &, const QByteArray &) {
        ++lookups;
        return key;
    };
    const dc09::Parsed parsed = dc09::parse(frame, now, lookup);
    check(dc09::isFramed(frame));
    check(parsed.fault != dc09::Fault::Framing && parsed.fault != dc09::Fault::Crc &&
          parsed.fault != dc09::Fault::Length);
    check(lookups <= 1);

    // Well-formed fields read back as they were built.
    bool wellFormed = (out.token == "ADM-CID" || out.token == "SIA-DCS" || out.token == "NULL") &&
                      all(out.sequence, 4, 4, isDigit) &&
                      (out.receiver.isEmpty() || all(out.receiver, 1, 6, isHex)) &&
                      all(out.linePrefix, 1, 6, isHex) && all(out.account, 3, 16, isHex) &&
                      noBrackets(out.data) && (stampText.isEmpty() || stamp);
    for (const QByteArray &more : std::as_const(out.extended))
        wellFormed = wellFormed && noBrackets(more);
    if (!key.isEmpty())
        wellFormed = wellFormed && stamp && !pad.contains('|') && noBrackets(pad);
    if (wellFormed) {
        const dc09::Message &m = parsed.message;
        check(parsed.fault == dc09::Fault::None);
        check(m.token == out.token && m.encrypted == !key.isEmpty());
        check(m.sequence == out.sequence && m.receiver == out.receiver);
        check(m.linePrefix == out.linePrefix.toUpper() && m.account == out.account.toUpper());
        check(m.data == out.data && m.extended == out.extended && m.timestamp == stamp);
        check(!dc09::isAnswer(frame));
    }
    // An encrypted message without its timestamp is never taken.
    if (!key.isEmpty() && !stamp)
        check(parsed.fault != dc09::Fault::None);

    // Every answer the receiver could give reads as an answer. A DUH names
    // the account, so it goes only to messages read that far.
    readsAsAnswer(dc09::nak(now), "NAK", now, lookup);
    if (parsed.fault == dc09::Fault::None) {
        readsAsAnswer(dc09::ack(parsed.message, key, now), "ACK", now, lookup);
        readsAsAnswer(dc09::duh(parsed.message), "DUH", now, lookup);
    } else if (parsed.fault == dc09::Fault::Token || parsed.fault == dc09::Fault::Encrypted) {
        readsAsAnswer(dc09::duh(parsed.message), "DUH", now, lookup);
    }
    return 0;
}
