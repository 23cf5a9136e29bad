/*
 * Checks the DC-09 helpers: the CRC-16 against a bitwise reference, AES-CBC against the standard's
 * vectors, parsing of plain and encrypted frames and the fault each malformed frame yields, the
 * ACK, NAK and DUH answers, and the stream cutter that splits LF…CR messages out of a byte stream.
 * Most frames are built by the test's own framed() helper, so the parser is checked against a CRC
 * and length computed independently of it. Every timestamp is relative to the fixed kNow, which is
 * passed to parse as the receiver's clock. Encrypted bodies come from dc09::body, from files made
 * by the openssl command, or from aesCbc directly.
 */
#include "pipeline/dc09.h"

#include <QtTest>

using namespace pipeline;

namespace {

// A fixed UTC clock, so the timestamp-window checks do not depend on when the tests run.
const QDateTime kNow(QDate(2026, 3, 14), QTime(9, 26, 53), Qt::UTC);

// CRC-16/ARC the long way round: the bytes and the result bit-reversed
// around a plain MSB-first division by 0x8005.
quint16 crcByDivision(const QByteArray &bytes)
{
    // Mirrors the low `bits` bits: for example, reverse(0x01, 8) is 0x80 and reverse(0x8000, 16)
    // is 0x0001.
    const auto reverse = [](quint32 value, int bits) {
        quint32 out = 0;
        for (int i = 0; i < bits; ++i)
            out |= ((value >> i) & 1u) << (bits - 1 - i);
        return out;
    };
    // Starts from zero. Each byte is mirrored into the high half and shifted out bit by bit,
    // XORing in the polynomial whenever the top bit leaves. The mask keeps 16 bits, and the final
    // mirror gives the reflected result. quint8 keeps bytes above 0x7F from sign-extending.
    quint32 crc = 0;
    for (char c : bytes) {
        crc ^= reverse(quint8(c), 8) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x8005) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return quint16(reverse(crc, 16));
}

// A message framed by the test itself, not by the code under test.
QByteArray framed(const QByteArray &body, int crcDelta = 0, int lengthDelta = 0)
{
    // The CRC field is four upper-case hex digits padded with zeros, and the length field three.
    // The delta arguments shift either value to forge a bad frame. For example, the 19-byte body
    // "NULL" (quoted)0003L0#1234[] gets the length "013", so the frame is CRC + "0" + "013" +
    // body.
    const QByteArray crc =
        QByteArray::number((crcByDivision(body) + crcDelta) & 0xFFFF, 16).toUpper().rightJustified(4, '0');
    const QByteArray length =
        QByteArray::number(int(body.size()) + lengthDelta, 16).toUpper().rightJustified(3, '0');
    return crc + "0" + length + body;
}

QByteArray ts(int secondsFromNow)
{
    // The timestamp field of kNow moved by the given number of seconds: ts(0) is
    // "_09:26:53,03-14-2026", which is 20 characters.
    return kNow.addSecs(secondsFromNow).toString(QStringLiteral("_HH:mm:ss,MM-dd-yyyy")).toLatin1();
}

} // namespace

class TestDc09 : public QObject
{
    Q_OBJECT

private slots:
    void crcAgreesWithDivision_data();
    void crcAgreesWithDivision();
    void aesMatchesPublishedVectors_data();
    void aesMatchesPublishedVectors();

    void parse_data();
    void parse();
    void encryptedRoundTrip_data();
    void encryptedRoundTrip();
    void encryptedFaults();
    void readsMessagesEncryptedElsewhere_data();
    void readsMessagesEncryptedElsewhere();
    void padOfAnyLength_data();
    void padOfAnyLength();
    void answersAreKnownWhateverTheirCrc_data();
    void answersAreKnownWhateverTheirCrc();

    void answers();
    void streamCutter();
    void keyFromHex_data();
    void keyFromHex();
};

