#include "pipeline/dc09.h"

#include <QRandomGenerator>
#include <QTimeZone>

#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace pipeline::dc09 {

namespace {

constexpr int kBlock = 16;
constexpr int kTimestampLength = 20; // "_HH:MM:SS,MM-DD-YYYY"

bool isHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<int> hexValue(QByteArrayView text)
{
    int value = 0;
    for (char c : text) {
        if (!isHex(c))
            return std::nullopt;
        value = value * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return value;
}

QByteArray hex4(int value)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(4, '0');
}

// Reads the fields of a body one after another; any read past the end fails.
class Cursor
{
public:
    explicit Cursor(QByteArrayView text) : m_text(text) {}
    bool atEnd() const { return m_pos >= m_text.size(); }
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        return true;
    }
    // Between min and max characters that satisfy accept.
    std::optional<QByteArray> run(qsizetype min, qsizetype max, bool (*accept)(char))
    {
        qsizetype end = m_pos;
        while (end < m_text.size() && end - m_pos < max && accept(m_text[end]))
            ++end;
        if (end - m_pos < min || (end < m_text.size() && accept(m_text[end])))
            return std::nullopt;
        QByteArray out = m_text.sliced(m_pos, end - m_pos).toByteArray();
        m_pos = end;
        return out;
    }
    // Everything up to (not including) c, then c is skipped.
    std::optional<QByteArray> until(char c)
    {
        const qsizetype at = m_text.indexOf(c, m_pos);
        if (at < 0)
            return std::nullopt;
        QByteArray out = m_text.sliced(m_pos, at - m_pos).toByteArray();
        m_pos = at + 1;
        return out;
    }
    QByteArrayView rest() const { return m_text.sliced(m_pos); }

private:
    QByteArrayView m_text;
    qsizetype m_pos = 0;
};

// Data, further brackets and the timestamp: what follows the opening "[".
Fault readTail(QByteArrayView tail, Message &out)
{
    Cursor in(tail);
    const std::optional<QByteArray> data = in.until(']');
    if (!data || data->contains('['))
        return Fault::Syntax;
    out.data = *data;
    while (in.take('[')) {
        const std::optional<QByteArray> more = in.until(']');
        if (!more || more->contains('['))
            return Fault::Syntax;
        out.extended.append(*more);
    }
    if (in.atEnd())
        return Fault::None;
    if (in.rest().size() != kTimestampLength)
        return Fault::Syntax;
    out.timestamp = parseTimestamp(in.rest());
    return out.timestamp ? Fault::None : Fault::Timestamp;
}

// Decrypted with the right key, a message is text: no control characters.
bool readsAsText(QByteArrayView text)
{
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return quint8(c) < 0x20 || quint8(c) == 0x7F; });
}

bool knownToken(const QByteArray &token, Side side)
{
    if (side == Side::Transmitter)
        return token == "ACK" || token == "NAK" || token == "DUH";
    return token == "ADM-CID" || token == "SIA-DCS" || token == "NULL";
}

struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

} // namespace

quint16 crc16(QByteArrayView bytes)
{
    quint16 crc = 0;
    for (char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    }
    return crc;
}

bool isFramed(QByteArrayView frame)
{
    return frame.size() >= 8 && frame.size() <= kMaxMessageLength && frame[4] == '0' &&
           hexValue(frame.first(4)) && hexValue(frame.sliced(5, 3));
}

bool isAnswer(QByteArrayView frame)
{
    if (frame.size() < 10 || frame[8] != '"')
        return false;
    const QByteArrayView rest = frame.sliced(9, std::min<qsizetype>(frame.size() - 9, 34));
    const qsizetype quote = rest.indexOf('"');
    if (quote < 0)
        return false;
    QByteArrayView token = rest.first(quote);
    if (token.startsWith('*'))
        token = token.sliced(1);
    return token == "ACK" || token == "NAK" || token == "DUH";
}

bool isValidKeyLength(qsizetype bytes)
{
    return bytes == 16 || bytes == 24 || bytes == 32;
}

QByteArray keyFromHex(QByteArrayView hex)
{
    const QByteArray text = hex.trimmed().toByteArray();
    if (!isValidKeyLength(text.size() / 2) || text.size() % 2 != 0)
        return {};
    for (char c : text) {
        if (!isHex(c))
            return {};
    }
    return QByteArray::fromHex(text);
}

QByteArray aesCbc(const QByteArray &key, QByteArrayView input, bool encrypt)
{
    const EVP_CIPHER *cipher = nullptr;
    switch (key.size()) {
    case 16: cipher = EVP_aes_128_cbc(); break;
    case 24: cipher = EVP_aes_192_cbc(); break;
    case 32: cipher = EVP_aes_256_cbc(); break;
    default: return {};
    }
    if (input.isEmpty() || input.size() % kBlock != 0)
        return {};
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx)
        return {};
    const unsigned char iv[kBlock] = {};
    const auto *keyBytes = reinterpret_cast<const unsigned char *>(key.constData());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, iv, encrypt ? 1 : 0) != 1)
        return {};
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    QByteArray out(input.size(), '\0');
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &written,
                         reinterpret_cast<const unsigned char *>(input.data()),
                         int(input.size())) != 1)
        return {};
    int tail = 0;
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char *>(out.data()) + written,
                           &tail) != 1)
        return {};
    out.truncate(written + tail);
    return out;
}

