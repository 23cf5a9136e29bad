// The localizer on the real console, offscreen: the Language menu, a switch
// that translates the open main window and an open dialog at once, windows
// opened later, the date formats, and a restart in the chosen language.
#include "support/langfixture.h"

#include "linguist.h"

#include "support/stationfixture.h"

#include "accounts/taccviewfrm.h"
#include "console/aboutbox.h"
#include "mail/ui/gridmodel.h"
#include "mail/ui/tcommsfrm.h"
#include "mail/ui/tcomsetupfrm.h"
#include "mail/ui/tfrmemaildata.h"
#include "mail/ui/tlinkeditfrm.h"
#include "console/messageboxes.h"
#include "console/operatorsfrm.h"
#include "console/operatorsession.h"
#include "console/pendingpanel.h"
#include "console/tmainfrm.h"
#include "station/station.h"
#include "localization/langfile.h"
#include "localization/langresource.h"
#include "localization/localizer.h"
#include "localization/texts.h"
#include "localization/ui/localizerui.h"
#include "reports/datefield.h"
#include "reports/treportoptions.h"
#include "reports/thistoryfrm.h"
#include "store/tdmod.h"

#include <QAction>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPrintPreviewDialog>
#include <QMessageBox>
#include <QComboBox>
#include <QDialog>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

using console::TMainFrm;

// A window of the program's kind: its texts are stored under "SampleFrm".
class TSampleFrm : public QDialog
{
    Q_OBJECT
public:
    // Each widget's objectName matches a path stored under "SampleFrm", e.g. "lbName", or
    // "Panel1.lbName" for the label reached through the panel.
    TSampleFrm()
    {
        setWindowTitle(QStringLiteral("Sample"));
        auto *layout = new QVBoxLayout(this);
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Panel1"));
        layout->addWidget(panel);
        // The label is a child of the panel, so it is also reachable by the path "Panel1.lbName".
        lbName = new QLabel(QStringLiteral("Name:"), panel);
        lbName->setObjectName(QStringLiteral("lbName"));
        lbName->setToolTip(QStringLiteral("Customer name"));
        // Shows "Online" while the stored English text is "Offline", so no stored value matches
        // it.
        lbState = new QLabel(QStringLiteral("Online"), panel);
        lbState->setObjectName(QStringLiteral("lbState"));
        cbKind = new QComboBox(this);
        cbKind->setObjectName(QStringLiteral("cbKind"));
        cbKind->addItems({QStringLiteral("Zone"), QStringLiteral("Area")});
        grid = new QTableView(this);
        grid->setObjectName(QStringLiteral("DBGrid1"));
        // Two columns, headed "Date" and "Text"; only column 1 has a stored title.
        auto *model = new QStandardItemModel(0, 2, grid);
        model->setHorizontalHeaderLabels({QStringLiteral("Date"), QStringLiteral("Text")});
        grid->setModel(model);
        lstKind = new QListWidget(this);
        lstKind->setObjectName(QStringLiteral("lstKind"));
        lstKind->addItems({QStringLiteral("Zone"), QStringLiteral("Area")});
        auto *inner = new QVBoxLayout(panel);
        inner->addWidget(lbName);
        inner->addWidget(lbState);
        layout->addWidget(cbKind);
        layout->addWidget(grid);
        layout->addWidget(lstKind);
    }
    QLabel *lbName, *lbState;
    QComboBox *cbKind;
    QListWidget *lstKind;
    QTableView *grid;
};

class TstLocalizerUi : public QObject
{
    Q_OBJECT

private slots:
    void windowDefinitionsApplyByName();
    void switchTranslatesOpenWindowsAtOnce();
    void restartComesUpInTheChosenLanguage();
    void toolkitTextsFollowTheLanguage();
    void mainWindowFitsInHungarian();

private:
    // A localizer on the station's program folder with the sample translation.
    std::unique_ptr<loc::TLocalizer> localizer(StationFixture &s, QStringList *errors);
};