void TestDc09::crcAgreesWithDivision_data()
{
    // The rows include bytes above 0x7F and a zero, checking that bytes are handled as unsigned.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("check string") << QByteArray("123456789");
    QTest::newRow("adm-cid") << QByteArray("\"ADM-CID\"0001L0#1234[#1234|1130 01 015]");
    QTest::newRow("high bytes") << QByteArray("\xff\x80\x7f\x00\x01", 5);
}

void TestDc09::crcAgreesWithDivision()
{
    QFETCH(QByteArray, bytes);
    QCOMPARE(dc09::crc16(bytes), crcByDivision(bytes));
    // Only the check string has a fixed expected value; the other rows are compared with the
    // reference alone.
    if (bytes == "123456789")
        QCOMPARE(dc09::crc16(bytes), quint16(0xBB3D)); // the published check value
}

void TestDc09::aesMatchesPublishedVectors_data()
{
    // The AES standard's example vectors: one block, so CBC with a zero IV
    // gives the block cipher's own output.
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("cipher");
    QTest::newRow("128") << QByteArray("000102030405060708090a0b0c0d0e0f")
                         << QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a");
    QTest::newRow("192") << QByteArray("000102030405060708090a0b0c0d0e0f1011121314151617")
                         << QByteArray("dda97ca4864cdfe06eaf70a0ec0d7191");
    QTest::newRow("256")
        << QByteArray("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f")
        << QByteArray("8ea2b7ca516745bfeafc49904b496089");
}

void TestDc09::aesMatchesPublishedVectors()
{
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, cipher);
    // The standard's plaintext block, shared by all three key sizes.
    const QByteArray plain = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray k = dc09::keyFromHex(key);
    QVERIFY(!k.isEmpty());
    QCOMPARE(dc09::aesCbc(k, plain, true).toHex(), cipher);
    QCOMPARE(dc09::aesCbc(k, QByteArray::fromHex(cipher), false), plain);
    // 15 bytes are not a whole block, so aesCbc returns nothing rather than a partial result.
    QVERIFY(dc09::aesCbc(k, plain.left(15), true).isEmpty()); // never a partial block
}

