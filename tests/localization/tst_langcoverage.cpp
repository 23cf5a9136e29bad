// Every window of the program in Hungarian: no caption, label, button,
// column title, menu item, list item or tool tip may still show its English
// text. Uses the Hungarian language file the build made beside the program;
// without one, a translation of every text (marked, so none equals its
// English) stands in and checks that every window takes its texts from the
// language data. Allowed exceptions: coverage-exceptions.txt. The windows an
// operator keeps open fit an 800 x 600 screen in Hungarian too.
#include "support/langfixture.h"

#include "walk.h"

#include "localization/localizer.h"
#include "localization/ui/localizerui.h"
#include "store/tdmod.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

class TstLangCoverage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void noEnglishLeft_data();
    void noEnglishLeft();
    void fitsASmallScreen_data();
    void fitsASmallScreen();

private:
    // Returns a line for each visible text in the window that still equals an English text and is
    // not an allowed exception.
    QStringList englishLeft(QWidget *window) const;

    // Serves as the program folder and holds the ini file; it is removed when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    bool m_shipped = false;
    std::unique_ptr<loc::TLocalizer> m_localizer;
    // Every line of every English text, so a widget showing one line of a multi-line text is still
    // caught.
    QSet<QString> m_english;
    // Texts from coverage-exceptions.txt that may stay in English.
    QSet<QString> m_allowed;
    std::unique_ptr<langtool::WalkFixture> m_fixture;
    // QPointer turns a window deleted elsewhere into null, which noEnglishLeft and
    // fitsASmallScreen check for.
    QList<QPointer<QWidget>> m_windows;
};

// The Hungarian language file is placed in a program folder inside the temporary directory. It is
// copied from the build when one exists; otherwise a marked translation is written there.
void TstLangCoverage::initTestCase()
{
    const QString program = m_dir.filePath(QStringLiteral("app"));
    const QString target = QDir(program).filePath(QStringLiteral("quorvel-monitor.HUN.lng"));
    const QString shipped = qEnvironmentVariable("QUORVEL_BUILD_DIR") + QStringLiteral("/app/quorvel-monitor.HUN.lng");
    QDir().mkpath(program);
    m_shipped = QFile::exists(shipped);
    if (m_shipped)
        QVERIFY(QFile::copy(shipped, target));
    else
        langtest::writeFile(target, langtest::markedFile());

    // The localizer looks for language files in the program folder and keeps its settings in an
    // ini file inside the same temporary directory.
    m_localizer = langtest::makeLocalizer(program, m_dir.filePath(QStringLiteral("Quorvel.ini")));
    QStringList errors;
    m_localizer->reportError = [&errors](const QString &m) { errors << m; };
    // The UI side is attached before Initialize and before the switch to Hungarian.
    loc::ui::attach(*m_localizer);
    QVERIFY(m_localizer->Initialize());
    QVERIFY(m_localizer->SwitchLanguage(1038));
    QCOMPARE(errors, QStringList());

    const loc::TLocStorage &store = m_localizer->store();
    // Splits on CR LF because message texts use Windows line breaks. A text without a break is
    // inserted whole.
    auto add = [this](const loc::TLocItem &item) {
        for (const QString &line : item.value(0).text.split(QStringLiteral("\r\n")))
            m_english.insert(line);
    };
    for (const auto &u : store.units())
        for (const auto &c : u->constants)
            add(*c);
    for (const auto &f : store.forms()) {
        for (const auto &p : f->properties)
            add(*p);
        for (const auto &c : f->components)
            for (const auto &p : c->properties)
                add(*p);
    }
    QFile exceptions(qEnvironmentVariable("QUORVEL_SOURCE_DIR") +
                     QStringLiteral("/tests/localization/coverage-exceptions.txt"));
    QVERIFY(exceptions.open(QIODevice::ReadOnly | QIODevice::Text));
    // Lines are taken exactly as written, without trimming; empty lines and lines starting with
    // '#' are skipped.
    for (const QString &line : QString::fromUtf8(exceptions.readAll()).split(QLatin1Char('\n')))
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            m_allowed.insert(line);

    // The windows are made once, in Hungarian, as the program would make them.
    m_fixture = std::make_unique<langtool::WalkFixture>();
    // Each registered window is created once, against the shared fixture, while Hungarian is in
    // use.
    for (const langtool::WindowEntry &entry : langtool::registeredWindows())
        m_windows.append(entry.create(*m_fixture));
}