namespace {

// Returns the texts of the menu's items in order and appends to ticks whether each is checked, one
// entry per item.
QStringList menuItems(QMenu *menu, QList<bool> *ticks)
{
    QStringList items;
    for (QAction *a : menu->actions()) {
        items << a->text();
        ticks->append(a->isChecked());
    }
    return items;
}

// The Language menu item whose text equals name, or nullptr when there is none.
QAction *languageItem(TMainFrm &w, const QString &name)
{
    for (QAction *a : w.session().mnuSetupLanguage->actions())
        if (a->text() == name)
            return a;
    return nullptr;
}

// The horizontal header text of the given column, read from the view's model.
QString header(QTableView *view, int column)
{
    return view->model()->headerData(column, Qt::Horizontal).toString();
}

// A fixed moment, 7 March 2013 at 14:05:09, whose formatted forms are checked in both languages.
const QDateTime kMoment(QDate(2013, 3, 7), QTime(14, 5, 9));

} // namespace

void TstLocalizerUi::windowDefinitionsApplyByName()
{
    // The stored texts of the window, English and Hungarian.
    loc::TLocStorage store;
    // Column 0 holds English (9); the Hungarian column's index is kept in hu for valueRef and
    // generate.
    store.addColumn(9);
    const int hu = store.addColumn(1038);
    loc::TLocForm &form = store.addForm(QStringLiteral("SampleFrm"));
    // Each property gets the next id, starting at 1.
    quint32 id = 0;
    auto add = [&](loc::TLocPropertyOwner &owner, const QString &path, loc::TLocValueType type,
                   const QString &en, const QString &magyar, quint16 attributes = 0) {
        // Adds one property at path under owner and fills its English and Hungarian values, both
        // with the same attributes.
        loc::TLocProperty &p = store.addProperty(owner, path, ++id, type);
        p.valueRef(0) = {en, 1, attributes, {}, 9, true};
        p.valueRef(hu) = {magyar, 1, attributes, {}, 1038, true};
    };
    // Adds a component named by its path inside the form, e.g. "DBGrid1.Columns[1]".
    auto component = [&](const char *name) -> loc::TLocComponent & {
        return store.addComponent(form, QString::fromLatin1(name));
    };
    using T = loc::TLocValueType;
    add(form, QStringLiteral("Caption"), T::Text, QStringLiteral("Sample"), QStringLiteral("Minta"));
    add(component("lbName"), QStringLiteral("Caption"), T::Text, QStringLiteral("Name:"), QStringLiteral("Név:"));
    add(component("lbState"), QStringLiteral("Caption"), T::Text, QStringLiteral("Offline"), QStringLiteral("Nem elérhető"));
    add(component("Panel1.lbName"), QStringLiteral("Hint"), T::Text, QStringLiteral("Customer name"),
        QStringLiteral("Az ügyfél neve"));
    // A property the widget does not have and a component the window does not have: both are
    // skipped without an error.
    add(component("lbName"), QStringLiteral("NoSuchProperty"), T::Text, QStringLiteral("x"), QStringLiteral("y"));
    add(component("lbMissing"), QStringLiteral("Caption"), T::Text, QStringLiteral("x"), QStringLiteral("y"));
    add(component("cbKind"), QStringLiteral("Items.Strings"), T::Lines, QStringLiteral("Zone\r\nArea"),
        QStringLiteral("Zóna\r\nTerület"));
    add(component("DBGrid1.Columns[1]"), QStringLiteral("Title.Caption"), T::Text, QStringLiteral("Text"),
        QStringLiteral("Szöveg"));
    // Column 7 is beyond the grid's two columns, so this title is skipped.
    add(component("DBGrid1.Columns[7]"), QStringLiteral("Title.Caption"), T::Text, QStringLiteral("Gone"),
        QStringLiteral("Nincs"));
    add(component("lstKind.Items[1]"), QStringLiteral("Caption"), T::Text, QStringLiteral("Area"),
        QStringLiteral("Terület"));
    // Paths a crafted file may carry: a negative index is skipped as one
    // beyond the collection is.
    for (const char *crafted : {"lstKind.Items[-1]", "cbKind.Items[-1]", "DBGrid1.Columns[-1]", "Tabs[-2]"})
        add(component(crafted), QStringLiteral("Caption"), T::Text, QStringLiteral("Area"), QStringLiteral("x"));
    // Would disable the label, but ValueNotApplied keeps it from ever being applied.
    add(component("lbName"), QStringLiteral("Enabled"), T::Integer, QStringLiteral("1"), QStringLiteral("0"),
        loc::ValueNotApplied);

    // Builds the module for the Hungarian column from the store.
    const loc::TResModule module = loc::TResModule::generate(store, hu, false);
    TSampleFrm w;
    // A text is replaced only where the widget's current value equals one of the stored values for
    // that property, which is why lbState keeps "Online".
    loc::ui::translateWindow(&w, module, store);
    QCOMPARE(w.windowTitle(), QStringLiteral("Minta"));
    QCOMPARE(w.lbName->text(), QStringLiteral("Név:"));
    QCOMPARE(w.lbName->toolTip(), QStringLiteral("Az ügyfél neve")); // found through its panel
    QCOMPARE(w.lbState->text(), QStringLiteral("Online")); // set at run time: left alone
    QCOMPARE(w.cbKind->itemText(0), QStringLiteral("Zóna"));
    QCOMPARE(w.cbKind->itemText(1), QStringLiteral("Terület"));
    // Column 0 had no stored title, so it keeps "Date".
    QCOMPARE(header(w.grid, 0), QStringLiteral("Date"));
    QCOMPARE(header(w.grid, 1), QStringLiteral("Szöveg"));
    // Only item 1 was stored, so item 0 keeps "Zone".
    QCOMPARE(w.lstKind->item(0)->text(), QStringLiteral("Zone"));
    QCOMPARE(w.lstKind->item(1)->text(), QStringLiteral("Terület"));
    QVERIFY(w.lbName->isEnabled()); // marked never to be applied

    // And back: each text is recognised in the language it shows.
    loc::ui::translateWindow(&w, loc::TResModule::generate(store, 0, false), store);
    // The module for column 0 turns the Hungarian texts back into English.
    QCOMPARE(w.windowTitle(), QStringLiteral("Sample"));
    QCOMPARE(w.lbName->text(), QStringLiteral("Name:"));
    QCOMPARE(w.cbKind->itemText(1), QStringLiteral("Area"));
    QCOMPARE(header(w.grid, 1), QStringLiteral("Text"));
}

