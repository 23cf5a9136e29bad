// The Hungarian translation in the repository, compiled the way the build
// compiles it, against the program's own English texts.
#include "linguist.h"

#include "localization/langfile.h"
#include "localization/langresource.h"
#include "localization/lzq.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace loc;

namespace {

// Opens the path relative to the source tree named by QUORVEL_SOURCE_DIR and returns the whole
// file; if it cannot be opened, qFatal ends the entire test run rather than failing one test.
QByteArray readSource(const QString &relative)
{
    QFile f(qEnvironmentVariable("QUORVEL_SOURCE_DIR") + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(f.fileName()));
    return f.readAll();
}

// Visits every text in the storage once, giving each a dotted name: unit constants as
// "unit.constant", form properties as "form.path" and component properties as
// "form.component.path". The tests that must see every text share this single traversal.
template<typename Fn>
void forEachItem(const TLocStorage &s, Fn fn)
{
    for (const auto &u : s.units())
        for (const auto &c : u->constants)
            fn(u->name + QLatin1Char('.') + c->name, static_cast<const TLocItem &>(*c));
    for (const auto &f : s.forms()) {
        for (const auto &p : f->properties)
            fn(f->name + QLatin1Char('.') + p->path, static_cast<const TLocItem &>(*p));
        for (const auto &c : f->components)
            for (const auto &p : c->properties)
                fn(f->name + QLatin1Char('.') + c->name + QLatin1Char('.') + p->path,
                   static_cast<const TLocItem &>(*p));
    }
}

} // namespace

class TestHuTranslation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void compilesToAHungarianLanguageFile();
    void everyTextHasACurrentTranslation();
    void survivesLinguist();
    void texts_data();
    void texts();

private:
    // Column 0 holds the program's English texts from the built-in resource; initTestCase adds the
    // Hungarian column.
    TLocStorage m_store;
    // Index of the Hungarian column returned by addColumn; stays -1 until initTestCase has run.
    int m_hu = -1;
    // Compiled once here; survivesLinguist compares its own compile against this result.
    langtool::Compiled m_compiled;
};

// The order matters: the English texts must be in the store before compileTs, which compiles the
// .ts against them. Problems are checked before the compiled file is read back into a new column
// numbered 1038, the same number the header test expects.
void TestHuTranslation::initTestCase()
{
    TLangFile::readNative(TLangResource::load(builtin::langsResource(), 0), &m_store);
    m_compiled = langtool::compileTs(m_store, readSource(QStringLiteral(
                                                  "localization/translations/quorvel-monitor_hu.ts")));
    QVERIFY2(m_compiled.problems.isEmpty(), qPrintable(m_compiled.problems.join(QLatin1Char('\n'))));
    QVERIFY(!m_compiled.file.isEmpty());
    m_hu = m_store.addColumn(1038);
    TLangFile::readAdditional(m_compiled.file, &m_store, m_hu);
}

void TestHuTranslation::compilesToAHungarianLanguageFile()
{
    QCOMPARE(m_compiled.fileName, QStringLiteral("quorvel-monitor.HUN.lng"));
    QVERIFY(TLZQCompressor::hasHeader(m_compiled.file));
    const TLangInfo info = TLangFile::readHeader(m_compiled.file);
    QCOMPARE(info.language, quint16(1038));
    QCOMPARE(info.englishName, QStringLiteral("Hungarian"));
    // The main window picks the Hungarian date formats by this very name.
    QCOMPARE(info.localizedName, QStringLiteral("Magyar"));
    // The compiled file is an additional language, not the native one, which is why it is read
    // with readAdditional.
    QVERIFY(!info.native);
}

void TestHuTranslation::everyTextHasACurrentTranslation()
{
    // A text added or changed since the translation was made shows up here
    // by name: export the .ts again with --merge and translate it.
    QStringList missing;
    QStringList outOfDate;
    // Counts every item walked, so it can be compared with the compiler's count at the end.
    int items = 0;
    forEachItem(m_store, [&](const QString &name, const TLocItem &item) {
        ++items;
        const TLocValue &hu = item.value(m_hu);
        // An unassigned or empty text counts as missing. A text whose version differs from its
        // English version counts as out of date, for example English at version 3 with Hungarian
        // still at 2.
        if (!hu.assigned || hu.text.isEmpty())
            missing.append(name + QStringLiteral(" \"") + item.value(0).text + QLatin1Char('"'));
        else if (hu.version != item.value(0).version)
            outOfDate.append(name + QStringLiteral(" \"") + item.value(0).text + QLatin1Char('"'));
    });
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not translated:\n") + missing.join(QLatin1Char('\n'))));
    QVERIFY2(outOfDate.isEmpty(), qPrintable(QStringLiteral("out of date:\n") + outOfDate.join(QLatin1Char('\n'))));
    // Passes only when the compiler counted exactly as many translated texts as there are items.
    QCOMPARE(m_compiled.translated, items);
}

