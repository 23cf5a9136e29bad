// The localizer without windows: the language list, switching, the language
// module beside the program, the stored choice and the errors.
#include "support/langfixture.h"

#include "localization/langnames.h"
#include "localization/localizer.h"
#include "localization/lzq.h"
#include "localization/texts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <unistd.h>

using loc::TLocalizer;

namespace {

// Language identifiers as the localizer reports them from currentLanguage(); the child process of
// the memory test prints English as "current 9".
constexpr quint16 Hungarian = 1038;
constexpr quint16 English = 9;

// A small tmpfs on a folder, taken away again at the end.
class Tmpfs
{
public:
    // The folder is made first because mount needs an existing mount point; m_mounted stays false
    // when mount fails, for example without the right to mount, and the caller then skips.
    Tmpfs(const QString &folder, const QString &size) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                         QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder});
    }
    // Only what was mounted is unmounted, and lazily (-l), so the folder is detached even while
    // files in it are still open; the temporary directory then removes the empty folder.
    ~Tmpfs()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    bool mounted() const { return m_mounted; }
    // Remounts the same tmpfs read-only, so files already there stay readable but no new file can
    // be created in it.
    bool makeReadOnly()
    {
        return run({QStringLiteral("-o"), QStringLiteral("remount,ro"), m_folder});
    }

private:
    // Runs mount with the given arguments and waits at most 10 seconds; a timeout, a crash or a
    // non-zero exit code all count as failure.
    static bool run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral("mount"), args);
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString m_folder;
    bool m_mounted = false;
};

} // namespace

class TstLocalizer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartListsLanguages();
    void storedChoiceAtStart_data();
    void storedChoiceAtStart();
    void switchStoresChoiceAndMakesModule();
    void laterStarts_data();
    void laterStarts();
    void outOfDateTranslations_data();
    void outOfDateTranslations();
    void damagedLanguageFile_data();
    void damagedLanguageFile();
    void moduleCannotBeWritten_data();
    void moduleCannotBeWritten();
    void errorsStopTheOperation();
    void oversizedLanguageFileUnderAMemoryLimit();

private:
    // Paths inside the per-test temporary directory: the language file, the module made from it
    // beside it (the same name without ".lng"), the program folder and the settings file.
    QString lngPath() const { return m_dir->filePath(QStringLiteral("app/quorvel-monitor.HUN.lng")); }
    QString modulePath() const { return m_dir->filePath(QStringLiteral("app/quorvel-monitor.HUN")); }
    QString programFolder() const { return m_dir->filePath(QStringLiteral("app")); }
    QString settingsPath() const { return m_dir->filePath(QStringLiteral("config/Quorvel.ini")); }
    // A fresh localizer (the previous one ends first), started.
    TLocalizer &start(const QString &folder = {});
    QStringList names() const;

    // Made anew in init() and removed in cleanup(), so each test function starts with an empty
    // directory.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The localizer under test, held here so a test can end it before changing its files and
    // cleanup() can end it before the directory goes.
    std::unique_ptr<TLocalizer> m_l;
};

void TstLocalizer::init()
{
    // Each test gets its own temporary directory, so a module or settings file one test writes is
    // never seen by the next.
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(programFolder());
    // Every test starts with the sample Hungarian language file beside the program; tests that
    // need a damaged or different file overwrite it.
    langtest::writeFile(lngPath(), langtest::hungarianFile(langtest::sampleHungarian()));
}

void TstLocalizer::cleanup()
{
    // The localizer ends before the directory is removed, since it works on the files inside that
    // directory.
    m_l.reset();
    m_dir.reset();
}

TLocalizer &TstLocalizer::start(const QString &folder)
{
    // Ending the previous localizer before making the next means two never exist at once, and the
    // new one reads what the old one left on disk.
    m_l.reset();
    // An empty folder means the program folder; moduleCannotBeWritten passes a mounted folder
    // instead.
    m_l = langtest::makeLocalizer(folder.isEmpty() ? programFolder() : folder, settingsPath());
    m_l->Initialize();
    return *m_l;
}