void TestDc09::parse_data()
{
    // An empty token or account means that value is not checked. Data is checked only when no
    // fault is expected.
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("fault");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<QByteArray>("data");

    const auto row = [](const char *name, const QByteArray &frame, dc09::Fault fault,
                        const QByteArray &token = {}, const QByteArray &account = {},
                        const QByteArray &data = {}) {
        QTest::newRow(name) << frame << int(fault) << token << account << data;
    };
    using F = dc09::Fault;
    row("adm-cid", framed("\"ADM-CID\"0001L0#1234[#1234|1130 01 015]"), F::None, "ADM-CID",
        "1234", "#1234|1130 01 015");
    row("sia-dcs with receiver", framed("\"SIA-DCS\"0002R1L1#AB12EF[#AB12EF|Nri1/BA015]"),
        F::None, "SIA-DCS", "AB12EF", "#AB12EF|Nri1/BA015");
    row("null", framed("\"NULL\"0000R0L0#123[]"), F::None, "NULL", "123", "");
    // The account is handed back in upper case.
    row("lower-case account", framed("\"NULL\"0000L0#abc[]"), F::None, "NULL", "ABC", "");
    row("extended data and timestamp",
        framed("\"ADM-CID\"9999L12#1234[#1234|1401 01 003][Xlon][Ylat]" + ts(0)), F::None,
        "ADM-CID", "1234", "#1234|1401 01 003");
    // The receiver accepts a stamp up to 40 seconds behind and 20 seconds ahead of its clock; the
    // next rows go one second beyond each limit.
    row("40 s behind", framed("\"NULL\"0003L0#1234[]" + ts(-40)), F::None, "NULL", "1234");
    row("20 s ahead", framed("\"NULL\"0003L0#1234[]" + ts(20)), F::None, "NULL", "1234");
    row("41 s behind", framed("\"NULL\"0003L0#1234[]" + ts(-41)), F::Timestamp);
    row("21 s ahead", framed("\"NULL\"0003L0#1234[]" + ts(21)), F::Timestamp);
    // 30 February does not exist, so the stamp fails as a Timestamp fault rather than as syntax.
    row("no such day", framed("\"NULL\"0003L0#1234[]_09:26:53,02-30-2026"), F::Timestamp);
    // The CRC is one off, while the length is correct.
    row("bad crc", framed("\"NULL\"0003L0#1234[]", 1), F::Crc);
    row("length one short", framed("\"NULL\"0003L0#1234[]", 0, -1), F::Length);
    row("length one long", framed("\"NULL\"0003L0#1234[]", 0, 1), F::Length);
    // The CRC field is not hex, which is a framing fault and not a CRC fault.
    row("header not hex", QByteArray("ZZZZ0012\"NULL\"0003L0#1234[]"), F::Framing);
    row("too short", QByteArray("1234"), F::Framing);
    // Position 4 is the "0" between the CRC and the length; any other character there is a framing
    // fault.
    row("length not led by 0", framed("\"NULL\"0003L0#1234[]").replace(4, 1, "1"), F::Framing);
    // An unknown token is still split out, together with the account, before being refused.
    row("unknown token", framed("\"XYZ-ABC\"0004L0#1234[#1234|x]"), F::Token, "XYZ-ABC", "1234");
    // Parsing as a receiver by default: an answer token arriving at a receiver is refused.
    row("answer token to a receiver", framed("\"ACK\"0004L0#1234[]"), F::Token);
    // Three characters pass (the "null" row); two and seventeen do not.
    row("account of two digits", framed("\"NULL\"0005L0#12[]"), F::Syntax);
    row("account of seventeen digits", framed("\"NULL\"0005L0#12345678901234567[]"), F::Syntax);
    row("no line prefix", framed("\"NULL\"0005#1234[]"), F::Syntax);
    // The sequence must have four digits.
    row("sequence of three digits", framed("\"NULL\"005L0#1234[]"), F::Syntax);
    row("unclosed data", framed("\"ADM-CID\"0006L0#1234[#1234|1130"), F::Syntax);
    row("trailing junk", framed("\"NULL\"0007L0#1234[]junk"), F::Syntax);
}

void TestDc09::parse()
{
    QFETCH(QByteArray, frame);
    QFETCH(int, fault);
    QFETCH(QByteArray, token);
    QFETCH(QByteArray, account);
    QFETCH(QByteArray, data);
    // No key lookup and the default side, so any encrypted frame here would fail.
    const dc09::Parsed parsed = dc09::parse(frame, kNow);
    QCOMPARE(int(parsed.fault), fault);
    if (!token.isEmpty())
        QCOMPARE(parsed.message.token, token);
    if (!account.isEmpty())
        QCOMPARE(parsed.message.account, account);
    if (fault == int(dc09::Fault::None))
        QCOMPARE(parsed.message.data, data);
}

void TestDc09::encryptedRoundTrip_data()
{
    QTest::addColumn<QByteArray>("keyHex");
    QTest::addColumn<QByteArray>("data");
    const QByteArray k128 = "00112233445566778899AABBCCDDEEFF";
    const QByteArray k192 = k128 + "0123456789ABCDEF";
    const QByteArray k256 = k128 + k128;
    QTest::newRow("128") << k128 << QByteArray("#1234|1130 01 015");
    QTest::newRow("192") << k192 << QByteArray("#1234|Nri1/BA015");
    QTest::newRow("256") << k256 << QByteArray("#1234|3401 02 007");
    QTest::newRow("empty data") << k128 << QByteArray();
    // "|" + "]" + 20 timestamp characters + 10 = 32: the pad is a whole block.
    QTest::newRow("pad of a whole block") << k128 << QByteArray("0123456789");
}

