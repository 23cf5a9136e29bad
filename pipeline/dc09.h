#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

// SIA DC-09 messages as IP alarm transmitters send them: framing, CRC,
// length, the optional fields, AES-CBC, and the answers a receiver gives.
namespace pipeline::dc09 {

constexpr char kLF = '\n';
constexpr char kCR = '\r';
// The length field has three hex digits: no message body is longer.
constexpr int kMaxBodyLength = 0xFFF;
// LF, CRC (4), "0" and length (4), body, CR.
constexpr int kMaxMessageLength = 1 + 4 + 4 + kMaxBodyLength + 1;
// A message may be this far behind the receiver's clock, or this far ahead.
constexpr int kMaxBehindSeconds = 40;
constexpr int kMaxAheadSeconds = 20;

// CRC-16/ARC (polynomial 0xA001 reflected, initial value 0).
quint16 crc16(QByteArrayView bytes);

// Why a message cannot be taken. Framing, CRC, length and timestamp faults
// are answered NAK; an unknown token or account is answered DUH.
enum class Fault {
    None,
    Framing,   // no LF ... CR, or a header that is not hex
    Crc,
    Length,
    Syntax,    // the fields after the token do not follow the layout
    Token,     // a token we do not handle
    Encrypted, // no key, wrong key, or not a whole number of blocks
    Timestamp, // missing where required, malformed, or out of the window
};

struct Message
{
    QByteArray token;       // without quotes and without the "*"
    bool encrypted = false;
    QByteArray sequence;    // four decimal digits, as sent
    QByteArray receiver;    // hex digits after "R", empty when absent
    QByteArray linePrefix;  // hex digits after "L"
    QByteArray account;     // hex digits after "#"
    QByteArray data;        // inside the first brackets (pad removed)
    QList<QByteArray> extended; // each further bracket's content
    std::optional<QDateTime> timestamp; // UTC
};

struct Parsed
{
    Fault fault = Fault::None;
    Message message; // as far as it was read (the account for a DUH)
};

// Key lookup for an encrypted message: the key of the transmitter with this
// line prefix and account, or empty when there is none.
using KeyLookup = std::function<QByteArray(const QByteArray &linePrefix, const QByteArray &account)>;

// Which messages a reader takes: a receiver takes ADM-CID, SIA-DCS and NULL
// and checks the timestamp window; a transmitter takes ACK, NAK and DUH.
enum class Side { Receiver, Transmitter };

// A whole message without its LF and CR. The timestamp window is checked
// against nowUtc; an encrypted message needs a key from keyFor.
Parsed parse(QByteArrayView frame, const QDateTime &nowUtc, const KeyLookup &keyFor = {},
             Side side = Side::Receiver);

// Whether a whole message (without LF and CR) has a DC-09 header: CRC,
// "0" and length in hex. What has none is no message at all.
bool isFramed(QByteArrayView frame);
// Whether a message is itself an answer (ACK, NAK or DUH, plain or
// encrypted), whatever its CRC: a receiver answers none of them, so that
// two receivers never answer each other.
bool isAnswer(QByteArrayView frame);

// A key given as hex text: 32, 48 or 64 hex digits. Empty when not one.
QByteArray keyFromHex(QByteArrayView hex);
bool isValidKeyLength(qsizetype bytes);

// AES-CBC with a zero IV and no padding of its own; the input must be whole
// blocks. Empty on failure (bad key length, partial block).
QByteArray aesCbc(const QByteArray &key, QByteArrayView input, bool encrypt);

// "_HH:MM:SS,MM-DD-YYYY"
QByteArray timestampText(const QDateTime &utc);
std::optional<QDateTime> parseTimestamp(QByteArrayView text);

// A framed message: LF, CRC, length, body, CR.
QByteArray frame(QByteArrayView body);

// Builds a message body. With a key, the token gets a "*", the pad is added
// (random unless pad is given, as tests give it) and everything from after
// "[" through the timestamp is encrypted. A timestamp is required then.
struct Outgoing
{
    QByteArray token;
    QByteArray sequence = "0000";
    QByteArray receiver;
    QByteArray linePrefix = "0";
    QByteArray account;
    QByteArray data;
    QList<QByteArray> extended;
    std::optional<QDateTime> timestamp;
};
QByteArray body(const Outgoing &message, const QByteArray &key = {},
                const QByteArray &pad = {});

// The receiver's answers, framed.
QByteArray ack(const Message &to, const QByteArray &key, const QDateTime &nowUtc);
QByteArray duh(const Message &to);
QByteArray nak(const QDateTime &nowUtc);

// Reads LF ... CR messages out of a byte stream. Bytes before an LF are
// skipped; an LF with no CR within the longest message is dropped, so the
// buffer stays bounded whatever a peer sends.
class StreamCutter
{
public:
    // Appends bytes and returns the whole messages now in the buffer, each
    // without its LF and CR. dropped counts the runs thrown away.
    QList<QByteArray> feed(QByteArrayView bytes, int *dropped = nullptr);
    qsizetype buffered() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;     // from the LF of the message under way
    qsizetype m_scanned = 0; // how far it was searched for its end
};

} // namespace pipeline::dc09