void TstLangCoverage::cleanupTestCase()
{
    // Windows go first, then the fixture, then the localizer: the reverse of the order they were
    // made in.
    for (const QPointer<QWidget> &w : std::as_const(m_windows))
        delete w.data();
    m_fixture.reset();
    m_localizer.reset();
}

void TstLangCoverage::noEnglishLeft_data()
{
    QTest::addColumn<int>("index");
    // One row per window, named after its form, carrying its index into m_windows.
    for (int i = 0; i < m_windows.size(); ++i)
        QTest::newRow(qPrintable(loc::ui::formName(m_windows[i]->metaObject()->className()))) << i;
}

// A text counts as left over only when it is non-empty, equals a collected English line exactly
// and is not an allowed exception.
QStringList TstLangCoverage::englishLeft(QWidget *window) const
{
    QStringList left;
    auto check = [&](const QObject *o, const QString &what, const QString &text) {
        if (!text.isEmpty() && m_english.contains(text) && !m_allowed.contains(text))
            left << QStringLiteral("%1 %2: \"%3\"").arg(o->objectName(), what, text);
    };
    check(window, QStringLiteral("caption"), window->windowTitle());
    for (const QObject *o : window->findChildren<QObject *>()) {
        if (const auto *a = qobject_cast<const QAction *>(o)) {
            check(o, QStringLiteral("menu item"), a->text());
            // The tool tip is checked only when it differs from the action's text, so the same
            // English is not reported twice.
            if (a->toolTip() != a->text())
                check(o, QStringLiteral("tool tip"), a->toolTip());
            // Actions are not widgets, so the widget checks below do not apply to them.
            continue;
        }
        const auto *w = qobject_cast<const QWidget *>(o);
        if (!w)
            continue;
        // Only the first matching kind supplies its main text; the tool tip below is checked for
        // every widget.
        if (const auto *l = qobject_cast<const QLabel *>(w))
            check(o, QStringLiteral("label"), l->text());
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            check(o, QStringLiteral("button"), b->text());
        else if (const auto *g = qobject_cast<const QGroupBox *>(w))
            check(o, QStringLiteral("group"), g->title());
        else if (const auto *m = qobject_cast<const QMenu *>(w))
            check(o, QStringLiteral("menu"), m->title());
        else if (const auto *e = qobject_cast<const QLineEdit *>(w))
            check(o, QStringLiteral("hint"), e->placeholderText());
        check(o, QStringLiteral("tool tip"), w->toolTip());
        if (const auto *box = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                check(o, QStringLiteral("list item"), box->itemText(i));
        } else if (const auto *list = qobject_cast<const QListWidget *>(w)) {
            for (int i = 0; i < list->count(); ++i)
                check(o, QStringLiteral("list item"), list->item(i)->text());
        } else if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                check(o, QStringLiteral("page"), tabs->tabText(i));
        } else if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            // Only the horizontal header titles of the view's model are checked.
            if (const QAbstractItemModel *model = view->model())
                for (int i = 0; i < model->columnCount(); ++i)
                    check(o, QStringLiteral("column title"), model->headerData(i, Qt::Horizontal).toString());
        }
    }
    return left;
}

void TstLangCoverage::noEnglishLeft()
{
    QFETCH(int, index);
    // value() gives null for an index out of range, and a deleted window also reads as null.
    QWidget *window = m_windows.value(index);
    QVERIFY(window);
    // What the program does when it first shows a window made in this
    // language (shown here it would ask for a log-on).
    loc::ui::translateWindow(window, m_localizer->moduleInUse(), m_localizer->store());
    const QStringList left = englishLeft(window);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(QStringLiteral("\n  "))));
}