std::unique_ptr<loc::TLocalizer> TstLocalizerUi::localizer(StationFixture &s, QStringList *errors)
{
    // The sample Hungarian file goes into the station's program folder before the localizer
    // starts, so it is listed.
    langtest::writeFile(QDir(s.programFolder()).filePath(QStringLiteral("quorvel-monitor.HUN.lng")),
                        langtest::hungarianFile(langtest::sampleHungarian()));
    auto l = langtest::makeLocalizer(s.programFolder(), s.settingsPath());
    // Connects the localizer to the windows, so a switch also translates open windows.
    loc::ui::attach(*l);
    // errors is captured by pointer and must outlive the localizer; each test declares it before
    // calling this.
    l->reportError = [errors](const QString &m) { errors->append(m); };
    // Initialize's result is not checked here; the tests check the collected errors instead.
    l->Initialize();
    return l;
}

void TstLocalizerUi::switchTranslatesOpenWindowsAtOnce()
{
    StationFixture s;
    QStringList errors;
    auto l = localizer(s, &errors);
    TMainFrm &w = s.start();
    s.driver.cancel(); // the log-on offered at the first activation
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // At start nothing is chosen, so the stored choice is "EXE" and English is ticked.
    QCOMPARE(l->storedChoice(), QStringLiteral("EXE"));

    QList<bool> ticks;
    QCOMPARE(menuItems(w.session().mnuSetupLanguage, &ticks), (QStringList{QStringLiteral("English"), QStringLiteral("Hungarian")}));
    QCOMPARE(ticks, (QList<bool>{true, false}));

    // Stored data: a pending event as the processor wrote it.
    store::Table &pending = *s.dm().tbPending;
    // A row written straight into the pending table, as stored data that a switch must leave
    // alone.
    pending.insert();
    pending.field(QStringLiteral("AccNo")).setValue(QStringLiteral("1234"));
    pending.field(QStringLiteral("Priority")).setValue(1);
    pending.field(QStringLiteral("DateTime")).setValue(kMoment);
    pending.field(QStringLiteral("EventDesc")).setValue(QStringLiteral("Burglary - Zone 3 Notes"));
    pending.post();
    // Column 2 of the pending grid shows the event description.
    const QModelIndex row = w.pending().DBGrid1->model()->index(0, 2);
    const QString storedText = row.data().toString();
    QVERIFY(storedText.contains(QStringLiteral("Burglary")));

    // A dialog open beside the main window.
    reports::THistoryFrm history(s.dm());
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    auto *close = history.findChild<QPushButton *>(QStringLiteral("btnClose"));
    auto *filter = history.findChild<QWidget *>(QStringLiteral("cbFilterEvents"));
    auto *start = history.findChild<reports::DateField *>(QStringLiteral("dpStart"));
    QVERIFY(close && filter && start);
    QCOMPARE(close->text(), QStringLiteral("Close"));
    // The date field shows the date in the short format; English gives "3/7/2013" for 7 March
    // 2013.
    start->setDate(kMoment.date());
    // The text shown in the date field's line edit.
    const auto shownDate = [start] { return start->findChild<QLineEdit *>()->text(); };
    QCOMPARE(shownDate(), QStringLiteral("3/7/2013"));

    // Created before the menu item is triggered, so the switch it causes is counted.
    QSignalSpy switched(l.get(), &loc::TLocalizer::languageSwitched);
    QElapsedTimer took;
    took.start();
    // Triggering the item switches at once: the checks below run right after, without waiting for
    // events.
    languageItem(w, QStringLiteral("Hungarian"))->trigger();
    // The whole switch, including translating both open windows, must take under 5 seconds.
    QVERIFY2(took.elapsed() < 5000, "the switch finishes before the next event");
    QCOMPARE(errors, QStringList());
    QCOMPARE(switched.size(), 1);

    // The open main window: menus, tabs, buttons, status text and grid titles.
    QCOMPARE(w.session().mnuOperator->title(), QStringLiteral("Kezelő"));
    QCOMPARE(w.session().mnuSetup->title(), QStringLiteral("Beállítások"));
    QCOMPARE(w.session().mnuSetupLanguage->title(), QStringLiteral("Nyelv"));
    QCOMPARE(w.session().About1->text(), QStringLiteral("Névjegy"));
    QCOMPARE(w.pending().btnSilence->text(), QStringLiteral("Némítás"));
    QCOMPARE(w.pending().PgControl->tabText(1), QStringLiteral("Megjegyzések"));
    QCOMPARE(header(w.pending().DBGrid1, 0), QStringLiteral("Dátum és idő"));
    QCOMPARE(w.statusText(0), QStringLiteral("Állapot: figyelés..."));
    // The open dialog.
    QCOMPARE(close->text(), QStringLiteral("Bezárás"));
    QCOMPARE(filter->property("text").toString(), QStringLiteral("Csak ezek az eseménytípusok:"));
    // Stored texts stay as stored.
    QCOMPARE(row.data().toString(), storedText);
    // The module, the choice and the tick.
    QVERIFY(QFile::exists(QDir(s.programFolder()).filePath(QStringLiteral("quorvel-monitor.HUN"))));
    QCOMPARE(l->storedChoice(), QStringLiteral("HUN"));
    ticks.clear();
    menuItems(w.session().mnuSetupLanguage, &ticks);
    // After the switch the Hungarian item is ticked and the English one is not.
    QCOMPARE(ticks, (QList<bool>{false, true}));
    // Hungarian dates, year first, in the open viewer too, with its date kept.
    QCOMPARE(w.station().dateFormats().shortDate, QStringLiteral("yyyy/MM/dd"));
    // Hungarian short dates run year, month, day: "2013/03/07" for the same date.
    QCOMPARE(shownDate(), QStringLiteral("2013/03/07"));
    // The date field's value is unchanged; only how it is shown changed.
    QCOMPARE(start->date(), kMoment.date());
    QCOMPARE(station::DateFormats::format(kMoment, w.station().dateFormats().eventFormat),
             QStringLiteral("2013/03/07 - 14:05.09"));
    // The stamp format shows "2:05:09 pm" for 14:05:09.
    QCOMPARE(station::DateFormats::format(kMoment, w.station().dateFormats().stampFormat),
             QStringLiteral("2013/03/07 2:05:09 pm"));

    // A window opened after the switch.
    console::TAboutBox about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QCOMPARE(about.windowTitle(), QStringLiteral("Névjegy"));
    about.close();

    // The ticked item again: nothing happens.
    languageItem(w, QStringLiteral("Hungarian"))->trigger();
    // Choosing the language already in use from the menu neither notifies nor generates a module
    // again.
    QCOMPARE(switched.size(), 1);
    QCOMPARE(l->modulesGenerated(), 1);

    // And back to English.
    languageItem(w, QStringLiteral("English"))->trigger();
    // The switch back notifies once more, bringing the count to 2.
    QCOMPARE(switched.size(), 2);
    QCOMPARE(l->storedChoice(), QStringLiteral("EXE"));
    QCOMPARE(w.session().mnuOperator->title(), QStringLiteral("Operator"));
    QCOMPARE(w.pending().PgControl->tabText(1), QStringLiteral("Notes"));
    QCOMPARE(header(w.pending().DBGrid1, 0), QStringLiteral("Date & Time"));
    QCOMPARE(close->text(), QStringLiteral("Close"));
    QCOMPARE(shownDate(), QStringLiteral("3/7/2013"));
    // English event stamps read "7-Mar-13 - 14:05.09" for the same moment.
    QCOMPARE(station::DateFormats::format(kMoment, w.station().dateFormats().eventFormat),
             QStringLiteral("7-Mar-13 - 14:05.09"));
    ticks.clear();
    menuItems(w.session().mnuSetupLanguage, &ticks);
    QCOMPARE(ticks, (QList<bool>{true, false}));
    history.close();
    s.stop();
}