QStringList TstLocalizer::names() const
{
    QStringList n;
    // Each entry becomes "English name/localized name", with "*" added for the native language,
    // e.g. "English/English*" and "Hungarian/Magyar".
    for (const loc::TLFInfo &e : m_l->languages())
        n << e.englishName + QLatin1Char('/') + e.localizedName + (e.native ? QStringLiteral("*") : QString());
    return n;
}

void TstLocalizer::firstStartListsLanguages()
{
    // A second file of the same language under another name: one entry.
    langtest::writeFile(QDir(programFolder()).filePath(QStringLiteral("quorvel-monitor.DEU.lng")),
                        langtest::hungarianFile({}));
    // The DEU file holds Hungarian content, so the list still shows a single Hungarian entry: the
    // language comes from the file's content, not from its name.
    TLocalizer &l = start();
    QVERIFY(l.initialized());
    QCOMPARE(l.errorsReported(), QStringList());
    QCOMPARE(names(), (QStringList{QStringLiteral("English/English*"), QStringLiteral("Hungarian/Magyar")}));
    // At the first start nothing is stored, so the native English stays in use, is stored as
    // "EXE", and no module is generated.
    QCOMPARE(l.currentLanguage(), English);
    QCOMPARE(l.storedChoice(), QStringLiteral("EXE"));
    QCOMPARE(loc::text("Setup"), QStringLiteral("Setup"));
    QVERIFY(!QFile::exists(modulePath()));
    // The name a translation file carries, which picks the Hungarian dates.
    QCOMPARE(loc::nativeLanguageName(Hungarian), QStringLiteral("Magyar"));
}

void TstLocalizer::storedChoiceAtStart_data()
{
    // The value stored before the start and the language the start must come up in.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<quint16>("language");
    QTest::newRow("none") << QString() << English;
    QTest::newRow("EXE") << QStringLiteral("EXE") << English;
    QTest::newRow("ntv") << QStringLiteral("ntv") << English;
    // The lower-case abbreviation is accepted, and storedChoice() then reports it in upper case as
    // "HUN".
    QTest::newRow("hun, any letter case") << QStringLiteral("hun") << Hungarian;
    QTest::newRow("unknown abbreviation") << QStringLiteral("XYZ") << English;
    // A value shaped like a path is not taken as a language, so the start stays in English.
    QTest::newRow("a path") << QStringLiteral("../../config/Quorvel.ini") << English;
}

void TstLocalizer::storedChoiceAtStart()
{
    QFETCH(QString, stored);
    QFETCH(quint16, language);
    {
        // The settings are written in their own scope so the QSettings object is destroyed, and
        // its values written to the file, before the localizer reads it.
        QSettings ini(settingsPath(), QSettings::IniFormat);
        // The key is "Locales/" followed by the program path without extension, with forward
        // slashes turned into backslashes, e.g. ".../app/quorvel-monitor" becomes
        // "...\app\quorvel-monitor".
        ini.setValue(QStringLiteral("Locales/") +
                         QDir(programFolder()).filePath(QStringLiteral("quorvel-monitor")).replace(u'/', u'\\'),
                     stored);
    }
    TLocalizer &l = start();
    // Any value that does not select Hungarian ends up stored as "EXE", the native English.
    QCOMPARE(l.storedChoice(), language == Hungarian ? QStringLiteral("HUN") : QStringLiteral("EXE"));
    QCOMPARE(l.currentLanguage(), language);
    QCOMPARE(l.errorsReported(), QStringList());
}