void TestDc09::encryptedRoundTrip()
{
    QFETCH(QByteArray, keyHex);
    QFETCH(QByteArray, data);
    const QByteArray key = dc09::keyFromHex(keyHex);
    dc09::Outgoing out;
    out.token = "ADM-CID";
    out.sequence = "0042";
    out.receiver = "5";
    out.linePrefix = "7";
    out.account = "1234";
    out.data = data;
    out.timestamp = kNow.addSecs(-3);
    const QByteArray body = dc09::body(out, key);
    // An asterisk before the token marks the body as encrypted; receiver 5 and line prefix 7
    // follow the sequence.
    QVERIFY(body.startsWith("\"*ADM-CID\"0042R5L7#1234["));
    const QByteArray region = body.mid(body.indexOf('[') + 1);
    // Each 16-byte block is written as 32 hex digits.
    QCOMPARE(region.size() % 32, 0);
    const QByteArray plain = dc09::aesCbc(key, QByteArray::fromHex(region), false);
    // Between 1 and 16 pad bytes come before the first "|". None of them is a bracket, so the pad
    // cannot be mistaken for the data's edges.
    const qsizetype bar = plain.indexOf('|');
    QVERIFY(bar >= 1 && bar <= 16);
    QVERIFY(!plain.left(bar).contains('[') && !plain.left(bar).contains(']'));
    QCOMPARE(plain.mid(bar + 1), data + "]" + ts(-3));
    if (QTest::currentDataTag() == QByteArray("pad of a whole block"))
        QCOMPARE(bar, 16);

    int lookups = 0;
    // frame() adds the LF, header and CR; mid(1).chopped(1) removes the LF and CR, as parse takes
    // the text between them. The lookup is asked once, with the line prefix and account, for the
    // key.
    const dc09::Parsed parsed = dc09::parse(
        dc09::frame(body).mid(1).chopped(1), kNow,
        [&](const QByteArray &prefix, const QByteArray &account) {
            ++lookups;
            return prefix == "7" && account == "1234" ? key : QByteArray();
        });
    QCOMPARE(int(parsed.fault), int(dc09::Fault::None));
    QCOMPARE(lookups, 1);
    QVERIFY(parsed.message.encrypted);
    QCOMPARE(parsed.message.token, QByteArray("ADM-CID"));
    QCOMPARE(parsed.message.data, data);
    QCOMPARE(parsed.message.sequence, QByteArray("0042"));
    QCOMPARE(*parsed.message.timestamp, kNow.addSecs(-3));

    // The answer is encrypted with the same key and carries the receiver's time.
    const QByteArray answer = dc09::ack(parsed.message, key, kNow);
    const dc09::Parsed acked = dc09::parse(
        answer.mid(1).chopped(1), kNow, [&](const QByteArray &, const QByteArray &) { return key; },
        dc09::Side::Transmitter);
    QCOMPARE(int(acked.fault), int(dc09::Fault::None));
    QVERIFY(acked.message.encrypted);
    QCOMPARE(acked.message.token, QByteArray("ACK"));
    QCOMPARE(acked.message.sequence, QByteArray("0042"));
    QCOMPARE(acked.message.receiver, QByteArray("5"));
    QCOMPARE(acked.message.linePrefix, QByteArray("7"));
    QCOMPARE(acked.message.account, QByteArray("1234"));
    // The ACK carries the receiver's clock, not the stamp of the message it answers.
    QCOMPARE(*acked.message.timestamp, kNow);
}

