// The panel data file reader on generated ".cvd"/".cif" pairs: versions,
// passwords, image sizes, where each model keeps its texts, and damaged files.
#include "accounts/panelfile/panelfile.h"
#include "tools/panelfixture/panelfixture.h"

#include <QtTest>

using namespace accounts;
using panelfixture::PairSpec;
using namespace Qt::StringLiterals;

// Lets PairSpec be the type of a QTest data column, which addColumn<PairSpec> and QFETCH need.
Q_DECLARE_METATYPE(panelfixture::PairSpec)

namespace {

// Sentinel for the answer column: on it the askPassword callback in read returns false, as a
// cancelled prompt would, and fills in no password.
const QString kCancel = u"<cancel>"_s;

// Builds a pair spec for one model and version text and leaves every other field at what PairSpec
// gives it.
PairSpec pair(int type, const char *version)
{
    PairSpec s;
    s.panelType = type;
    s.versionText = version;
    return s;
}

// Marks the version text as shifted by key and sets the password the file carries, so reading it
// has to go through the password prompt.
PairSpec shifted(int type, const char *version, quint16 key, const char *password)
{
    PairSpec s = pair(type, version);
    s.shifted = true;
    s.key = key;
    s.password = password;
    return s;
}

// Each (offset, bytes) pair puts raw bytes at that offset of the generated data, so a row can
// place text exactly where a given model and version keep it.
PairSpec poked(PairSpec s, QList<QPair<qint64, QByteArray>> pokes)
{
    s.pokes = std::move(pokes);
    return s;
}

// Numbered names, e.g. numbered("U", 3) gives U0, U1, U2.
QList<QByteArray> numbered(const char *prefix, int count)
{
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out << QByteArray(prefix) + QByteArray::number(i);
    return out;
}

} // namespace

class TestPanelFile : public QObject
{
    Q_OBJECT
private slots:
    void read_data();
    void read();
};