QByteArray timestampText(const QDateTime &utc)
{
    const QDateTime t = utc.toUTC();
    const QDate d = t.date();
    const QTime c = t.time();
    char text[32];
    std::snprintf(text, sizeof text, "_%02d:%02d:%02d,%02d-%02d-%04d", c.hour(), c.minute(),
                  c.second(), d.month(), d.day(), d.year() % 10000);
    return QByteArray(text);
}

std::optional<QDateTime> parseTimestamp(QByteArrayView text)
{
    // "_HH:MM:SS,MM-DD-YYYY", every digit where the layout has one.
    static constexpr char kLayout[] = "_99:99:99,99-99-9999";
    if (text.size() != kTimestampLength)
        return std::nullopt;
    for (int i = 0; i < kTimestampLength; ++i) {
        if (kLayout[i] == '9' ? !isDigit(text[i]) : text[i] != kLayout[i])
            return std::nullopt;
    }
    const auto num = [&](int from, int length) { return text.sliced(from, length).toInt(); };
    const QDate date(num(16, 4), num(10, 2), num(13, 2));
    const QTime time(num(1, 2), num(4, 2), num(7, 2));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

Parsed parse(QByteArrayView frame, const QDateTime &nowUtc, const KeyLookup &keyFor, Side side)
{
    Parsed out;
    if (!isFramed(frame)) {
        out.fault = Fault::Framing;
        return out;
    }
    const std::optional<int> crc = hexValue(frame.first(4));
    const std::optional<int> length = hexValue(frame.sliced(5, 3));
    const QByteArrayView bodyText = frame.sliced(8);
    if (bodyText.size() != *length) {
        out.fault = Fault::Length;
        return out;
    }
    if (crc16(bodyText) != *crc) {
        out.fault = Fault::Crc;
        return out;
    }

    Message &m = out.message;
    Cursor in(bodyText);
    if (!in.take('"')) {
        out.fault = Fault::Syntax;
        return out;
    }
    const std::optional<QByteArray> token = in.until('"');
    if (!token || token->isEmpty() || token->size() > 32) {
        out.fault = Fault::Syntax;
        return out;
    }
    m.encrypted = token->startsWith('*');
    m.token = m.encrypted ? token->mid(1) : *token;
    const auto sequence = in.run(4, 4, isDigit);
    if (!sequence) {
        out.fault = Fault::Syntax;
        return out;
    }
    m.sequence = *sequence;
    if (in.take('R')) {
        const auto receiver = in.run(1, 6, isHex);
        if (!receiver) {
            out.fault = Fault::Syntax;
            return out;
        }
        m.receiver = *receiver;
    }
    if (side == Side::Transmitter && m.token == "NAK") {
        // A NAK names no line or account ("R0L0A0"): only its time matters.
        if (!in.until('[')) {
            out.fault = Fault::Syntax;
            return out;
        }
    } else {
        const auto linePrefix = in.take('L') ? in.run(1, 6, isHex) : std::nullopt;
        const auto account = linePrefix && in.take('#') ? in.run(3, 16, isHex) : std::nullopt;
        if (!linePrefix || !account || !in.take('[')) {
            out.fault = Fault::Syntax;
            return out;
        }
        m.linePrefix = linePrefix->toUpper();
        m.account = account->toUpper();
    }
    if (!knownToken(m.token, side)) {
        out.fault = Fault::Token;
        return out;
    }

    if (!m.encrypted) {
        out.fault = readTail(in.rest(), m);
    } else {
        const QByteArrayView hex = in.rest();
        const QByteArray key = keyFor ? keyFor(m.linePrefix, m.account) : QByteArray();
        bool wellFormed = !hex.isEmpty() && hex.size() % (2 * kBlock) == 0;
        for (qsizetype i = 0; wellFormed && i < hex.size(); ++i)
            wellFormed = isHex(hex[i]);
        const QByteArray plain = wellFormed && isValidKeyLength(key.size())
            ? aesCbc(key, QByteArray::fromHex(hex.toByteArray()), false)
            : QByteArray();
        // The pad runs to the first "|" and may be any length: some
        // transmitters pad a block more than they need. What tells a wrong
        // key is the rest: random bytes never read as data, brackets and a
        // timestamp (fourteen digits and six marks, each in its place).
        const qsizetype bar = plain.indexOf('|');
        const QByteArrayView pad = QByteArrayView(plain).first(std::max<qsizetype>(bar, 0));
        if (bar < 0 || pad.contains('[') || pad.contains(']')) {
            out.fault = Fault::Encrypted;
            return out;
        }
        const QByteArrayView text = QByteArrayView(plain).sliced(bar + 1);
        out.fault = readTail(text, m);
        if (out.fault != Fault::None)
            out.fault = Fault::Encrypted; // a timestamp that does not read is a wrong key too
        else if (!m.timestamp)
            out.fault = readsAsText(text) ? Fault::Timestamp : Fault::Encrypted;
    }
    if (out.fault == Fault::None && m.timestamp && side == Side::Receiver) {
        const qint64 ahead = nowUtc.secsTo(*m.timestamp);
        if (ahead > kMaxAheadSeconds || ahead < -kMaxBehindSeconds)
            out.fault = Fault::Timestamp;
    }
    return out;
}

QByteArray frame(QByteArrayView body)
{
    QByteArray out;
    out.reserve(body.size() + 10);
    out += kLF;
    out += hex4(crc16(body));
    out += '0';
    out += QByteArray::number(int(body.size()), 16).toUpper().rightJustified(3, '0');
    out += body;
    out += kCR;
    return out;
}

QByteArray body(const Outgoing &message, const QByteArray &key, const QByteArray &pad)
{
    const bool encrypt = !key.isEmpty();
    QByteArray out = "\"" + QByteArray(encrypt ? "*" : "") + message.token + "\"" + message.sequence;
    if (!message.receiver.isEmpty())
        out += "R" + message.receiver;
    out += "L" + message.linePrefix + "#" + message.account + "[";
    QByteArray tail = message.data + "]";
    for (const QByteArray &more : message.extended)
        tail += "[" + more + "]";
    if (message.timestamp)
        tail += timestampText(*message.timestamp);
    if (!encrypt)
        return out + tail;

    tail.prepend('|');
    const qsizetype padLength = kBlock - tail.size() % kBlock; // 1 to 16
    QByteArray padding = pad.left(padLength);
    while (padding.size() < padLength) {
        const char c = char(QRandomGenerator::system()->bounded(256));
        if (c != '|' && c != '[' && c != ']')
            padding += c;
    }
    return out + aesCbc(key, padding + tail, true).toHex().toUpper();
}

QByteArray ack(const Message &to, const QByteArray &key, const QDateTime &nowUtc)
{
    Outgoing answer;
    answer.token = "ACK";
    answer.sequence = to.sequence;
    answer.receiver = to.receiver;
    answer.linePrefix = to.linePrefix;
    answer.account = to.account;
    if (to.encrypted) {
        answer.timestamp = nowUtc;
        return frame(body(answer, key));
    }
    return frame(body(answer));
}

QByteArray duh(const Message &to)
{
    Outgoing answer;
    answer.token = "DUH";
    answer.sequence = to.sequence.isEmpty() ? QByteArray("0000") : to.sequence;
    answer.receiver = to.receiver;
    answer.linePrefix = to.linePrefix.isEmpty() ? QByteArray("0") : to.linePrefix;
    answer.account = to.account.isEmpty() ? QByteArray("0") : to.account;
    return frame(body(answer));
}

QByteArray nak(const QDateTime &nowUtc)
{
    return frame("\"NAK\"0000R0L0A0[]" + timestampText(nowUtc));
}

QList<QByteArray> StreamCutter::feed(QByteArrayView bytes, int *dropped)
{
    // One pass over the bytes, however they arrive: the search for the end
    // of the message under way resumes where the last one stopped.
    QList<QByteArray> messages;
    const auto drop = [dropped] {
        if (dropped)
            ++*dropped;
    };
    m_buffer.append(bytes);
    const qsizetype size = m_buffer.size();
    const char *const at = m_buffer.constData();
    qsizetype start = 0;        // the LF of the message under way
    qsizetype scan = m_scanned; // searched up to here for its end
    while (start < size) {
        if (at[start] != kLF) {
            const qsizetype lf = m_buffer.indexOf(kLF, start);
            if (lf < 0) {
                start = size; // nothing here begins a message
                break;
            }
            start = lf;
            scan = lf + 1;
        }
        qsizetype end = std::max(scan, start + 1);
        while (end < size && at[end] != kCR && at[end] != kLF)
            ++end;
        if (end == size) {
            if (size - start - 1 > kMaxMessageLength) {
                drop(); // never ends: no message is this long
                start = size;
            }
            scan = size;
            break;
        }
        if (at[end] == kLF) {
            drop(); // cut short by the next message
        } else {
            if (end - start - 1 > kMaxMessageLength)
                drop();
            else
                messages.append(m_buffer.sliced(start + 1, end - start - 1));
            ++end;
        }
        start = end;
        scan = end + 1;
    }
    m_buffer.remove(0, start);
    m_scanned = m_buffer.isEmpty() ? 0 : scan - start;
    return messages;
}

} // namespace pipeline::dc09