void TstLocalizerUi::restartComesUpInTheChosenLanguage()
{
    StationFixture s;
    QStringList errors;
    {
        // The first localizer switches to Hungarian and ends at the closing brace, leaving the
        // stored choice and the module behind.
        auto l = localizer(s, &errors);
        QVERIFY(l->SwitchLanguage(1038));
    }
    // The same errors list collects the messages of both localizers.
    auto l = localizer(s, &errors);
    // The module the first localizer wrote is in step with the language file, so none is made.
    QCOMPARE(l->modulesGenerated(), 0); // in step: used as it is
    // The main window is started after the localizer and comes up in Hungarian without a switch.
    TMainFrm &w = s.start();
    s.driver.cancel(); // the log-on offered at the first activation
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(errors, QStringList());
    QCOMPARE(w.session().mnuSetupLanguage->title(), QStringLiteral("Nyelv"));
    QCOMPARE(w.pending().PgControl->tabText(1), QStringLiteral("Megjegyzések"));
    QCOMPARE(header(w.pending().DBGrid1, 0), QStringLiteral("Dátum és idő"));
    QCOMPARE(station::DateFormats::format(kMoment, w.station().dateFormats().eventFormat),
             QStringLiteral("2013/03/07 - 14:05.09"));
    QList<bool> ticks;
    menuItems(w.session().mnuSetupLanguage, &ticks);
    QCOMPARE(ticks, (QList<bool>{false, true}));
    s.stop();
}