// In rows whose error is not empty, the version and expect columns are never checked, because read
// returns straight after the error check; those rows carry -1 and an empty list.
void TestPanelFile::read_data()
{
    QTest::addColumn<PairSpec>("spec");
    QTest::addColumn<int>("accountType"); // the account's PanelType
    QTest::addColumn<QString>("answer");  // password typed, or kCancel
    QTest::addColumn<QString>("error");   // empty: the texts are read
    QTest::addColumn<int>("version");
    // "z3=text": zone 3 (from 0) reads text; "a" areas, "u" users.
    QTest::addColumn<QStringList>("expect");

    // Taken from panelmessages so each row compares the exact text the reader reports.
    const QString dataFileError = panelmessages::dataFileError();
    const QString formatError = panelmessages::incorrectVersionFormat();
    const QString notFound = panelmessages::versionNotFound();
    const QString incomplete = panelmessages::dataFileIncomplete();

    // The image size must fit the model: 16384 bytes on model 3 is refused, while the default size
    // in the next row reads.
    PairSpec s = pair(3, "7.1");
    s.imageSize = 16384;
    QTest::newRow("7.1 on Sterna 24 needs 32768")
        << s << 3 << kCancel << dataFileError << -1 << QStringList();
    s = pair(3, "7.1");
    s.zones = {"Front Door", "Back Door"};
    s.users = {"Manager"};
    // Only two zones are given, so zone 2 reads empty while the result still holds 640 zone
    // entries.
    QTest::newRow("7.1 on Sterna 24, single zone fields")
        << s << 3 << kCancel << QString() << 7
        << QStringList{u"z0=Front Door"_s, u"z1=Back Door"_s, u"z2="_s, u"u0=Manager"_s};
    // Version 10 on model 4 keeps zones in 32-byte records of two 16-byte parts, with trimmed
    // parts joined by a space: zone 3 is at 416 + 32 * 3 = 512 ("Garage") and 528 ("Side Door").
    // Users are 8 bytes apart from 16384, so user 5 is at 16424. The bytes at 384 and 1920 belong
    // to the older layout and are ignored, so u1 reads empty.
    QTest::newRow("10.2 on Sterna 48")
        << poked(pair(4, "10.2"), {{384, "Old Layout      "},
                                   {416, "Kitchen         Window"},
                                   {416 + 32 * 3, "Garage"},
                                   {432 + 32 * 3, "Side Door"},
                                   {16384, "Anna"},
                                   {16384 + 8 * 5, "Bert"},
                                   {1920, "OldUser"}})
        << 4 << kCancel << QString() << 10
        << QStringList{u"z0=Kitchen Window"_s, u"z3=Garage Side Door"_s, u"u0=Anna"_s, u"u5=Bert"_s,
                       u"u1="_s};
    // Version 9 reads zone 0 from 384 and user 0 from 1920; the zone's empty second part still
    // adds the joining space.
    QTest::newRow("9.0 on Sterna 48 uses the older layout")
        << poked(pair(4, "9.0"), {{384, "Old Layout"}, {1920, "OldUser"}}) << 4 << kCancel
        << QString() << 9 << QStringList{u"z0=Old Layout "_s, u"u0=OldUser"_s};
    // A version text ending in a full stop with no minor part still parses; model 8 at version 12
    // keeps zone 0 at 21504.
    QTest::newRow("12. is version 12")
        << poked(pair(8, "12."), {{21504, "Loading Bay"}}) << 8 << kCancel << QString() << 12
        << QStringList{u"z0=Loading Bay "_s};
    // A plain two-digit version is read as the decimal number it shows (the
    // panel software's 16 x d1 + d2 - 6 holds only for 10. to 19.).
    s = pair(3, "07.1");
    s.zones = {"Hall"};
    QTest::newRow("07.1 is version 7") << s << 3 << kCancel << QString() << 7
                                       << QStringList{u"z0=Hall"_s};
    // Two digits above 19 also read as shown, here 20.
    QTest::newRow("20. is version 20")
        << poked(pair(4, "20."), {{416, "Attic"}}) << 4 << kCancel << QString() << 20
        << QStringList{u"z0=Attic "_s};
    // Model 8 below version 2 reads zone 0 from 416, not from 21504 as in the version 12 row.
    QTest::newRow("Tavir 24 below version 2")
        << poked(pair(8, "1.9"), {{416, "Porch"}}) << 8 << kCancel << QString() << 1
        << QStringList{u"z0=Porch "_s};
    // A letter in the major part, first or second, gives the format error and no texts.
    QTest::newRow("A.3 is no version")
        << pair(3, "A.3") << 3 << kCancel << formatError << -1 << QStringList();
    QTest::newRow("1A. is no version")
        << pair(3, "1A.") << 3 << kCancel << formatError << -1 << QStringList();

    s = shifted(0, "3.4", 3, "Secret");
    s.zones = {"Till"};
    // Key 3 with the right password reads version 3; the next row shows that a password differing
    // only in case is refused.
    QTest::newRow("shifted by 3, right password")
        << s << 0 << u"Secret"_s << QString() << 3 << QStringList{u"z0=Till"_s};
    QTest::newRow("shifted by 3, wrong password")
        << s << 0 << u"secret"_s << panelmessages::invalidPassword() << -1 << QStringList();
    // A cancelled prompt is reported as a version not found, not as a wrong password.
    QTest::newRow("shifted, password cancelled")
        << s << 0 << kCancel << notFound << -1 << QStringList();
    // Key 0x0103 behaves as key 3, its low byte, and version 10 is read.
    QTest::newRow("shifted, only the key's low byte counts")
        << shifted(5, "10.0", 0x0103, "pw") << 5 << u"pw"_s << QString() << 10 << QStringList();
    // With key 0 the prompt is never shown (see the check in read) and the version counts as not
    // found.
    QTest::newRow("shift key 0") << shifted(0, "7", 0, "") << 0 << u""_s << notFound << -1
                                 << QStringList();
    // Without a full stop the version is not found, even after the right password.
    QTest::newRow("shifted text without a full stop")
        << shifted(0, "71", 3, "pw") << 0 << u"pw"_s << notFound << -1 << QStringList();
    QTest::newRow("shifted text not a number")
        << shifted(0, "x.1", 3, "pw") << 0 << u"pw"_s << formatError << -1 << QStringList();
    // A major part above 255 does not fit in a byte and gives the format error.
    QTest::newRow("shifted version beyond a byte")
        << shifted(0, "300.1", 3, "pw") << 0 << u"pw"_s << formatError << -1 << QStringList();
    s = shifted(0, "3.4", 3, "pw");
    s.cifSize = 400;
    // A 400-byte cif is too short for the shifted record, so no prompt is shown and the version is
    // not found.
    QTest::newRow("shifted, record incomplete")
        << s << 0 << u"pw"_s << notFound << -1 << QStringList();
    // A 100-character password runs past the record that holds it, so the version is not found.
    QTest::newRow("password length past the record")
        << shifted(0, "3.4", 3, QByteArray(100, 'p').constData()) << 0 << QString(100, u'p')
        << notFound << -1 << QStringList();

    s = pair(6, "7.1");
    s.users = numbered("U", 200);
    // Model 6 at version 7 names only the first 100 users: u99 reads, while u100 and u199 stay
    // empty although 200 names were written.
    QTest::newRow("Sterna 168 version 7 names 100 users")
        << s << 6 << kCancel << QString() << 7
        << QStringList{u"u0=U0"_s, u"u99=U99"_s, u"u100="_s, u"u199="_s};
    s = pair(6, "8.0");
    s.users = numbered("U", 200);
    QTest::newRow("Sterna 168 version 8 names all")
        << s << 6 << kCancel << QString() << 8 << QStringList{u"u150=U150"_s};
    // Model 12 areas are 16 bytes apart from offset 41489. The X poked at 41488 falls one byte
    // before area 0, and area 2 is at 41489 + 32 = 41521.
    QTest::newRow("Tavir 640 areas at the odd offset 41489")
        << poked(pair(12, "3.0"), {{41488, "XGround Floor"}, {41489 + 16 * 2, "Loft"}}) << 12
        << kCancel << QString() << 3 << QStringList{u"a0=Ground Floor"_s, u"a2=Loft"_s};
    s = pair(7, "8.0");
    s.zones = {"Warehouse Roller Shutter"};
    s.areas = {"Yard"};
    s.users = {"Guard"};
    // Zone 1 has two empty parts and reads as a single space; a 24-character text spans both parts
    // and comes back whole.
    QTest::newRow("Sterna 640 version 8")
        << s << 7 << kCancel << QString() << 8
        << QStringList{u"z0=Warehouse Roller Shutter"_s, u"z1= "_s, u"a0=Yard"_s, u"u0=Guard"_s};
    // A zone never written also reads as one space.
    QTest::newRow("two empty parts make one space")
        << pair(7, "7.0") << 7 << kCancel << QString() << 7 << QStringList{u"z5= "_s};
    // Model 1 keeps single 16-byte zone fields at 0, 16 and 32. Trailing control bytes and blanks
    // are trimmed, text ends at a zero byte, and high bytes are decoded to the characters shown in
    // the expected text.
    QTest::newRow("trailing controls trimmed, cut at a zero byte")
        << poked(pair(1, "4.2"),
                 {{0, "Office\x01\x1f \t"}, {16, QByteArray("Off\0ice", 7)}, {32, "Caf\xe9 \x80"}})
        << 1 << kCancel << QString() << 4
        << QStringList{u"z0=Office"_s, u"z1=Off"_s, u"z2=Café €"_s};
    // A zero byte in the first part ends the whole zone text, so the second part "Door" at 21520
    // is dropped.
    QTest::newRow("zero byte in the first part cuts the zone text")
        << poked(pair(13, "2.0"), {{21504, QByteArray("Rear\0xx", 7)}, {21520, "Door"}}) << 13
        << kCancel << QString() << 2 << QStringList{u"z0=Rear"_s};

    s = pair(0, "5.0");
    s.zones = {"Front Door"};
    s.headerValid = false;
    // headerValid false builds a header that fails its check, which gives headerDamaged.
    QTest::newRow("header fails its check")
        << s << 0 << kCancel << panelmessages::headerDamaged() << -1 << QStringList();
    s = pair(0, "5.0");
    s.cvdCut = 1;
    // Cutting one byte off the image, or a much larger piece that reaches into the header, both
    // report an incomplete data file.
    QTest::newRow("image one byte short") << s << 0 << kCancel << incomplete << -1 << QStringList();
    s.cvdCut = 16384 + 10;
    QTest::newRow("header cut short") << s << 0 << kCancel << incomplete << -1 << QStringList();
    s = pair(0, "5.0");
    s.cifSize = 341;
    // A 341-byte cif ends before the version and gives its own error, distinct from the not-found
    // error of the 400-byte case.
    QTest::newRow("cif cut before the version")
        << s << 0 << kCancel << panelmessages::cifIncomplete() << -1 << QStringList();
    // Account type 14 matches no known model, so even a well-formed pair is refused.
    QTest::newRow("unknown panel type")
        << pair(0, "5.0") << 14 << kCancel << dataFileError << -1 << QStringList();
    // An empty image matches the size 0 of a model outside the list.
    s = pair(0, "5.0");
    s.imageSize = 0;
    QTest::newRow("unknown panel type, empty image")
        << s << 14 << kCancel << dataFileError << -1 << QStringList();
    QTest::newRow("negative panel type, empty image")
        << s << -1 << kCancel << dataFileError << -1 << QStringList();
    // A file built for model 2 read on an account of model 0 fails the size check and gives the
    // data file error.
    QTest::newRow("wrong panel type on the account")
        << pair(2, "5.0") << 0 << kCancel << dataFileError << -1 << QStringList();
}