void TstLangCoverage::fitsASmallScreen_data()
{
    QTest::addColumn<QString>("window");
    // Only these four windows are checked for size.
    for (const char *name : {"AccViewFrm", "CommsFrm", "OperatorsFrm", "frmAccountSearch"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TstLangCoverage::fitsASmallScreen()
{
    QFETCH(QString, window);
    QWidget *w = nullptr;
    // Windows are found by object name; if several share a name, the last one wins.
    for (const QPointer<QWidget> &p : std::as_const(m_windows)) {
        if (p && p->objectName() == window)
            w = p.data();
    }
    QVERIFY(w);
    // The account view needs an account to show. One is added only when the table is empty, with a
    // 50-character name.
    if (window == QLatin1String("AccViewFrm")) {
        // An account to show, with a name as long as the field holds.
        store::Table &accounts = *m_fixture->dm().tbAccounts;
        if (accounts.isEmpty()) {
            accounts.insert();
            accounts.field(QStringLiteral("AccountNo")).setValue(QStringLiteral("1234"));
            accounts.field(QStringLiteral("Name")).setValue(QString(50, QLatin1Char('W')));
            accounts.post();
        }
    }
    loc::ui::translateWindow(w, m_localizer->moduleInUse(), m_localizer->store());
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Every widget whole inside the window (what a scroll area holds may
    // scroll), every caption and button as wide as its text.
    auto cutOff = [w]() {
        QStringList out;
        for (QWidget *c : w->findChildren<QWidget *>()) {
            // Hidden or zero-sized widgets are skipped.
            if (!c->isVisibleTo(w) || c->size().isEmpty())
                continue;
            // What scrolls (a scroll area's content, a tab bar's arrows) may.
            bool scrolled = false;
            // Walks the ancestors up to the window; anything inside a scroll area or a tab bar is
            // exempt.
            for (QWidget *p = c->parentWidget(); p && p != w; p = p->parentWidget())
                scrolled = scrolled || qobject_cast<QAbstractScrollArea *>(p) ||
                           qobject_cast<QTabBar *>(p);
            if (scrolled)
                continue;
            // The widget's rectangle, mapped into window coordinates, must lie wholly inside the
            // window.
            if (!w->rect().contains(QRect(c->mapTo(w, QPoint(0, 0)), c->size())))
                out << c->objectName() + QStringLiteral(" outside");
            // A label or button narrower than its minimum size hint cannot show all of its text.
            if ((qobject_cast<QLabel *>(c) || qobject_cast<QAbstractButton *>(c)) &&
                c->width() < c->minimumSizeHint().width())
                out << c->objectName() + QStringLiteral(" narrower than its text");
        }
        return out;
    };
    // Screenshots are saved only when this variable names a folder.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    auto *tabs = w->findChild<QTabWidget *>();
    // Only the account view has each of its tab pages checked; any other window is checked once,
    // on the page it opens on.
    const int pages = window == QLatin1String("AccViewFrm") && tabs ? tabs->count() : 1;
    for (int i = 0; i < pages; ++i) {
        if (pages > 1) {
            tabs->setCurrentIndex(i);
        }
        // Lets the layout settle after a page change, before the window is grabbed or measured.
        QCoreApplication::processEvents();
        if (!folder.isEmpty())
            QVERIFY(w->grab().save(
                QDir(folder).filePath(QStringLiteral("hu-%1-%2.png").arg(window).arg(i))));
        // The window's frame still fits around it on an 800 x 600 screen.
        QVERIFY2(w->width() <= 790 && w->height() <= 560,
                 qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
        const QStringList cut = cutOff();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(", "))));
    }
    // Hidden again, so the next row's window is shown on its own.
    w->hide();
}

QTEST_MAIN(TstLangCoverage)
#include "tst_langcoverage.moc"