namespace {

// Declared ahead because toolkitTextsFollowTheLanguage uses it before its definition further down.
void screenshot(QWidget *w, const QString &name);

// The buttons of the next modal box or input dialog, which is then left
// with its last button (No, Cancel).
QStringList buttonsOfNextModal(const std::function<void()> &ask, const QString &shot = {})
{
    // Filled by the timer's handler while ask() is blocked in the modal box's own event loop.
    QStringList texts;
    QTimer answering;
    // Polls every 20 ms; it does nothing until an active modal widget with a button box appears,
    // then stops itself.
    QObject::connect(&answering, &QTimer::timeout, &answering, [&] {
        QWidget *box = QApplication::activeModalWidget();
        auto *buttons = box ? box->findChild<QDialogButtonBox *>() : nullptr;
        if (!buttons)
            return;
        answering.stop();
        // A screenshot is saved only when both a name and QUORVEL_SCREENSHOT_DIR are given.
        const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
        if (!shot.isEmpty() && !dir.isEmpty()) {
            QDir().mkpath(dir);
            box->grab().save(QDir(dir).filePath(shot + QStringLiteral(".png")));
        }
        QList<QAbstractButton *> list = buttons->buttons();
        // Sorted by QDialogButtonBox::StandardButton value, so the order does not depend on the
        // platform's layout: Yes (0x4000) before No (0x10000), Ok (0x400) before Cancel
        // (0x400000).
        std::sort(list.begin(), list.end(), [buttons](QAbstractButton *a, QAbstractButton *b) {
            return buttons->standardButton(a) < buttons->standardButton(b);
        });
        for (QAbstractButton *b : list)
            texts << b->text();
        // Rejecting closes the box as No or Cancel would, so ask() returns.
        static_cast<QDialog *>(box)->reject();
    });
    answering.start(20);
    // Blocks until the timer's handler above closes the box.
    ask();
    return texts;
}

} // namespace