void TestPanelFile::read()
{
    QFETCH(PairSpec, spec);
    QFETCH(int, accountType);
    QFETCH(QString, answer);
    QFETCH(QString, error);
    QFETCH(int, version);
    QFETCH(QStringList, expect);

    // Builds the pair in memory; readPanelFile gets both images directly, with no files on disk.
    const panelfixture::Pair files = panelfixture::build(spec);
    PanelFileRequest request;
    request.panelType = accountType;
    // All three kinds are requested so that each row can check zones, areas and users at once.
    request.options = ImportZoneText | ImportAreaText | ImportUserNames;
    // The result lists are sized by these counts, whatever the file holds (see the size checks
    // below).
    request.zoneCount = 640;
    request.areaCount = 64;
    request.userCount = 200;
    int asked = 0;
    // Counts the prompts, so the password check after the read can tell whether the reader asked.
    request.askPassword = [&](QString &password) {
        ++asked;
        if (answer == kCancel)
            return false;
        password = answer;
        return true;
    };
    const PanelFileResult result = readPanelFile(files.cvd, files.cif, request);
    QCOMPARE(result.error, error);
    // Only a shifted version text asks for the password.
    QCOMPARE(asked > 0, spec.shifted && spec.key != 0 && spec.cifSize >= 560);
    if (!error.isEmpty()) {
        // On any error all three lists are empty, with no partial texts.
        QVERIFY(result.zones.isEmpty() && result.areas.isEmpty() && result.users.isEmpty());
        return;
    }
    QCOMPARE(result.version, version);
    QCOMPARE(result.zones.size(), 640);
    QCOMPARE(result.users.size(), 200);
    // Areas are only filled for account types above 3; lower types get an empty area list.
    QCOMPARE(result.areas.size(), accountType > 3 ? 64 : 0);
    // Each entry such as "z3=Garage Side Door" splits at '=': kind 'z', index 3 from mid(1, eq -
    // 1). Any kind other than 'z' or 'a' means users. value() returns an empty string past the end
    // of the list.
    for (const QString &e : std::as_const(expect)) {
        const qsizetype eq = e.indexOf(u'=');
        const QChar kind = e[0];
        const int i = e.mid(1, eq - 1).toInt();
        const QStringList &list = kind == u'z'   ? result.zones
                                  : kind == u'a' ? result.areas
                                                 : result.users;
        QCOMPARE(list.value(i), e.mid(eq + 1));
    }
}

// The reader needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestPanelFile)
#include "tst_panelfile.moc"