void TestDc09::encryptedFaults()
{
    const QByteArray key = dc09::keyFromHex("00112233445566778899AABBCCDDEEFF");
    const QByteArray other = dc09::keyFromHex("FFEEDDCCBBAA99887766554433221100");
    dc09::Outgoing out;
    out.token = "SIA-DCS";
    out.account = "1234";
    out.data = "#1234|Nri1/BA015";
    out.timestamp = kNow;
    const QByteArray good = dc09::frame(dc09::body(out, key)).mid(1).chopped(1);
    const auto with = [](const QByteArray &k) {
        return [k](const QByteArray &, const QByteArray &) { return k; };
    };
    QCOMPARE(int(dc09::parse(good, kNow, with(key)).fault), int(dc09::Fault::None));
    // No key from the lookup, no lookup at all, and the wrong key all give the same Encrypted
    // fault.
    QCOMPARE(int(dc09::parse(good, kNow, with({})).fault), int(dc09::Fault::Encrypted));
    QCOMPARE(int(dc09::parse(good, kNow).fault), int(dc09::Fault::Encrypted));
    QCOMPARE(int(dc09::parse(good, kNow, with(other)).fault), int(dc09::Fault::Encrypted));
    // At 60 seconds behind, the stamp is past the 40-second limit, even though decryption worked.
    QCOMPARE(int(dc09::parse(good, kNow.addSecs(60), with(key)).fault), int(dc09::Fault::Timestamp));

    out.timestamp.reset(); // required when encrypted
    const QByteArray untimed = dc09::frame(dc09::body(out, key)).mid(1).chopped(1);
    // The encrypted body is built without a stamp, and that alone fails as a Timestamp fault.
    QCOMPARE(int(dc09::parse(untimed, kNow, with(key)).fault), int(dc09::Fault::Timestamp));

    // Not a whole block, and not hex.
    const QByteArray head = "\"*SIA-DCS\"0000L0#1234[";
    // 30 hex digits are less than one whole block. 32 'G's have the length of a block but are not
    // hex. Both are reported as Encrypted.
    QCOMPARE(int(dc09::parse(framed(head + QByteArray(30, 'A')), kNow, with(key)).fault),
             int(dc09::Fault::Encrypted));
    QCOMPARE(int(dc09::parse(framed(head + QByteArray(32, 'G')), kNow, with(key)).fault),
             int(dc09::Fault::Encrypted));
}

void TestDc09::readsMessagesEncryptedElsewhere_data()
{
    QTest::addColumn<QString>("seed");
    QTest::newRow("128") << QStringLiteral("aes-128");
    QTest::newRow("192") << QStringLiteral("aes-192");
    QTest::newRow("256") << QStringLiteral("aes-256");
}

// The fuzzer's seeds are encrypted by the openssl command, not by us: a
// key-choice byte, the key (0, 1, 2 ...), then the framed message.
void TestDc09::readsMessagesEncryptedElsewhere()
{
    QFETCH(QString, seed);
    // The corpus folder is found through QUORVEL_SOURCE_DIR; the file name is printed when it
    // cannot be opened.
    QFile f(qEnvironmentVariable("QUORVEL_SOURCE_DIR") + QStringLiteral("/fuzz/corpus/fuzz_dc09/") + seed);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(f.fileName()));
    const QByteArray bytes = f.readAll();
    // The key length is 8 + 8 × the first byte: a first byte of 1 gives 16 bytes, 2 gives 24 and 3
    // gives 32. The rest of the file, after the key, is the message.
    const int keySize = 8 + 8 * bytes.at(0);
    const QByteArray key = bytes.mid(1, keySize);
    const QByteArray message = bytes.mid(1 + keySize);
    // The message in the file still has its LF and CR, which are removed before parsing.
    const dc09::Parsed parsed = dc09::parse(message.mid(1).chopped(1), kNow,
                                            [&](const QByteArray &, const QByteArray &) { return key; });
    QCOMPARE(int(parsed.fault), int(dc09::Fault::None));
    QVERIFY(parsed.message.encrypted);
    QCOMPARE(parsed.message.data, QByteArray("#1234|1130 01 015"));
    QCOMPARE(*parsed.message.timestamp, kNow.addSecs(-3));
}

