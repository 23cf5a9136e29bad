// Language data: LZQ packing, the data set formats, the store resource and
// the settings records, read from bytes written elsewhere and by our writers.
#include "localization/bytereader.h"
#include "localization/langerrors.h"
#include "localization/langfile.h"
#include "localization/langnames.h"
#include "localization/texts.h"
#include "localization/resmodule.h"
#include "localization/langresource.h"
#include "localization/lzq.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

using namespace loc;

namespace {

QByteArray lzqHeader()
{
    // Nine bytes: the five-character signature and four zero bytes. Every packed stream in these
    // tests starts with it, and the decoders check it before reading tokens.
    return QByteArray("LZQ00\0\0\0\0", 9);
}

// Reads a file under the directory named by QUORVEL_SOURCE_DIR. If the variable is unset or the
// file cannot be opened, it yields an empty array instead of failing, so tests that need a
// non-empty file must check for that themselves.
QByteArray sourceFile(const QString &relative)
{
    QFile f(qEnvironmentVariable("QUORVEL_SOURCE_DIR") + QLatin1Char('/') + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds a value marked as assigned. The language defaults to 9, the column language used by the
// native English store throughout these tests.
TLocValue value(const QString &text, qint32 version, quint16 language = 9, quint16 attributes = 0)
{
    TLocValue v;
    v.text = text;
    v.version = version;
    v.language = language;
    v.attributes = attributes;
    v.assigned = true;
    return v;
}

// A native English store with an item of every kind and value type.
void fillNative(TLocStorage &s, bool withGroups = true)
{
    // Column 0 is the native column. Its info is filled in place through the returned reference,
    // so the writer later reads these fields back from the store.
    s.addColumn(9);
    TLangInfo &info = s.columnInfo(0);
    info.version = 44;
    info.language = 9;
    info.englishName = info.localizedName = QStringLiteral("English");
    info.native = true;
    // Identifiers are chosen by hand: constants 1 and 2, properties 1 to 5, group item 1. The
    // highest counters at the end must agree with them.
    TLocUnit &u = s.addUnit(QStringLiteral("QuorvelStrings"), 1);
    TLocConstant &c1 = s.addConstant(u, QStringLiteral("AccessLevelEdit"), 1);
    c1.resourceId = 64982;
    c1.attributes = ValueCurrent;
    c1.valueRef(0) = value(QStringLiteral("Access level"), 3, 9, ValueCurrent);
    // A non-zero stamp, so a round trip also shows that the stamp bytes survive.
    c1.valueRef(0).stamp = {1, 2, 3, 4, 5, 6, 7, 8};
    s.addConstant(u, QStringLiteral("Alarm"), 2).valueRef(0) = value(QStringLiteral("Alarm"), 1);
    TLocForm &f = s.addForm(QStringLiteral("MainFrm"));
    s.addProperty(f, QStringLiteral("Caption"), 1, TLocValueType::Text).valueRef(0) =
        value(QStringLiteral("Quorvel Alarm Monitor"), 1);
    TLocComponent &c = s.addComponent(f, QStringLiteral("DBGrid1.Columns[0]"));
    s.addProperty(c, QStringLiteral("Width"), 2, TLocValueType::Float).valueRef(0) =
        value(QStringLiteral("1.25"), 1);
    s.addProperty(c, QStringLiteral("Tag"), 3, TLocValueType::Integer).valueRef(0) =
        value(QStringLiteral("-42"), 1);
    // A None-typed property with an empty text, so a value carrying no payload is also written and
    // read.
    s.addProperty(c, QStringLiteral("Nothing"), 4, TLocValueType::None).valueRef(0) = value({}, 1);
    s.addProperty(c, QStringLiteral("Items.Strings"), 5, TLocValueType::Lines).valueRef(0) =
        value(QStringLiteral("Alarm\r\nRestore"), 2);
    if (withGroups) {
        TLocExtGroup &g = s.addGroup(QStringLiteral("Reports"), 4);
        s.addExtItem(g, QStringLiteral("Title"), 1).valueRef(0) = value(QStringLiteral("Daily"), 1);
    }
    // The highest identifiers are set both on the store and on column 0's info, because the writer
    // takes its header from the info and the reader compares against both.
    s.highestConstant = info.highestConstant = 2;
    s.highestProperty = info.highestProperty = 5;
    s.highestExtItem = info.highestExtItem = withGroups ? 1 : 0;
}

// Writes only column 0, using a copy of its info whose format field is replaced. The store itself
// is left unchanged.
QByteArray writeNative(const TLocStorage &s, quint16 format = 7)
{
    TLangInfo info = s.columnInfo(0);
    info.format = format;
    return TLangFile::write(s, 0, info);
}

} // namespace

// Qt Test driver. Each private slot is a test, and each slot ending in _data supplies rows to the
// slot of the same name without the suffix.
class TestLangStore : public QObject
{
    Q_OBJECT

private slots:
    void lzqDecode_data();
    void lzqDecode();
    void lzqDecodeStopsAtItsLimit();
    void headerOfAnOversizedDataSet();
    void lzqRoundTrip_data();
    void lzqRoundTrip();
    void lzqEncoderChoices();
    void compactCount_data();
    void compactCount();
    void readsEachFormat_data();
    void readsEachFormat();
    void writesExactLayout();
    void writeThenReadGivesEqualStore_data();
    void writeThenReadGivesEqualStore();
    void nativeNumbersItemsWithoutIdentifier();
    void additionalLanguage_data();
    void additionalLanguage();
    void failedReadLeavesStoreAlone();
    void storeResource_data();
    void storeResource();
    void settingsRecord_data();
    void settingsRecord();
    void errors_data();
    void errors();
    void columns();
    void textsByIdentity();
    void languageNames_data();
    void languageNames();
};

void TestLangStore::lzqDecode_data()
{
    QTest::addColumn<QByteArray>("tokens");
    QTest::addColumn<QByteArray>("expected");

    // Builds a two-byte little-endian back-reference token. Bit 0 set marks a reference, bits 1 to
    // 11 hold the distance, and the top four bits hold length minus 3. For distance 1 and length
    // 18 this gives 0xF003, or bytes 03 F0.
    auto backref = [](int distance, int length) {
        const unsigned w = 1u | unsigned(distance << 1) | unsigned((length - 3) << 12);
        return QByteArray(1, char(w & 0xFF)) + char(w >> 8);
    };
    // A literal token of 0x02 carries one byte; the reference then copies 18 more from one byte
    // back, giving 19 in all.
    QTest::newRow("distance 1, length 18") << QByteArray("\x02x", 2) + backref(1, 18) << QByteArray(19, 'x');
    // A zero byte decodes as a literal run of no bytes. The next token, 0x04, then carries "ab".
    QTest::newRow("token 0") << QByteArray("\x00\x04" "ab", 4) << QByteArray("ab");
    // 254 is the largest even token byte and carries 127 literals, the longest run.
    QTest::newRow("literal run of 127")
        << QByteArray(1, char(254)) + QByteArray(127, 'q') << QByteArray(127, 'q');
    // The copy proceeds byte by byte, so a length of 7 over distance 3 overlaps its own output:
    // "abc" followed by "abca" gives ten bytes.
    QTest::newRow("length beyond distance repeats")
        << QByteArray("\x06" "abc", 4) + backref(3, 7) << QByteArray("abcabcabca");
    // Distance 0 reaches the far end of the window, which lies before the 127 bytes produced so
    // far. As the expected row shows, those positions read as zero bytes.
    QTest::newRow("distance 0 is the far end of the window")
        << QByteArray(1, char(254)) + QByteArray(127, 'z') + backref(0, 3) << QByteArray(127, 'z') + QByteArray(3, '\0');
    QTest::newRow("empty stream") << QByteArray() << QByteArray();
    // Token 0x0a announces five literals, but only two follow. The decoder returns them rather
    // than failing.
    QTest::newRow("cut literal run keeps what is there") << QByteArray("\x0a" "ab", 3) << QByteArray("ab");
    // The 0x01 has its reference bit set but lacks its second byte, so it is dropped and only "a"
    // remains.
    QTest::newRow("cut back-reference") << QByteArray("\x02" "a\x01", 3) << QByteArray("a");
}

void TestLangStore::lzqDecode()
{
    QFETCH(QByteArray, tokens);
    QFETCH(QByteArray, expected);
    // The same tokens go through both the array decoder and the device-to-device decompressor,
    // which must agree.
    QCOMPARE(TLZQCompressor::decode(lzqHeader() + tokens), expected);

    QBuffer in, out;
    in.setData(lzqHeader() + tokens);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    // Checks the header on the input device before decompressing. The test needs this to hold for
    // every row.
    QVERIFY(TLZQCompressor::hasHeader(&in));
    TLZQCompressor::decompress(&in, &out);
    QCOMPARE(out.data(), expected);
}

namespace {

// One literal byte, then back-references each unpacking two bytes to eighteen.
QByteArray repeats(qsizetype references)
{
    // Each reference packs to two bytes and unpacks to 18, so n references give 1 + 18·n bytes.
    // For n = 100 that is 1801.
    QByteArray tokens("\x02x", 2);
    const unsigned w = 1u | (1u << 1) | ((18u - 3) << 12);
    for (qsizetype i = 0; i < references; ++i)
        tokens.append(char(w & 0xFF)).append(char(w >> 8));
    return lzqHeader() + tokens;
}

} // namespace

void TestLangStore::lzqDecodeStopsAtItsLimit()
{
    const QByteArray stream = repeats(100); // 1801 bytes unpacked
    QCOMPARE(TLZQCompressor::decode(stream, 1801), QByteArray(1801, 'x'));
    // A limit one byte short of the full output must throw rather than return a truncated result.
    QVERIFY_THROWS_EXCEPTION(ECompressError, TLZQCompressor::decode(stream, 1800));
    QVERIFY_THROWS_EXCEPTION(ECompressError, TLZQCompressor::decode(stream, 10)); // ends inside a token
    // decodePrefix stops quietly at its limit. When the limit exceeds the stream, it returns the
    // whole output.
    QCOMPARE(TLZQCompressor::decodePrefix(stream, 20), QByteArray(20, 'x'));
    QCOMPARE(TLZQCompressor::decodePrefix(stream, 5000), QByteArray(1801, 'x'));

    // The default limit holds for a stream that would unpack nine times over it.
    const QByteArray bomb = repeats(TLZQCompressor::MaxDecodedSize / 18 + 1);
    try {
        TLZQCompressor::decode(bomb);
        QFAIL("decoded beyond the limit");
    } catch (const ECompressError &e) {
        // QVERIFY2 prints the actual message when the check fails.
        QVERIFY2(e.message().contains(QLatin1String("64 MB")), qPrintable(e.message()));
    }
}

void TestLangStore::headerOfAnOversizedDataSet()
{
    // A packed data set whose body unpacks beyond the limit: its header is
    // still read for the language list, unpacking no more than the header
    // can take; the whole is refused.
    TLocStorage s;
    fillNative(s);
    const QByteArray plain = writeNative(s);
    // Packs the first 120 bytes of the plain data set, the part the header is expected to lie in.
    // The tokens of an oversized repeat stream are then appended, with its nine-byte header
    // removed so they continue the same stream.
    QByteArray packed = TLZQCompressor::encode(plain.left(120));
    QByteArray body = repeats(TLZQCompressor::MaxDecodedSize / 18 + 1).mid(TLZQCompressor::HeaderSize);
    packed += body;
    // readHeader must succeed on this input, while readNative on the same bytes must throw
    // ECompressError.
    const TLangInfo info = TLangFile::readHeader(packed);
    QCOMPARE(info.language, s.columnInfo(0).language);
    QCOMPARE(info.englishName, s.columnInfo(0).englishName);
    TLocStorage read;
    QVERIFY_THROWS_EXCEPTION(ECompressError, TLangFile::readNative(packed, &read));
}

void TestLangStore::lzqRoundTrip_data()
{
    QTest::addColumn<QByteArray>("data");
    // A fixed seed makes the random rows the same on every run, so any failure can be reproduced.
    QRandomGenerator random(1311);
    QByteArray noise(200000, Qt::Uninitialized);
    for (char &c : noise)
        c = char(random.bounded(256));
    QByteArray fewSymbols(100000, Qt::Uninitialized);
    for (char &c : fewSymbols)
        c = "ab\r\n"[random.bounded(4)];
    QByteArray period2048;
    // From byte 2048 on, each byte copies the one 2048 earlier. This drives the encoder to matches
    // at the largest distance, which the decoder reaches with distance 0.
    for (int i = 0; i < 6000; ++i)
        period2048.append(char(i < 2048 ? random.bounded(256) : period2048[i - 2048]));

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << QByteArray("x");
    QTest::newRow("two bytes") << QByteArray("xx");
    QTest::newRow("one byte repeated") << QByteArray(70000, '\0');
    QTest::newRow("random bytes") << noise;
    QTest::newRow("few symbols") << fewSymbols;
    QTest::newRow("repeats at the window's far end") << period2048;
    // Empty if the source directory variable is unset; the round trip then runs on an empty array.
    QTest::newRow("source text") << sourceFile(QStringLiteral("localization/langfile.cpp"));
    TLocStorage s;
    fillNative(s);
    QTest::newRow("language data") << writeNative(s);
}

void TestLangStore::lzqRoundTrip()
{
    QFETCH(QByteArray, data);
    const QByteArray packed = TLZQCompressor::encode(data);
    QVERIFY(packed.startsWith(lzqHeader()));
    QCOMPARE(TLZQCompressor::decode(packed), data);

    QBuffer in, out;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    TLZQCompressor::compress(&in, &out);
    // Streaming compression must produce exactly the same bytes as encode, not merely something
    // that unpacks to the same data.
    QCOMPARE(out.data(), packed);
}

void TestLangStore::lzqEncoderChoices()
{
    // 18 equal bytes after the first: one literal, then one back-reference
    // of distance 1 and the longest length.
    QCOMPARE(TLZQCompressor::encode(QByteArray(19, 'x')),
             lzqHeader() + QByteArray("\x02x\x03\xf0", 4));
    // Two bytes are left as literals: no match is tried below three.
    QCOMPARE(TLZQCompressor::encode("abab"), lzqHeader() + QByteArray("\x08" "abab", 5));
    // A run of literals is flushed at 127 bytes.
    QByteArray distinct;
    // 128 distinct bytes give no match. The first 127 go into one run with token 254 at offset 9,
    // just after the header. The last byte starts a new run at 9 + 1 + 127 = 137, with token 2.
    for (int i = 0; i < 128; ++i)
        distinct.append(char(i));
    const QByteArray packed = TLZQCompressor::encode(distinct);
    QCOMPARE(quint8(packed[9]), quint8(254));
    QCOMPARE(quint8(packed[9 + 128]), quint8(2));
}

void TestLangStore::compactCount_data()
{
    QTest::addColumn<quint32>("count");
    QTest::addColumn<QByteArray>("bytes");
    // The rows cover each size boundary: one byte up to 127, two bytes up to 16383, four bytes
    // beyond that. The largest row is the biggest count tested.
    QTest::newRow("0") << 0u << QByteArray::fromHex("00");
    QTest::newRow("127") << 127u << QByteArray::fromHex("7f");
    QTest::newRow("128") << 128u << QByteArray::fromHex("8001");
    QTest::newRow("16383") << 16383u << QByteArray::fromHex("ff7f");
    QTest::newRow("16384") << 16384u << QByteArray::fromHex("80800100");
    QTest::newRow("largest") << 0x3FFFFFFFu << QByteArray::fromHex("ffffffff");
}

void TestLangStore::compactCount()
{
    QFETCH(quint32, count);
    QFETCH(QByteArray, bytes);
    ByteWriter w;
    w.compact(count);
    QCOMPARE(w.bytes().toHex(), bytes.toHex());
    // The callback fails the test if the reader tries to run past the end. atEnd then confirms
    // that all the bytes were consumed.
    ByteReader r(bytes, [] { QFAIL("read past the end"); });
    QCOMPARE(r.compact(), count);
    QVERIFY(r.atEnd());
}

void TestLangStore::readsEachFormat_data()
{
    QTest::addColumn<int>("format");
    for (int f = 1; f <= 7; ++f)
        QTest::addRow("format %d", f) << f;
}

void TestLangStore::readsEachFormat()
{
    QFETCH(int, format);
    // Files made by an independent writer, kept as the fuzzer's seeds.
    const QByteArray file =
        sourceFile(QStringLiteral("fuzz/corpus/fuzz_langfile/f%1_m1").arg(format)).mid(1);
    QVERIFY(!file.isEmpty());
    // Each file is read both plain and LZQ-packed, so readNative must detect and unpack the packed
    // form by itself.
    for (const QByteArray &data : {file, TLZQCompressor::encode(file)}) {
        TLocStorage s;
        const TLangInfo info = TLangFile::readNative(data, &s);
        QCOMPARE(int(info.format), format);
        QCOMPARE(info.version, 44u);
        QCOMPARE(info.language, quint16(9));
        // The expected fields depend on the format. basedOn appears from format 3, constant
        // attributes from 2, float and integer values from 4, and external groups only in 7.
        QCOMPARE(info.basedOn, quint16(format > 2 ? 9 : 0));
        QCOMPARE(info.englishName, QStringLiteral("English"));
        QCOMPARE(info.localizedName, QStringLiteral("English"));
        QVERIFY(info.native);
        QCOMPARE(s.highestConstant, 2u);
        QCOMPARE(s.highestProperty, 5u);

        const TLocConstant *c2 = s.constant(QStringLiteral("Texts"), QStringLiteral("C2"));
        QVERIFY(c2);
        QCOMPARE(c2->resourceId, quint16(101));
        QCOMPARE(c2->value(0).text, QStringLiteral("Restore ").repeated(20));
        QCOMPARE(c2->value(0).version, 44); // below 0: the data set's version
        QCOMPARE(c2->attributes, quint16(format > 1 ? 256 : 0));
        QCOMPARE(s.property(QStringLiteral("MainFrm"), {}, QStringLiteral("Caption"))->value(0).text,
                 QStringLiteral("Quorvel"));
        auto prop = [&](const char *path) {
            return s.property(QStringLiteral("MainFrm"), QStringLiteral("btnOK"), QLatin1String(path));
        };
        QCOMPARE(prop("P2")->type, TLocValueType::Float);
        QCOMPARE(prop("P2")->value(0).text, format >= 4 ? QStringLiteral("1.5") : QString());
        QCOMPARE(prop("P3")->value(0).text, format >= 4 ? QStringLiteral("-7") : QString());
        QCOMPARE(prop("P5")->value(0).text, QStringLiteral("a\r\nb"));
        QCOMPARE(s.groups().size(), size_t(format > 6 ? 1 : 0));
        QCOMPARE(s.extItemById(1) != nullptr, format > 6);
    }
}

void TestLangStore::writesExactLayout()
{
    TLocStorage s;
    s.addColumn(9);
    TLangInfo info;
    info.version = 44;
    info.language = 9;
    info.basedOn = 9;
    info.englishName = info.localizedName = QStringLiteral("En");
    info.native = true;
    info.highestConstant = 1;
    s.columnInfo(0) = info;
    TLocUnit &u = s.addUnit(QStringLiteral("U"));
    TLocConstant &c = s.addConstant(u, QStringLiteral("K"), 1);
    c.resourceId = 0x1234;
    c.valueRef(0) = value(QStringLiteral("Hi"), 3);
    // A minimal store: one unit, one constant with a resource identifier and a two-character text.
    // The bytes are compared as hex strings so a failure shows which byte differs.
    const QByteArray expected = QByteArray::fromHex(
        "4c46" "0700" "2c000000" "00000000" "0900" "0900" "0200" "456e" "0200" "45006e00" "0100"
        "0000" "01000000" "00000000" "00000000"
        "0100" "0155" "0000" "0100" "014b" "0000" "3412" "01000000" "0248006900" "03000000"
        "0000000000000000"
        "0000" "0000");
    QCOMPARE(TLangFile::write(s, 0, info).toHex(), expected.toHex());
}

void TestLangStore::writeThenReadGivesEqualStore_data()
{
    QTest::addColumn<bool>("packed");
    QTest::newRow("plain") << false;
    QTest::newRow("packed") << true;
}

void TestLangStore::writeThenReadGivesEqualStore()
{
    QFETCH(bool, packed);
    TLocStorage s;
    fillNative(s);
    QByteArray data = writeNative(s);
    if (packed)
        data = TLZQCompressor::encode(data);
    TLocStorage read;
    TLangFile::readNative(data, &read);
    TLangInfo expectedInfo = s.columnInfo(0);
    // Column info must match exactly. sameAs then compares the item tree and values.
    QCOMPARE(read.columnInfo(0), expectedInfo);
    QVERIFY(read.sameAs(s));

    // A translation written from its column reads back into a second column.
    const int hu = s.addColumn(1038);
    // The translation column starts from a copy of the native info, with only language and native
    // flag changed.
    s.columnInfo(hu) = s.columnInfo(0);
    s.columnInfo(hu).language = 1038;
    s.columnInfo(hu).native = false;
    s.constantById(2)->valueRef(hu) = value(QStringLiteral("Riasztás"), 1, 1038);
    s.propertyById(5)->valueRef(hu) = value(QStringLiteral("Riasztás\r\nHelyreállás"), 2, 1038);
    const int column = read.addColumn(1038);
    // write() with column hu emits just that column. readAdditional merges it into a new column of
    // the read store, after which both stores must agree in every column.
    TLangFile::readAdditional(TLangFile::write(s, hu, s.columnInfo(hu)), &read, column);
    QVERIFY(read.sameAs(s));
}

void TestLangStore::nativeNumbersItemsWithoutIdentifier()
{
    TLocStorage s;
    fillNative(s);
    // Identifier 0 means the constant has none, so the reader must assign one.
    s.setId(*s.constantById(1), 0);
    s.columnInfo(0).highestConstant = 2;
    TLocStorage read;
    // The reader numbers the constant after the highest identifier in the header, 2, giving 3, and
    // raises the store's counter to match.
    TLangFile::readNative(writeNative(s), &read);
    QCOMPARE(read.constant(QStringLiteral("QuorvelStrings"), QStringLiteral("AccessLevelEdit"))->id, 3u);
    QCOMPARE(read.highestConstant, 3u);
    QCOMPARE(read.constantById(3)->value(0).text, QStringLiteral("Access level"));

    // The highest identifier seen wins over a stale header.
    s.columnInfo(0).highestProperty = 1;
    // The same store object is read into again. The header claims 1 for properties, but the items
    // carry up to 5, and 5 must win.
    TLangFile::readNative(writeNative(s), &read);
    QCOMPARE(read.highestProperty, 5u);
}

void TestLangStore::additionalLanguage_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<qint32>("version");
    QTest::addColumn<quint16>("attributes");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<quint16>("expectedAttributes");
    // The native value of constant 1 has version 3.
    QTest::newRow("current translation keeps its bit") << 1u << 3 << quint16(256) << true << quint16(256);
    QTest::newRow("older translation loses the bit") << 1u << 2 << quint16(257) << true << quint16(1);
    QTest::newRow("newer translation keeps it") << 1u << 4 << quint16(256) << true << quint16(256);
    // Identifier 77 matches no native constant, so nothing is applied and no constant 77 is
    // created.
    QTest::newRow("unknown identifier") << 77u << 3 << quint16(256) << false << quint16(0);
}

void TestLangStore::additionalLanguage()
{
    QFETCH(quint32, id);
    QFETCH(qint32, version);
    QFETCH(quint16, attributes);
    QFETCH(bool, applied);
    QFETCH(quint16, expectedAttributes);

    TLocStorage translation;
    translation.addColumn(1038);
    translation.columnInfo(0).language = 1038;
    TLocUnit &u = translation.addUnit(QStringLiteral("QuorvelStrings"));
    translation.addConstant(u, QStringLiteral("AccessLevelEdit"), id).valueRef(0) =
        value(QStringLiteral("Hozzáférési szint"), version, 1038, attributes);
    // A property whose type differs from the native one is not taken either.
    TLocForm &f = translation.addForm(QStringLiteral("MainFrm"));
    // Property 3 is Integer in the native store but Text here, so the reader leaves its translated
    // value unassigned.
    translation.addProperty(f, QStringLiteral("Tag"), 3, TLocValueType::Text).valueRef(0) =
        value(QStringLiteral("x"), 1, 1038);

    TLocStorage s;
    fillNative(s);
    TLocStorage before;
    fillNative(before);
    // The reference store gets the same extra column, so that apart from column info the two can
    // be compared with sameAs.
    const int column = s.addColumn(1038);
    before.addColumn(1038);
    TLangFile::readAdditional(TLangFile::write(translation, 0, translation.columnInfo(0)), &s, column);

    QVERIFY(!s.propertyById(3)->value(column).assigned);
    QCOMPARE(s.constantById(77), nullptr);
    const TLocValue &v = s.constantById(1)->value(column);
    QCOMPARE(v.assigned, applied);
    if (applied) {
        QCOMPARE(v.text, QStringLiteral("Hozzáférési szint"));
        QCOMPARE(v.version, version);
        QCOMPARE(v.attributes, expectedAttributes);
        QCOMPARE(v.language, quint16(1038));
        QCOMPARE(s.columnInfo(column).language, quint16(1038));
    } else {
        // Only the column info may differ in the rejected case, so it is copied over before the
        // comparison.
        before.columnInfo(column) = s.columnInfo(column);
        QVERIFY(s.sameAs(before));
    }
}

void TestLangStore::failedReadLeavesStoreAlone()
{
    TLocStorage s, before;
    fillNative(s);
    fillNative(before);
    const QByteArray good = writeNative(s);
    // Removing the last three bytes leaves a data set that fails partway through. Neither reader
    // may leave partial changes in the store.
    const QByteArray cut = good.left(good.size() - 3);
    QVERIFY_THROWS_EXCEPTION(ELangFileError, TLangFile::readNative(cut, &s));
    QVERIFY(s.sameAs(before));
    const int column = s.addColumn(1038);
    before.addColumn(1038);
    QVERIFY_THROWS_EXCEPTION(ELangFileError, TLangFile::readAdditional(cut, &s, column));
    QVERIFY(s.sameAs(before));
}

void TestLangStore::storeResource_data()
{
    QTest::addColumn<QByteArray>("resource");
    QTest::addColumn<QString>("englishName");
    QTest::addColumn<int>("languages");

    TLocStorage s;
    fillNative(s);
    // The resource embeds the packed native data set under language 9 and resource version 44.
    const QByteArray english = TLZQCompressor::encode(writeNative(s));
    TBuiltinLanguage en{9, QStringLiteral("English"), QStringLiteral("English"), true};
    QTest::newRow("version 4, one language")
        << TLangResource::write({{en, english}}, 44) << QStringLiteral("English") << 1;
    for (int v = 1; v <= 4; ++v)
        QTest::addRow("seed of version %d", v)
            << sourceFile(QStringLiteral("fuzz/corpus/fuzz_langresource/v%1").arg(v))
            << (v >= 3 ? QStringLiteral("English") : QStringLiteral("English")) << 2;
}

void TestLangStore::storeResource()
{
    QFETCH(QByteArray, resource);
    QFETCH(QString, englishName);
    QFETCH(int, languages);

    const QList<TBuiltinLanguage> list = TLangResource::languages(resource);
    QCOMPARE(list.size(), languages);
    QCOMPARE(list[0].language, quint16(9));
    QCOMPARE(list[0].englishName, englishName);
    QVERIFY(list[0].native);
    for (qsizetype i = 1; i < list.size(); ++i)
        QVERIFY(!list[i].native);

    TLocStorage s;
    // Language 0 selects the native data set. Requesting language 9 must return the same bytes.
    const TLangInfo info = TLangFile::readNative(TLangResource::load(resource, 0), &s);
    QCOMPARE(info.language, quint16(9));
    QVERIFY(info.native);
    QCOMPARE(TLangResource::load(resource, 9), TLangResource::load(resource, 0));
    // A language not in the resource gives a null array, not an exception.
    QVERIFY(TLangResource::load(resource, 1049).isNull());
    if (languages > 1) {
        const int column = s.addColumn(1038);
        QCOMPARE(TLangFile::readAdditional(TLangResource::load(resource, 1038), &s, column).language,
                 quint16(1038));
    }
    // Input that is not a resource yields an empty list, and an empty resource gives null from
    // load.
    QVERIFY(TLangResource::languages("QLX").isEmpty());
    QVERIFY(TLangResource::load(QByteArray(), 0).isNull());
}

void TestLangStore::settingsRecord_data()
{
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("program") << QByteArray("LEXE");
    QTest::newRow("resource library") << QByteArray("LDLL");
}

void TestLangStore::settingsRecord()
{
    QFETCH(QByteArray, magic);
    TLocSettings record;
    record.magic = magic;
    record.version = 44;
    record.language = 9;
    record.englishName = record.localizedName = QStringLiteral("English");
    // A non-zero reserved value shows that the field is carried through rather than rewritten.
    record.reserved = 0x5a5a;
    const QByteArray bytes = record.write();
    QCOMPARE(bytes.size(), 44);
    // The record must read back equal under the same magic. The path only appears in error
    // messages.
    QCOMPARE(TLocSettings::read(&bytes, magic, QStringLiteral("/x/prog")), record);

    // Only 4 bytes after the names: no build; the fields keep their defaults.
    const QByteArray shortRecord = bytes.left(bytes.size() - 5);
    const TLocSettings s = TLocSettings::read(&shortRecord, magic, QStringLiteral("/x/prog"));
    QCOMPARE(s.build, 0u);
    QCOMPARE(s.localizedName, QStringLiteral("English"));
}

void TestLangStore::errors_data()
{
    QTest::addColumn<int>("situation");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    const QString invalidFormat = QStringLiteral("Invalid file format");
    QTest::newRow("signature") << 0 << "ELangFileError" << invalidFormat;
    QTest::newRow("format 0") << 1 << "ELangFileError" << invalidFormat;
    QTest::newRow("format 8") << 2 << "ELangFileError"
                              << "The language file can not be read. You need to download the latest language tool";
    QTest::newRow("truncated data set") << 3 << "ELangFileError" << invalidFormat;
    QTest::newRow("unknown value type") << 4 << "ELangFileError" << invalidFormat;
    QTest::newRow("short block") << 5 << "ELocalizerError" << "Invalid LANGS resource";
    QTest::newRow("no LZQ header") << 6 << "ECompressError" << "Wrong stream format";
    QTest::newRow("no source") << 7 << "ECompressError" << "Source stream is not defined";
    QTest::newRow("no destination") << 8 << "ECompressError" << "Destination stream is not defined";
    QTest::newRow("no store, native") << 9 << "ELangFileError" << "Invalid LocStorage";
    QTest::newRow("no store, additional") << 10 << "ELangFileError" << "Invalid LocStorage";
    QTest::newRow("column beyond the store") << 11 << "ELangFileError" << "Invalid index";
    QTest::newRow("current column beyond the store") << 12 << "ELangFileError" << "Invalid index";
    QTest::newRow("settings magic") << 13 << "EInvalidResLibrary"
                                    << "Invalid resource file format \"/opt/q/quorvel-monitor\"";
    QTest::newRow("settings missing") << 14 << "EInvalidResLibrary"
                                      << "Invalid resource file format \"/opt/q/quorvel-monitor\"";
    QTest::newRow("settings cut") << 15 << "EInvalidResLibrary"
                                  << "Invalid resource file format \"/opt/q/quorvel-monitor\"";
    QTest::newRow("packed data too short") << 16 << "ECompressError" << "Wrong stream format";
    QTest::newRow("no number left for an item without one") << 17 << "ELangFileError" << invalidFormat;
}

void TestLangStore::errors()
{
    QFETCH(int, situation);
    QFETCH(QString, kind);
    QFETCH(QString, message);

    TLocStorage s;
    fillNative(s);
    const QByteArray good = writeNative(s);
    auto withFormat = [&](quint16 format) {
        QByteArray b = good;
        // Byte 2 is where the format number is stored, so only the format changes while the rest
        // stays valid.
        b[2] = char(format);
        return b;
    };
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    const QString module = QStringLiteral("/opt/q/quorvel-monitor");
    const QByteArray settings = TLocSettings{}.write();

    try {
        switch (situation) {
        case 0:
            // A four-byte input whose signature is not the data set's.
            TLangFile::readHeader("LG\x07\x00");
            break;
        case 1:
            TLangFile::readNative(withFormat(0), &s);
            break;
        case 2:
            // A format above the newest supported one gives its own message, telling the user to
            // update the tool.
            TLangFile::readHeader(withFormat(8));
            break;
        case 3:
            // 20 bytes end inside the header.
            TLangFile::readHeader(good.left(20));
            break;
        case 4: {
            TLocStorage odd;
            // Built without groups, so the only "Caption" in the bytes is the property name whose
            // type follows.
            fillNative(odd, false);
            QByteArray b = writeNative(odd);
            // The first property's type field follows "Caption", attributes and identifier.
            const qsizetype at = b.indexOf("Caption") + 7 + 2 + 4;
            // 9 is not one of the value type codes this reader accepts.
            b[at] = 9;
            TLangFile::readNative(b, &s);
            break;
        }
        case 5: {
            TBuiltinLanguage en{9, QStringLiteral("English"), QStringLiteral("English"), true};
            const QByteArray r = TLangResource::write({{en, good}}, 44);
            // Dropping the last byte leaves the resource's data block shorter than its entry
            // claims.
            TLangResource::load(r.left(r.size() - 1), 9);
            break;
        }
        case 6:
            // The signature differs from "LZQ00" in its last digit, so the header check fails.
            TLZQCompressor::decode("LZQ01\0\0\0\0x");
            break;
        case 7:
            TLZQCompressor::decompress(nullptr, &buffer);
            break;
        case 8:
            TLZQCompressor::decompress(&buffer, nullptr);
            break;
        case 9:
            TLangFile::readNative(good, nullptr);
            break;
        case 10:
            // A null store is rejected before the column index is looked at.
            TLangFile::readAdditional(good, nullptr, 1);
            break;
        case 11:
            // Column 1 does not exist, since fillNative adds only column 0.
            TLangFile::readAdditional(good, &s, 1);
            break;
        case 12:
            s.setCurrentColumn(1);
            break;
        case 13:
            // The record was written with a default magic, so reading it as "LDLL" fails, and the
            // message names the module path.
            TLocSettings::read(&settings, "LDLL", module);
            break;
        case 14:
            TLocSettings::read(nullptr, "LEXE", module);
            break;
        case 15: {
            // Twelve bytes cut the record before its names end.
            const QByteArray cut = settings.left(12);
            TLocSettings::read(&cut, "LEXE", module);
            break;
        }
        case 16:
            TLangFile::readNative("LZQ00\0", &s);
            break;
        case 17: {
            // Numbering after the largest identifier would wrap onto item 1.
            TLocStorage full;
            fillNative(full);
            full.setId(*full.constantById(2), 0);
            TLangInfo info = full.columnInfo(0);
            // The header claims the largest 32-bit value, and constant 2 has no identifier.
            info.highestConstant = 0xFFFFFFFFu;
            TLangFile::readNative(TLangFile::write(full, 0, info), &s);
            break;
        }
        }
        QFAIL("no error raised");
    } catch (const ELocError &e) {
        QCOMPARE(e.message(), message);
        const char *actual = dynamic_cast<const ELangFileError *>(&e)      ? "ELangFileError"
                             : dynamic_cast<const ELocalizerError *>(&e)   ? "ELocalizerError"
                             : dynamic_cast<const ECompressError *>(&e)    ? "ECompressError"
                             : dynamic_cast<const EInvalidResLibrary *>(&e) ? "EInvalidResLibrary"
                                                                            : "?";
        QCOMPARE(QString::fromLatin1(actual), kind);
    }
}

void TestLangStore::columns()
{
    TLocStorage s;
    fillNative(s);
    QCOMPARE(s.findColumn(9), 0);
    QCOMPARE(s.findColumn(1038), -1);
    // addColumn returns the new column's index. Columns are numbered in the order they are added,
    // so Hungarian gets 1.
    const int hu = s.addColumn(1038);
    const int de = s.addColumn(1031);
    QCOMPARE(hu, 1);
    QCOMPARE(s.findColumn(1031), de);
    s.constantById(1)->valueRef(de) = value(QStringLiteral("Zugriff"), 3, 1031);
    s.setCurrentColumn(de);
    QCOMPARE(s.currentColumn(), de);
    // Dropping leaves only the native column and moves the current column back to 0. Values in the
    // dropped column read as unassigned.
    s.dropAdditionalColumns();
    QCOMPARE(s.columnCount(), 1);
    QCOMPARE(s.currentColumn(), 0);
    QVERIFY(!s.constantById(1)->value(de).assigned);
    QCOMPARE(s.constantById(1)->value(0).text, QStringLiteral("Access level"));
}

void TestLangStore::textsByIdentity()
{
    // "No" is the report's "number" in one unit and an answer in this one
    // (the test's own file is its unit): each place gets its own translation;
    // a text this unit does not hold is found by its English text.
    TLocStorage s;
    s.addColumn(9);
    const int hu = s.addColumn(1038);
    quint32 id = 0;
    // Finds the unit by name or creates it, then adds a constant with the next identifier,
    // starting at 1, holding both an English and a Hungarian text.
    auto add = [&](const char *unit, const char *english, const char *magyar) {
        TLocUnit *u = nullptr;
        for (const auto &existing : s.units())
            if (existing->name == QLatin1String(unit))
                u = existing.get();
        if (!u)
            u = &s.addUnit(QLatin1String(unit));
        ++id;
        TLocConstant &c = s.addConstant(*u, QStringLiteral("C%1").arg(id), id);
        c.valueRef(0) = value(QString::fromUtf8(english), 1);
        c.valueRef(hu) = value(QString::fromUtf8(magyar), 1, 1038);
    };
    add("treportoptions", "No", "Sz.");
    add("treportoptions", "Number", "Szám");
    add("tst_langstore", "No", "Nem");
    // Generates the string table for the Hungarian column and installs it as the one loc::text
    // looks up.
    loc::setTextTable(std::make_shared<const loc::TextTable>(TResModule::generate(s, hu, false).strings));
    QCOMPARE(loc::text("No"), QStringLiteral("Nem"));
    QCOMPARE(loc::text("Number"), QStringLiteral("Szám"));
    // A text with no entry comes back unchanged.
    QCOMPARE(loc::text("Yes"), QStringLiteral("Yes"));
    // The table is cleared so later tests see untranslated texts.
    loc::setTextTable(nullptr);
}

void TestLangStore::languageNames_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("abbreviation");
    QTest::newRow("Hungarian") << 1038 << "Hungarian" << "HUN";
    QTest::newRow("Afrikaans") << 1078 << "Afrikaans" << "AFK";
    QTest::newRow("Farsi") << 1065 << "Farsi" << "FAR";
    QTest::newRow("Serbian (Latin)") << 2074 << "Serbian (Latin)" << "SRL";
    QTest::newRow("Arabic (U.A.E.)") << 14337 << "Arabic (U.A.E.)" << "ARU";
    QTest::newRow("Spanish, traditional sort") << 1034 << "Spanish (Traditional Sort)" << "ESP";
    QTest::newRow("Spanish (Puerto Rico)") << 20490 << "Spanish (Puerto Rico)" << "ESU";
    QTest::newRow("Divehi") << 1125 << "Divehi" << "DIV";
    // Outside the table: the platform's name and the identifier in hex.
    QTest::newRow("not in the table") << 0x0501 << "Language 1281 (0501)" << "0501";
}

void TestLangStore::languageNames()
{
    QFETCH(int, language);
    QFETCH(QString, english);
    QFETCH(QString, abbreviation);
    QCOMPARE(loc::englishLanguageName(quint16(language)), english);
    QCOMPARE(loc::languageAbbreviation(quint16(language)), abbreviation);
    // Hex abbreviations are not looked back up. The others are passed in lower case, so the
    // reverse lookup must ignore case.
    if (!abbreviation.front().isDigit())
        QCOMPARE(loc::languageFromAbbreviation(abbreviation.toLower()), quint16(language));
}

QTEST_GUILESS_MAIN(TestLangStore)
#include "tst_langstore.moc"