void TstLocalizerUi::toolkitTextsFollowTheLanguage()
{
    // Questions, input boxes and standard buttons are the toolkit's: they
    // follow the language through its own translation (qtbase_hu.qm).
    StationFixture s;
    QStringList errors;
    auto l = localizer(s, &errors);
    TMainFrm &w = s.start();
    s.driver.cancel();
    // The program's own box helpers, parented to the main window.
    console::MessageBoxes boxes(&w);
    QString password;
    // Asks a yes/no question; its answer is ignored.
    const auto question = [&] { boxes.confirm(QStringLiteral("?")); };
    // Opens the password input box; password receives whatever it returns.
    const auto unlock = [&] { boxes.inputPassword(QStringLiteral("Unlock File"), QStringLiteral("?"), password); };
    // Before any switch the toolkit's English buttons show, with their "&" mnemonics.
    QCOMPARE(buttonsOfNextModal(question), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));

    // Switching to Hungarian switches the toolkit's own texts as well.
    QVERIFY(l->SwitchLanguage(1038));
    QCOMPARE(errors, QStringList());
    QCOMPARE(buttonsOfNextModal(question, QStringLiteral("hu-question")),
             (QStringList{QStringLiteral("&Igen"), QStringLiteral("&Nem")}));
    QCOMPARE(buttonsOfNextModal(unlock, QStringLiteral("hu-input-box")),
             (QStringList{QStringLiteral("OK"), QStringLiteral("Mégse")}));
    // The file dialog and the print preview, for a person to look at.
    if (!qEnvironmentVariableIsEmpty("QUORVEL_SCREENSHOT_DIR")) {
        // The folder the file dialog opens in.
        QString path = QDir::tempPath();
        buttonsOfNextModal([&] { boxes.openFileName(QStringLiteral("Import"), QStringLiteral("*.cvd"), QStringLiteral("cvd"), path); },
                           QStringLiteral("hu-file-dialog"));
        // Made only when screenshots are wanted, to be looked at rather than checked.
        QPrintPreviewDialog preview(&w);
        preview.resize(800, 600);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        screenshot(&preview, QStringLiteral("hu-print-preview"));
        preview.close();
    }
    // The operators' own save box: Yes, No and Cancel of the toolkit.
    console::TOperatorsFrm operators(*s.dm().tbOperators, &w);
    QCOMPARE(header(operators.findChild<QTableView *>(QStringLiteral("DBGrid1")), 0), QStringLiteral("User Name"));
    // A box made after the switch takes the toolkit's Hungarian button texts.
    QMessageBox save(QMessageBox::Question, {}, {}, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(save.button(QMessageBox::No)->text(), QStringLiteral("&Nem"));
    QCOMPARE(save.button(QMessageBox::Cancel)->text(), QStringLiteral("Mégse"));

    // Back in English, the toolkit's own texts return too.
    QVERIFY(l->SwitchLanguage(9));
    QCOMPARE(buttonsOfNextModal(question), (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    QCOMPARE(buttonsOfNextModal(unlock), (QStringList{QStringLiteral("OK"), QStringLiteral("Cancel")}));
}

namespace {

// The shipped Hungarian translation, compiled as the build compiles it.
QByteArray shippedHungarian()
{
    // The .ts source is found under QUORVEL_SOURCE_DIR; if it does not open, the result is empty,
    // which the caller checks.
    QFile ts(qEnvironmentVariable("QUORVEL_SOURCE_DIR") +
             QStringLiteral("/localization/translations/quorvel-monitor_hu.ts"));
    if (!ts.open(QIODevice::ReadOnly))
        return {};
    loc::TLocStorage store;
    // The built-in language list is read into the store first; compileTs takes that store together
    // with the .ts text.
    loc::TLangFile::readNative(loc::TLangResource::load(loc::builtin::langsResource(), 0), &store);
    // Only the compiled file's bytes are kept.
    return langtool::compileTs(store, ts.readAll()).file;
}

void screenshot(QWidget *w, const QString &name)
{
    // Nothing is saved unless QUORVEL_SCREENSHOT_DIR is set, so ordinary runs write no images.
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

void TstLocalizerUi::mainWindowFitsInHungarian()
{
    // Every caption of the real translation, on a screen of 800 x 600: the
    // window keeps to it, and after a switch back it is as small as before.
    StationFixture s;
    // The shipped translation rather than the sample, so every caption is the real Hungarian text.
    const QByteArray hu = shippedHungarian();
    QVERIFY(!hu.isEmpty());
    langtest::writeFile(QDir(s.programFolder()).filePath(QStringLiteral("quorvel-monitor.HUN.lng")), hu);
    auto l = langtest::makeLocalizer(s.programFolder(), s.settingsPath());
    loc::ui::attach(*l);
    QStringList errors;
    l->reportError = [&errors](const QString &m) { errors.append(m); };
    QVERIFY(l->Initialize());
    TMainFrm &w = s.start();
    s.driver.cancel();
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The English minimum size, compared again after switching back.
    const QSize english = w.minimumSize();
    // The window opens at 800 x 600.
    QCOMPARE(w.size(), QSize(800, 600));
    // Viewers open during the switch follow its date formats.
    mail::ui::TCommsFrm *comms = mail::ui::TCommsFrm::showViewer(s.dm(), w.station().dateFormats().stampFormat, &w);
    accounts::TAccViewFrm manager(s.dm(), &w);
    manager.show();
    QVERIFY(QTest::qWaitForWindowExposed(&manager));

    QVERIFY(l->SwitchLanguage(1038));
    QCOMPARE(errors, QStringList());
    // Lets queued layout work run before sizes are read.
    QTest::qWait(50);
    // On failure the message gives the minimum width and height that were found.
    QVERIFY2(w.minimumWidth() <= 800 && w.minimumHeight() <= 600,
             qPrintable(QStringLiteral("%1 x %2").arg(w.minimumWidth()).arg(w.minimumHeight())));
    QCOMPARE(w.size(), QSize(800, 600));
    screenshot(&w, QStringLiteral("hu-main-window"));
    QCOMPARE(comms->model()->dateTimeFormat(), w.station().dateFormats().stampFormat);
    QVERIFY(comms->model()->dateTimeFormat().startsWith(QLatin1String("yyyy/MM/dd")));
    QCOMPARE(manager.dtDate->displayFormat(), QStringLiteral("yyyy/MM/dd"));
    // Every tab of the account manager in sight, the last one too.
    const QTabBar *tabs = manager.PageControl1->tabBar();
    // The last tab's right edge must lie within the tab bar, so no tab is pushed out of sight.
    QVERIFY(tabs->tabRect(tabs->count() - 1).right() <= tabs->width());
    for (int tab = 0; tab < manager.PageControl1->count(); ++tab) {
        manager.PageControl1->setCurrentIndex(tab);
        screenshot(&manager, QStringLiteral("hu-account-manager-%1").arg(tab));
    }
    manager.close();
    // The report options' rows hold the accents of capitals ("Ügyféladatok").
    reports::TfrmReportOptions options(&w);
    options.show();
    QVERIFY(QTest::qWaitForWindowExposed(&options));
    QListWidget *rows = options.clbOptions;
    for (int i = 0; i < rows->count(); ++i) {
        const QRect r = rows->visualItemRect(rows->item(i));
        // Each row must be at least 6 pixels taller than the font's line height, so accents over
        // capitals are not clipped, and must lie wholly inside the viewport.
        QVERIFY2(r.height() >= rows->fontMetrics().height() + 6 && rows->viewport()->rect().contains(r),
                 qPrintable(rows->item(i)->text()));
    }
    screenshot(&options, QStringLiteral("hu-report-options"));
    options.close();

    // The receiver links: the setup with its list, the editor of one link,
    // and the status bar of a station with several.
    const QList<pipeline::LinkSettings> links{
        pipeline::toSettings(pipeline::SerialLine{QStringLiteral("/dev/ttyUSB0")}),
        pipeline::toSettings(pipeline::ClientAddress{QStringLiteral("127.0.0.1"), 1})};
    // The setup is built with the station's communication settings; its list of links is set
    // afterwards.
    mail::ui::TComSetupFrm setup(w.station().commSettings(), false, {}, &w);
    setup.setLinks(links);
    setup.show();
    QVERIFY(QTest::qWaitForWindowExposed(&setup));
    // The setup window must stay within 790 x 560.
    QVERIFY(setup.width() <= 790 && setup.height() <= 560);
    screenshot(&setup, QStringLiteral("hu-communication-setup"));
    setup.close();
    mail::ui::TLinkEditFrm editor(links[1], &w);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    // The editor opens on links[1], a client address, and shows kind index 1.
    QCOMPARE(editor.cbKind->currentIndex(), 1);
    screenshot(&editor, QStringLiteral("hu-receiver-link"));
    editor.close();
    const QString port = w.station().settings().Port;
    // Applying the links updates the status bar; QTRY_VERIFY below polls until the expected text
    // appears.
    w.station().applyLinks(port, links);
    QTRY_VERIFY(w.statusText(3).contains(QStringLiteral("/ 3")));
    screenshot(&w, QStringLiteral("hu-main-window-links"));
    // Removes the links again, leaving the station as it was.
    w.station().applyLinks(port, {});

    // The history viewer's last column shows its whole title, in either language.
    reports::THistoryFrm history(s.dm(), &w);
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    auto *grid = history.findChild<QTableView *>(QStringLiteral("DBGrid1"));
    QVERIFY(grid);
    // True when the last column is at least 8 pixels wider than its title's text and ends within
    // the viewport.
    const auto lastTitleWhole = [grid] {
        const int last = grid->model()->columnCount() - 1;
        const QString title = grid->model()->headerData(last, Qt::Horizontal).toString();
        return grid->columnWidth(last) >= grid->horizontalHeader()->fontMetrics().horizontalAdvance(title) + 8 &&
               grid->columnViewportPosition(last) + grid->columnWidth(last) <= grid->viewport()->width();
    };
    QCOMPARE(grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Megjegyzések"));
    QVERIFY(lastTitleWhole());
    screenshot(&history, QStringLiteral("hu-history-viewer"));

    // The e-mail history, with a row that a console is sending.
    store::Table &outbox = *s.dm().tbOutbox;
    outbox.insert();
    // A row for the e-mail history whose status shows as "Küldés alatt".
    outbox.field(QStringLiteral("MsgDateTime")).setValue(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
    outbox.field(QStringLiteral("Subject")).setValue(QStringLiteral("Acc No 0001 - Pékség"));
    outbox.field(QStringLiteral("Message")).setValue(QStringLiteral("Betörés"));
    outbox.field(QStringLiteral("Recipients")).setValue(QStringLiteral("kh@pekseg.example"));
    outbox.field(QStringLiteral("Status")).setValue(3);
    outbox.post();
    mail::ui::TfrmEmailData emails(s.dm(), w.station().dateFormats().stampFormat, nullptr, &w);
    emails.show();
    QVERIFY(QTest::qWaitForWindowExposed(&emails));
    QCOMPARE(emails.size(), QSize(800, 600));
    // Column 4 shows the status text.
    const QModelIndex sending = emails.DBGrid1->model()->index(0, 4);
    QCOMPARE(sending.data().toString(), QStringLiteral("Küldés alatt"));
    // The status column must be wide enough for the whole Hungarian text.
    QVERIFY(emails.DBGrid1->columnWidth(4) >=
            emails.DBGrid1->fontMetrics().horizontalAdvance(sending.data().toString()));
    screenshot(&emails, QStringLiteral("hu-email-history"));
    emails.close();

    // Switching back to English restores the English titles and minimum size.
    QVERIFY(l->SwitchLanguage(9));
    QTest::qWait(50);
    // The minimum size returns exactly to the English one, so no Hungarian width lingers.
    QCOMPARE(w.minimumSize(), english);
    QCOMPARE(w.size(), QSize(800, 600));
    QCOMPARE(grid->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Comments"));
    QVERIFY(lastTitleWhole());
}

QTEST_MAIN(TstLocalizerUi)
#include "tst_localizerui.moc"