void TestDc09::padOfAnyLength_data()
{
    // The plain text of the encrypted region, built here: pad, "|", data,
    // "]", timestamp; the data is filled with "x" up to whole blocks.
    QTest::addColumn<QByteArray>("plain");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("wrongKey");
    QTest::addColumn<int>("fault");
    using F = dc09::Fault;
    const auto row = [](const char *name, const QByteArray &pad, F fault,
                        const QByteArray &stamp = ts(-3), QByteArray data = "#1234|1130 01 015",
                        const QByteArray &bar = "|", bool wrongKey = false) {
        // Grows the data with "x" until the whole text fills blocks. For "no pad": 0 + 1 + 17 + 1
        // + 20 = 39, so 9 "x"s bring it to 48.
        while ((pad.size() + bar.size() + data.size() + 1 + stamp.size()) % 16 != 0)
            data += 'x';
        QTest::newRow(name) << pad + bar + data + "]" + stamp << data << wrongKey << int(fault);
    };
    // 253 bytes: every value except "|", "[" and "]".
    QByteArray binary; // every byte a pad may hold
    for (int c = 0; c < 256; ++c) {
        if (c != '|' && c != '[' && c != ']')
            binary += char(c);
    }
    row("no pad", "", F::None);
    row("pad of 1", "p", F::None);
    row("pad of a whole block", QByteArray(16, 'p'), F::None);
    row("pad of 17", QByteArray(17, 'p'), F::None);
    row("pad of 33", QByteArray(33, '\xA5'), F::None);
    row("pad of every byte allowed", binary, F::None);
    row("'[' in the pad", QByteArray(8, 'p') + "[" + QByteArray(8, 'p'), F::Encrypted);
    row("']' in the pad", QByteArray(17, 'p') + "]", F::Encrypted);
    // No bar after the pad, and no "|" in the data either, so nothing marks where the pad ends.
    row("no '|' after the pad", QByteArray(17, 'p'), F::Encrypted, ts(-3), "#1234/1130", "");
    row("wrong key, long pad", QByteArray(17, 'p'), F::Encrypted, ts(-3), "#1234|1130 01 015", "|",
        true);
    // A stamp that cannot be read is taken as a sign of a wrong key, so it fails as Encrypted. A
    // readable stamp that is too old, or no stamp at all, fails as a Timestamp fault.
    row("timestamp that does not read", QByteArray(17, 'p'), F::Encrypted, "_09:26:5x,03-14-2026");
    row("long pad, stale timestamp", QByteArray(17, 'p'), F::Timestamp, ts(-60));
    row("long pad, no timestamp", QByteArray(17, 'p'), F::Timestamp, "");
    // With no stamp to tell them apart, control bytes in the data make it read as a wrong key.
    row("no timestamp and not text", QByteArray(17, 'p'), F::Encrypted, "", "#1234|\x01\x02");
}

// Transmitters pad to whole blocks, and some pad a block more than they
// need: any pad is taken; what a wrong key leaves is told from it by the
// rest, which then never reads as data and a timestamp.
void TestDc09::padOfAnyLength()
{
    QFETCH(QByteArray, plain);
    QFETCH(QByteArray, data);
    QFETCH(bool, wrongKey);
    QFETCH(int, fault);
    const QByteArray key = dc09::keyFromHex("00112233445566778899AABBCCDDEEFF");
    const QByteArray other = dc09::keyFromHex("FFEEDDCCBBAA99887766554433221100");
    QCOMPARE(plain.size() % 16, 0);
    // The body is built by hand: upper-case hex from aesCbc, framed by the test's helper, so
    // dc09::body plays no part here.
    const QByteArray body = "\"*ADM-CID\"0042L0#1234[" +
                            dc09::aesCbc(wrongKey ? other : key, plain, true).toHex().toUpper();
    const dc09::Parsed parsed = dc09::parse(
        framed(body), kNow, [&](const QByteArray &, const QByteArray &) { return key; });
    QCOMPARE(int(parsed.fault), fault);
    if (fault == int(dc09::Fault::None)) {
        QCOMPARE(parsed.message.data, data);
        QCOMPARE(*parsed.message.timestamp, kNow.addSecs(-3));
    }
}