void TestHuTranslation::survivesLinguist()
{
    // Saved by Linguist's own file code (lconvert), the translation compiles
    // to the very same language file, and a merge over it keeps every text.
    const QString lconvert =
        QStandardPaths::findExecutable(QStringLiteral("lconvert"), {QStringLiteral("/usr/lib/qt6/bin")});
    // A missing lconvert fails the test instead of skipping it, so this check cannot pass
    // unnoticed.
    if (lconvert.isEmpty())
        QFAIL("lconvert (qt6-l10n-tools) is not installed");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("hu.ts"));
    QProcess p;
    // lconvert reads the repository .ts and writes it out again in Linguist's own serialization.
    p.start(lconvert, {QStringLiteral("-i"),
                       qEnvironmentVariable("QUORVEL_SOURCE_DIR") +
                           QStringLiteral("/localization/translations/quorvel-monitor_hu.ts"),
                       QStringLiteral("-o"), out});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QFile f(out);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    // The rewritten file must contain this byte element, so the compile below is known to meet it.
    QVERIFY(saved.contains("<byte value=\"xd\"/>")); // what the reader once stopped at

    // A fresh store holding only English, so this compile does not see the Hungarian column
    // already added to m_store.
    TLocStorage store;
    TLangFile::readNative(TLangResource::load(builtin::langsResource(), 0), &store);
    const langtool::Compiled again = langtool::compileTs(store, saved);
    QVERIFY2(again.problems.isEmpty(), qPrintable(again.problems.join(QLatin1Char('\n'))));
    QCOMPARE(again.translated, m_compiled.translated);
    // The two language files must be byte for byte identical.
    QVERIFY(again.file == m_compiled.file);

    QString error;
    const QByteArray original = readSource(QStringLiteral("localization/translations/quorvel-monitor_hu.ts"));
    // Merging the store into the Linguist-saved file must give exactly what merging into the
    // repository file gives. The error is checked only for this first call.
    const QByteArray merged = langtool::exportTs(store, QStringLiteral("hu_HU"), saved, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(merged == langtool::exportTs(store, QStringLiteral("hu_HU"), original));
}

// Each row pairs an English text with the Hungarian it must compile to.
void TestHuTranslation::texts_data()
{
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("hungarian");
    // Line breaks, blanks joined to other texts and placeholders survive the
    // trip through Linguist's format.
    QTest::newRow("message box lines")
        << QStringLiteral("Emails cannot be sent as the following is not configured:\r\n\r\n%s")
        << QStringLiteral("Az e-mailek nem küldhetők el, mert a következők nincsenek beállítva:\r\n\r\n%s");
    QTest::newRow("joined after a blank") << QStringLiteral(" Add") << QStringLiteral(" Fel");
    QTest::newRow("event description")
        << QStringLiteral("%s: %s %s - Zone %.3d (%s)") << QStringLiteral("%s: %s %s - %.3d. zóna (%s)");
    QTest::newRow("product name kept") << QStringLiteral("Quorvel Alarm Monitor")
                                       << QStringLiteral("Quorvel Alarm Monitor");
}

// The same English text can belong to several items. Every one of them must carry the expected
// Hungarian, and the row fails if no item has that English text at all.
void TestHuTranslation::texts()
{
    QFETCH(QString, english);
    QFETCH(QString, hungarian);
    QStringList found;
    forEachItem(m_store, [&](const QString &, const TLocItem &item) {
        if (item.value(0).text == english)
            found.append(item.value(m_hu).text);
    });
    QVERIFY2(!found.isEmpty(), qPrintable(english));
    for (const QString &t : std::as_const(found))
        QCOMPARE(t, hungarian);
}

QTEST_GUILESS_MAIN(TestHuTranslation)
#include "tst_hutranslation.moc"