void TstLocalizer::switchStoresChoiceAndMakesModule()
{
    TLocalizer &l = start();
    // The settings file holds the mail password: it stays the owner's alone.
    QVERIFY(QFile::setPermissions(settingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Counts the languageSwitched notifications from here on; each successful SwitchLanguage call
    // below adds one.
    QSignalSpy switched(&l, &TLocalizer::languageSwitched);
    QVERIFY(l.SwitchLanguage(Hungarian));
    QCOMPARE(l.errorsReported(), QStringList());
    QCOMPARE(l.currentLanguage(), Hungarian);
    QCOMPARE(l.previousLanguage(), English);
    // The mask 0x7077 keeps the owner, group and other bits of QFileDevice::Permissions and drops
    // the current-user bits (0x0700), so the check holds whoever runs the test.
    QCOMPARE(QFile::permissions(settingsPath()) & 0x7077,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(l.storedChoice(), QStringLiteral("HUN"));
    QVERIFY(QFile::exists(modulePath()));
    QCOMPARE(loc::text("Language"), QStringLiteral("Nyelv"));
    QCOMPARE(loc::text("Log Off"), QStringLiteral("Log Off")); // not translated: English
    QCOMPARE(switched.size(), 1);
    // The signal carries the TLFInfo of the new language as its first argument.
    QCOMPARE(switched[0][0].value<loc::TLFInfo>().localizedName, QStringLiteral("Magyar"));
    // The window definitions carry the translated properties.
    bool found = false;
    // The module holds, per window name, a list of translated properties; the last entry for this
    // menu item decides found.
    for (const loc::TResProperty &p : l.moduleInUse().forms.value(QStringLiteral("MainFrm")))
        if (p.component == QLatin1String("mnuSetupLanguage"))
            found = p.text == QLatin1String("Nyelv");
    QVERIFY(found);

    // The same language again: nothing is made anew.
    QVERIFY(l.SwitchLanguage(Hungarian));
    // The module count stays at 1, yet the repeated call still notifies: the spy reaches 3 below
    // only as 1 + 1 + 1 for Hungarian, Hungarian again and English.
    QCOMPARE(l.modulesGenerated(), 1);

    QVERIFY(l.SwitchLanguage(English));
    QCOMPARE(l.currentLanguage(), English);
    QCOMPARE(l.storedChoice(), QStringLiteral("EXE"));
    QCOMPARE(loc::text("Language"), QStringLiteral("Language"));
    QCOMPARE(switched.size(), 3);
    // Switching to English leaves the Hungarian module on disk.
    QVERIFY(QFile::exists(modulePath())); // kept for the next switch
    // A new start reads the stored "EXE" and comes up in English.
    start();
    QCOMPARE(m_l->currentLanguage(), English);
}

void TstLocalizer::laterStarts_data()
{
    QTest::addColumn<QString>("change");
    // How many modules the later start must make: 0 when the existing one is still in step with
    // the language file.
    QTest::addColumn<int>("generated");
    QTest::addColumn<QString>("language");
    QTest::newRow("module in step") << QString() << 0 << QStringLiteral("Nyelv");
    QTest::newRow("module deleted") << QStringLiteral("delete") << 1 << QStringLiteral("Nyelv");
    QTest::newRow("module cut short") << QStringLiteral("truncate") << 1 << QStringLiteral("Nyelv");
    // The module's record carries a version; this build expects 44 (checked below), so 43 puts it
    // out of step.
    QTest::newRow("module of an older build") << QStringLiteral("version") << 1 << QStringLiteral("Nyelv");
    // The language file's translation of "Language" changes, so a module made from the old file no
    // longer matches and must be made again.
    QTest::newRow("translation updated") << QStringLiteral("retranslate") << 1 << QStringLiteral("Nyelvek");
}

void TstLocalizer::laterStarts()
{
    QFETCH(QString, change);
    QFETCH(int, generated);
    QFETCH(QString, language);
    // First run: the switch to Hungarian stores the choice and writes the module.
    start().SwitchLanguage(Hungarian);
    // Ends the first localizer before its module is altered, so the second start sees the altered
    // file.
    m_l.reset();
    QFile module(modulePath());
    if (change == QLatin1String("delete")) {
        QVERIFY(module.remove());
    } else if (change == QLatin1String("truncate")) {
        // Keeps only the first half of the module's bytes.
        QVERIFY(module.resize(module.size() / 2));
    } else if (change == QLatin1String("version")) {
        // A module another build of the program made: its record says version 43.
        QVERIFY(module.open(QIODevice::ReadOnly));
        // Reads the module, lowers its version and writes it back, leaving the rest of its content
        // as it was.
        loc::TResModule m = loc::TResModule::read(module.readAll(), modulePath());
        module.close();
        m.settings.version = 43;
        langtest::writeFile(modulePath(), m.write());
    } else if (change == QLatin1String("retranslate")) {
        QList<langtest::Translation> texts = langtest::sampleHungarian();
        // The new translation "Nyelvek" is added and the old "Nyelv" entry dropped, so "Language"
        // keeps one translation.
        texts.append({QStringLiteral("Language"), QStringLiteral("Nyelvek")});
        texts.removeIf([](const langtest::Translation &t) { return t.hungarian == QLatin1String("Nyelv"); });
        langtest::writeFile(lngPath(), langtest::hungarianFile(texts));
    }

    TLocalizer &l = start();
    QSignalSpy switched(&l, &TLocalizer::languageSwitched);
    QCOMPARE(l.errorsReported(), QStringList());
    QCOMPARE(l.currentLanguage(), Hungarian);
    // Zero when the module is used as it is, one when it had to be made again from the language
    // file.
    QCOMPARE(l.modulesGenerated(), generated);
    QCOMPARE(loc::text("Language"), language);
    // Whatever the module on disk held, the module in use carries version 44.
    QCOMPARE(l.moduleInUse().settings.version, 44u);
    QVERIFY(QFile::exists(modulePath()));
    QCOMPARE(switched.size(), 0); // the start-up raises no notification
}

void TstLocalizer::outOfDateTranslations_data()
{
    QTest::addColumn<quint16>("attributes");
    QTest::addColumn<QString>("expected");
    // Without the attribute an out-of-date translation is ignored and the English text shows.
    QTest::newRow("native text shown") << quint16(0) << QStringLiteral("Setup");
    QTest::newRow("shown anyway") << loc::DataShowOutOfDate << QStringLiteral("Beállítások");
}

void TstLocalizer::outOfDateTranslations()
{
    QFETCH(quint16, attributes);
    QFETCH(QString, expected);
    // The third member marks the "Setup" translation as out of date; "Help" stays current, so it
    // is translated in both rows.
    langtest::writeFile(lngPath(),
                        langtest::hungarianFile({{QStringLiteral("Setup"), QStringLiteral("Beállítások"), true},
                                                 {QStringLiteral("Help"), QStringLiteral("Súgó")}},
                                                attributes));
    TLocalizer &l = start();
    QVERIFY(l.SwitchLanguage(Hungarian));
    QCOMPARE(loc::text("Setup"), expected);
    QCOMPARE(loc::text("Help"), QStringLiteral("Súgó"));
    // The window definitions follow the same rule: the menu item's text in the module matches what
    // loc::text gives.
    for (const loc::TResProperty &p : l.moduleInUse().forms.value(QStringLiteral("MainFrm")))
        if (p.component == QLatin1String("mnuSetup"))
            QCOMPARE(p.text, expected);
}

void TstLocalizer::damagedLanguageFile_data()
{
    // 300 keeps the header of the unpacked file and cuts off the rest.
    QTest::addColumn<int>("keep"); // bytes of the plain file kept; -1: garbage
    QTest::addColumn<bool>("listed");
    QTest::newRow("unreadable header") << -1 << false;
    // A file whose header is intact is still listed, though choosing it fails.
    QTest::newRow("cut short after its header") << 300 << true;
}

void TstLocalizer::damagedLanguageFile()
{
    QFETCH(int, keep);
    QFETCH(bool, listed);
    // Chosen yesterday, damaged today.
    start().SwitchLanguage(Hungarian);
    QVERIFY(QFile::remove(modulePath()));
    QByteArray damaged = "LF\x07\x00garbage";
    if (keep >= 0) {
        // Unpacked, so the header survives the cut.
        damaged = langtest::hungarianFile(langtest::sampleHungarian());
        // left(keep) keeps the first 300 bytes of the unpacked file.
        damaged = loc::TLZQCompressor::decode(damaged).left(keep);
    }
    langtest::writeFile(lngPath(), damaged);

    TLocalizer &l = start();
    QVERIFY(l.initialized()); // the start is never blocked
    // The damaged file is reported once at start-up, and the start falls back to English.
    QCOMPARE(l.errorsReported().size(), 1);
    // The box names the language and the file, then what is wrong.
    QVERIFY2(l.errorsReported()[0].startsWith(
                 QStringLiteral("The Hungarian language file \"%1\" cannot be read:\r\n").arg(lngPath())),
             qPrintable(l.errorsReported()[0]));
    QCOMPARE(l.currentLanguage(), English);
    // storedChoice() follows the language in use, so the stored Hungarian choice becomes "EXE".
    QCOMPARE(l.storedChoice(), QStringLiteral("EXE")); // the language in use
    QCOMPARE(loc::text("Language"), QStringLiteral("Language"));
    // Two entries (English and Hungarian) when the header was readable, one (English only) when it
    // was not.
    QCOMPARE(names().size(), listed ? 2 : 1);

    // Chosen again: the error again, and the program stays in English.
    QVERIFY(!l.SwitchLanguage(Hungarian));
    // Each failed choice reports again, and the second message equals the first.
    QCOMPARE(l.errorsReported().size(), 2);
    QCOMPARE(l.errorsReported()[1], l.errorsReported()[0]);
    QCOMPARE(l.currentLanguage(), English);
    QCOMPARE(loc::text("Language"), QStringLiteral("Language"));
}

void TstLocalizer::moduleCannotBeWritten_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("a folder in the module's place") << QStringLiteral("folder");
    QTest::newRow("read-only program folder") << QStringLiteral("readonly");
    QTest::newRow("full disk") << QStringLiteral("full");
    QTest::newRow("damaged module, full disk") << QStringLiteral("damaged");
}

void TstLocalizer::moduleCannotBeWritten()
{
    QFETCH(QString, how);
    // Every case except "folder" runs the program from a mounted tmpfs of 1 MiB.
    const QString folder = m_dir->filePath(QStringLiteral("mounted"));
    std::unique_ptr<Tmpfs> fs;
    QString program = programFolder();
    if (how == QLatin1String("folder")) {
        // A directory with a child sits where the module file would go, so the module cannot be
        // written there.
        QVERIFY(QDir().mkpath(modulePath() + QStringLiteral("/inside")));
    } else {
        fs = std::make_unique<Tmpfs>(folder, QStringLiteral("1m"));
        if (!fs->mounted())
            QSKIP("this test may not mount a tmpfs");
        // The program folder moves onto the tmpfs, so the language file and the module live there.
        program = folder;
        langtest::writeFile(QDir(folder).filePath(QStringLiteral("quorvel-monitor.HUN.lng")),
                            langtest::hungarianFile(langtest::sampleHungarian()));
        if (how == QLatin1String("damaged"))
            langtest::writeFile(QDir(folder).filePath(QStringLiteral("quorvel-monitor.HUN")), "LDLL damaged");
        if (how == QLatin1String("readonly")) {
            // Read-only: the language file stays readable, but the module cannot be created.
            QVERIFY(fs->makeReadOnly());
        } else {
            QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
            // Unbuffered, so each write reaches the file system at once and a short write shows
            // when the tmpfs is full.
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            // Writes 4096-byte blocks until one is written short or fails, leaving no room for the
            // module.
            while (filler.write(block) == block.size()) {
            }
        }
    }
    TLocalizer &l = start(program);
    QSignalSpy switched(&l, &TLocalizer::languageSwitched);
    // The switch still succeeds: the translation is used from memory although its module could not
    // be saved.
    QVERIFY(l.SwitchLanguage(Hungarian));
    // The load and the save failures are joined in a single message, reported once.
    QCOMPARE(l.errorsReported().size(), 1); // said once
    QVERIFY2(l.errorsReported()[0].contains(QStringLiteral("quorvel-monitor.HUN")),
             qPrintable(l.errorsReported()[0]));
    if (how == QLatin1String("damaged"))
        QVERIFY2(l.errorsReported()[0].startsWith(QStringLiteral("Error loading resource file \"%1/quorvel-monitor.HUN\"\r\n"
                                                                 "Error saving language DLL\r\nCan not write file")
                                                      .arg(folder)),
                 qPrintable(l.errorsReported()[0]));
    else if (how != QLatin1String("folder"))
        QVERIFY2(l.errorsReported()[0].startsWith(QStringLiteral("Error saving language DLL\r\nCan not write file")),
                 qPrintable(l.errorsReported()[0]));
    QCOMPARE(l.currentLanguage(), Hungarian);
    QCOMPARE(loc::text("Language"), QStringLiteral("Nyelv"));
    QCOMPARE(l.storedChoice(), QStringLiteral("HUN"));
    QCOMPARE(switched.size(), 1);
    // Ends the localizer while the tmpfs is still mounted; fs is destroyed after it at the end of
    // the function and unmounts it.
    m_l.reset();
}

void TstLocalizer::errorsStopTheOperation()
{
    // Not found, neither as a file nor built in.
    TLocalizer &l = start();
    // An identifier with neither a language file nor a built-in language: the call fails, reports
    // once, and leaves English in use.
    QVERIFY(!l.SwitchLanguage(1031));
    QCOMPARE(l.errorsReported(), QStringList{QStringLiteral("Language \"German (Germany)\" is not found")});
    QCOMPARE(l.currentLanguage(), English);

    // A language folder that does not exist: nothing works, and says so.
    loc::LocalizerOptions o;
    o.programFolder = programFolder();
    o.programName = QStringLiteral("quorvel-monitor");
    o.settingsPath = settingsPath();
    // The language folder is taken relative to the program folder, as the expected message shows.
    o.languageFolder = QStringLiteral("missing");
    m_l.reset();
    m_l = std::make_unique<TLocalizer>(o);
    // Initialize fails on the missing folder; every later call then fails with "Localizer is not
    // initialized", giving exactly two errors in this order.
    QVERIFY(!m_l->Initialize());
    QVERIFY(!m_l->SwitchLanguage(Hungarian));
    QCOMPARE(m_l->errorsReported(),
             (QStringList{QStringLiteral("Specified path \"%1\" does not exist")
                              .arg(QDir(programFolder()).filePath(QStringLiteral("missing"))),
                          QStringLiteral("Localizer is not initialized")}));
}

namespace {

// Names the folder the child process works in; its presence also makes main() run the child's
// start instead of the tests.
constexpr char LimitedFolder[] = "QUORVEL_TEST_LIMITED_FOLDER";

// The program's start and a switch, in a process whose address space may
// grow by no more than 256 MiB: what a 64 MB language file must not exhaust.
int startUnderAMemoryLimit(int argc, char *argv[])
{
#ifndef __SANITIZE_ADDRESS__
    // (Under AddressSanitizer the address space is its shadow's, not the
    // program's: the limit is left off there and the rest still holds.)
    QFile statm(QStringLiteral("/proc/self/statm"));
    // Exit code 3 means the limit could not be set; the parent then fails and shows the child's
    // output.
    if (!statm.open(QIODevice::ReadOnly))
        return 3;
    // The first field of /proc/self/statm is the process's current total size in pages.
    const rlim_t pages = statm.readAll().split(' ').value(0).toULongLong();
    // Limit = current size plus 256 MiB; e.g. 50,000 pages of 4096 bytes (about 195 MiB) gives a
    // limit of about 451 MiB.
    const rlim_t limit = pages * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
    // Soft and hard limits are equal, so the process cannot raise the soft one again.
    const rlimit rl{limit, limit};
    if (setrlimit(RLIMIT_AS, &rl) != 0)
        return 3;
#endif
    // The application object is made after the limit, so its allocations count against it too.
    QCoreApplication app(argc, argv);
    const QString folder = qEnvironmentVariable(LimitedFolder);
    auto l = langtest::makeLocalizer(folder, QDir(folder).filePath(QStringLiteral("Quorvel.ini")));
    QTextStream out(stdout);
    // Exit code 4: the localizer failed to start; the parent sees a non-zero exit and fails.
    if (!l->Initialize())
        return 4;
    for (const loc::TLFInfo &e : l->languages())
        out << "listed " << e.englishName << "\n";
    // The bool is written as 0 or 1; the parent looks for "switched 0".
    out << "switched " << l->SwitchLanguage(Hungarian) << "\n";
    for (const QString &e : l->errorsReported())
        out << "error " << QString(e).replace(QLatin1String("\r\n"), QLatin1String(" ")) << "\n";
    out << "current " << l->currentLanguage() << "\n";
    return 0;
}

} // namespace

void TstLocalizer::oversizedLanguageFileUnderAMemoryLimit()
{
    // A 64 MB file: a sound Hungarian header, then a body that would unpack
    // to nine times its size.
    QByteArray file = langtest::hungarianFile(langtest::sampleHungarian());
    // The word is 0xF003 (1 | 2 | 15 << 12), written low byte first as the two bytes 0x03 and
    // 0xF0.
    const unsigned w = 1u | (1u << 1) | ((18u - 3) << 12);
    const QByteArray reference{char(w & 0xFF), char(w >> 8)};
    // 64 << 20 is 67,108,864 bytes, well over the 8 MB named in the expected error.
    file.reserve(64 << 20);
    // Appends the two-byte word until the file reaches 64 MiB, so the body after the header is
    // that word repeated.
    while (file.size() < (64 << 20))
        file += reference;
    langtest::writeFile(lngPath(), file);

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child reads the program folder from this variable, whose presence also sends it into
    // startUnderAMemoryLimit.
    env.insert(QString::fromLatin1(LimitedFolder), programFolder());
    child.setProcessEnvironment(env);
    // Runs this same test program again with no arguments; the environment decides what its main()
    // does.
    child.start(QCoreApplication::applicationFilePath(), {});
    // Up to 240 seconds for the child to finish.
    QVERIFY(child.waitForFinished(240000));
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    // On failure the message carries both the child's standard output and its standard error.
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output + QString::fromUtf8(child.readAllStandardError())));
    // Listed by its header; refused with a box when chosen; still English.
    QVERIFY2(output.contains(QLatin1String("listed Hungarian\n")), qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("switched 0\n")), qPrintable(output));
    QVERIFY2(output.contains(QStringLiteral("error The Hungarian language file \"%1\" cannot be read: "
                                            "The language file \"%1\" is larger than 8 MB\n")
                                 .arg(lngPath())),
             qPrintable(output));
    // 9 is English: the refused switch left the program in English.
    QVERIFY2(output.contains(QLatin1String("current 9\n")), qPrintable(output));
}

int main(int argc, char *argv[])
{
    // The child started by the memory test runs only the limited start and exits without running
    // any test.
    if (qEnvironmentVariableIsSet(LimitedFolder))
        return startUnderAMemoryLimit(argc, argv);
    QCoreApplication app(argc, argv);
    TstLocalizer test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_localizer.moc"