void TestDc09::answersAreKnownWhateverTheirCrc_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("isFramed");
    QTest::addColumn<bool>("isAnswer");
    const QByteArray key = dc09::keyFromHex("00112233445566778899AABBCCDDEEFF");
    dc09::Message to;
    to.token = "ADM-CID";
    to.sequence = "0001";
    to.linePrefix = "0";
    to.account = "1234";
    const auto unframed = [](const QByteArray &framed) { return framed.mid(1).chopped(1); };
    // With no key the ACK is plain; once the message is marked encrypted, the ACK is built with
    // the key.
    QTest::newRow("ack") << unframed(dc09::ack(to, {}, kNow)) << true << true;
    to.encrypted = true;
    QTest::newRow("encrypted ack") << unframed(dc09::ack(to, key, kNow)) << true << true;
    QTest::newRow("nak") << unframed(dc09::nak(kNow)) << true << true;
    QTest::newRow("duh") << unframed(dc09::duh(to)) << true << true;
    // isAnswer looks only at the token, so a bad CRC still counts as an answer; a bad header is
    // not framed but is an answer.
    QTest::newRow("ack with a bad crc") << framed("\"ACK\"0001L0#1234[]", 1) << true << true;
    QTest::newRow("ack with a bad header")
        << QByteArray("ZZZZ0012\"ACK\"0001L0#1234[]") << false << true;
    QTest::newRow("adm-cid") << framed("\"ADM-CID\"0001L0#1234[#1234|1130 01 015]") << true
                             << false;
    QTest::newRow("null") << framed("\"NULL\"0001L0#1234[]") << true << false;
    // The token must match exactly: "ACKS" and an unclosed "ACK" are not answers.
    QTest::newRow("a longer token") << framed("\"ACKS\"0001L0#1234[]") << true << false;
    QTest::newRow("unclosed token") << framed("\"ACK") << true << false;
    QTest::newRow("empty") << QByteArray() << false << false;
    QTest::newRow("text") << QByteArray("hello") << false << false;
    QTest::newRow("length not led by 0")
        << framed("\"NULL\"0001L0#1234[]").replace(4, 1, "1") << false << false;
}

void TestDc09::answersAreKnownWhateverTheirCrc()
{
    QFETCH(QByteArray, frame);
    QFETCH(bool, isFramed);
    QFETCH(bool, isAnswer);
    QCOMPARE(dc09::isFramed(frame), isFramed);
    QCOMPARE(dc09::isAnswer(frame), isAnswer);
}

void TestDc09::answers()
{
    dc09::Message to;
    to.token = "ADM-CID";
    to.sequence = "0123";
    to.receiver = "A1";
    to.linePrefix = "2";
    to.account = "BEEF01";
    // ACK and DUH copy the sequence, receiver, line prefix and account of the message they answer,
    // with empty data and no stamp.
    QCOMPARE(dc09::ack(to, {}, kNow), "\n" + framed("\"ACK\"0123RA1L2#BEEF01[]") + "\r");
    QCOMPARE(dc09::duh(to), "\n" + framed("\"DUH\"0123RA1L2#BEEF01[]") + "\r");
    // NAK uses the sequence 0000, R0, L0, A0 and the receiver's current time.
    QCOMPARE(dc09::nak(kNow), "\n" + framed("\"NAK\"0000R0L0A0[]_09:26:53,03-14-2026") + "\r");

    const dc09::Parsed nak = dc09::parse(dc09::nak(kNow.addSecs(-3600)).mid(1).chopped(1), kNow,
                                         {}, dc09::Side::Transmitter);
    QCOMPARE(int(nak.fault), int(dc09::Fault::None));
    QCOMPARE(nak.message.token, QByteArray("NAK"));
    // A transmitter applies no time window, so a NAK an hour old is accepted.
    QCOMPARE(*nak.message.timestamp, kNow.addSecs(-3600)); // no window for a transmitter
}

void TestDc09::streamCutter()
{
    const QByteArray a = "\n" + framed("\"NULL\"0001L0#1234[]") + "\r";
    const QByteArray b = "\n" + framed("\"NULL\"0002L0#1234[]") + "\r";

    dc09::StreamCutter together;
    // Bytes before the first LF are skipped; both messages come out without their LF and CR, and
    // nothing is left buffered.
    QCOMPARE(together.feed("junk" + a + b), (QList<QByteArray>{a.mid(1).chopped(1), b.mid(1).chopped(1)}));
    QCOMPARE(together.buffered(), 0);

    dc09::StreamCutter bytewise;
    QList<QByteArray> got;
    // Fed one byte at a time, the cutter gives the same two messages.
    for (char c : a + b)
        got += bytewise.feed(QByteArrayView(&c, 1));
    QCOMPARE(got, (QList<QByteArray>{a.mid(1).chopped(1), b.mid(1).chopped(1)}));

    // A message cut short by a new one: the new one is read.
    dc09::StreamCutter restart;
    int dropped = 0;
    // The first message is cut off before its CR. The next LF starts over, counting one dropped
    // message, and the second message is read whole.
    QCOMPARE(restart.feed(a.left(10) + b, &dropped), QList<QByteArray>{b.mid(1).chopped(1)});
    QCOMPARE(dropped, 1);

    // An LF never followed by a CR is dropped once it is longer than any message.
    dc09::StreamCutter bounded;
    dropped = 0;
    // More than kMaxMessageLength bytes with no CR: the run is dropped once, the buffer stays
    // within the limit, and the next message is still read.
    const QByteArray run = "\n" + QByteArray(dc09::kMaxMessageLength + 10, 'x');
    QVERIFY(bounded.feed(run, &dropped).isEmpty());
    QCOMPARE(dropped, 1);
    QVERIFY(bounded.buffered() <= dc09::kMaxMessageLength);
    QCOMPARE(bounded.feed(a, &dropped), QList<QByteArray>{a.mid(1).chopped(1)});

    // A run of LFs, each cutting the one before short, is read in one pass,
    // whether it comes at once or in pieces.
    const QByteArray lineFeeds(4 << 20, '\n');
    dc09::StreamCutter atOnce;
    dropped = 0;
    QCOMPARE(atOnce.feed(lineFeeds + a, &dropped), QList<QByteArray>{a.mid(1).chopped(1)});
    QCOMPARE(dropped, lineFeeds.size());
    dc09::StreamCutter inPieces;
    // A message one byte under the limit, fed three bytes at a time, is kept whole rather than
    // dropped.
    const QByteArray longRun = "\n" + QByteArray(dc09::kMaxMessageLength - 1, 'x');
    got.clear();
    for (qsizetype at = 0; at < longRun.size(); at += 3)
        got += inPieces.feed(longRun.mid(at, 3));
    got += inPieces.feed("\r" + a);
    QCOMPARE(got, (QList<QByteArray>{longRun.mid(1), a.mid(1).chopped(1)}));
}

void TestDc09::keyFromHex_data()
{
    QTest::addColumn<QByteArray>("hex");
    QTest::addColumn<int>("bytes");
    // 32, 48 and 64 hex digits give 16, 24 and 32 bytes. Anything else gives an empty key: 40
    // digits make 20 bytes, which is not an AES key size.
    QTest::newRow("128") << QByteArray(32, 'a') << 16;
    QTest::newRow("192") << QByteArray(48, 'B') << 24;
    QTest::newRow("256") << QByteArray(64, '0') << 32;
    QTest::newRow("empty") << QByteArray() << 0;
    QTest::newRow("odd length") << QByteArray(33, 'a') << 0;
    QTest::newRow("not a key size") << QByteArray(40, 'a') << 0;
    QTest::newRow("not hex") << QByteArray(31, 'a') + "g" << 0;
}

void TestDc09::keyFromHex()
{
    QFETCH(QByteArray, hex);
    QFETCH(int, bytes);
    QCOMPARE(int(dc09::keyFromHex(hex).size()), bytes);
}

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestDc09)
#include "tst_dc09.moc"
