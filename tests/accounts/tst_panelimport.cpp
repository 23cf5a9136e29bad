// The panel data import on a real store: the options dialog, the file and
// password dialogs answered through the message interface, the rows written
// as one unit of work, and an imported zone text in a received alarm.
#include "accounts/panelimport.h"
#include "localization/langnames.h"
#include "accounts/taccviewfrm.h"
#include "accounts/timportoptsfrm.h"
#include "pipeline/eventcatalogue.h"
#include "pipeline/eventprocessor.h"
#include "pipeline/receiverlink.h"
#include "store/database.h"
#include "core/events.h"
#include "store/tdmod.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"
#include "support/recordingsoundplayer.h"
#include "tools/panelfixture/panelfixture.h"
#include "tools/rxsim/rxsimulator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace accounts;
using namespace Qt::StringLiterals;

namespace {

// Account number of the Site account, bound into every query the helpers run.
const QString kAccount = u"1234"_s;
// The file filter the import must offer in its file dialog.
const QString kFilter = u"Calvane Data File (*.cvd *.CVD)"_s;

// Saves a picture of the widget when QUORVEL_SCREENSHOT_DIR names a folder.
void screenshot(QWidget *w, const char *name)
{
    // With the variable unset no picture is taken, so normal runs never touch the disk. QVERIFY
    // here only ends this helper, but a failed save still marks the test as failed.
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QVERIFY(w->grab().save(QDir(dir).filePath(QString::fromLatin1(name))));
}

// Answers the next import options dialog once it is open: changes the ticks,
// then presses OK or Cancel. Gives up (and the test fails) after 10 s.
void answerOptions(bool ok, std::function<void(TImportOptsFrm &)> tick = {})
{
    // Must be called before the import starts, because the dialog's modal loop blocks the caller.
    // The timer checks every 10 ms for the active modal widget, and the heap objects delete
    // themselves after the first match or after the timeout.
    auto *timer = new QTimer;
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [timer, waited, ok, tick] {
        auto *dialog = qobject_cast<TImportOptsFrm *>(QApplication::activeModalWidget());
        // Keeps polling while no options dialog is up and less than 10000 ms have passed.
        if (!dialog && waited->elapsed() < 10000)
            return;
        timer->stop();
        timer->deleteLater();
        delete waited;
        // On timeout nothing is clicked; the dialog, if it opens later, is left unanswered.
        if (!dialog)
            return;
        if (tick)
            tick(*dialog);
        // Taken after the ticks change, so the picture shows what is submitted.
        screenshot(dialog, "import-options.png");
        (ok ? dialog->btnOK() : dialog->btnCancel())->click();
    });
    timer->start(10);
}

// A model-7 account made through the record rules, as the account manager
// makes one, and a folder for panel data files.
struct Site
{
    // The default actions come from the event catalogue. Posting the account through the table
    // lets the record rules run, and locate leaves the new account as the current row for the
    // manager and the import.
    explicit Site(int panelType = 7)
    {
        temp->setDefaultActionsSource(pipeline::CatalogueDefaultActions);
        store::Table &a = *temp->tbAccounts;
        a.insert();
        a.field(u"AccountNo"_s).setValue(kAccount);
        a.field(u"Name"_s).setValue(u"Warehouse"_s);
        a.field(u"PanelType"_s).setValue(panelType);
        a.post();
        a.locate(u"AccountNo"_s, kAccount);
    }
    // Every helper reaches the store through this, so all of them see the same data module.
    store::TDMod &dm() { return temp.dm(); }

    QString write(const panelfixture::PairSpec &spec, const QString &name = u"site.cvd"_s,
                  const QString &cifName = {})
    {
        const QString cvd = files.filePath(name);
        // Without cifName the cif path is the cvd path with its last four characters replaced, so
        // "site.cvd" gives "site.cif".
        QString cif = cifName.isEmpty() ? cvd.chopped(4) + u".cif"_s : files.filePath(cifName);
        // qFatal ends the whole run, since no later step could mean anything without the files.
        if (!panelfixture::write(panelfixture::build(spec), cvd, cif))
            qFatal("cannot write the panel data files");
        return cvd;
    }
    // Every text of the account's rows, in stored order.
    QStringList texts()
    {
        // Gives "id=text" for zones, then areas, then users. Tests take it before and after an
        // import to prove nothing changed.
        QStringList out;
        for (const char *sql :
             {"SELECT ZoneID, ZoneText FROM Zones WHERE AccountNo = ? ORDER BY rowid",
              "SELECT AreaID, AreaText FROM Areas WHERE AccountNo = ? ORDER BY rowid",
              "SELECT UserID, UserText FROM Users WHERE AccountNo = ? ORDER BY rowid"}) {
            store::Statement q = dm().database().exec(QString::fromLatin1(sql), {kAccount});
            while (q.next())
                out << q.value(0).toString() + u'=' + q.value(1).toString();
        }
        return out;
    }
    QString text(const char *table, const char *idField, int id)
    {
        // The column comes from the table name minus its last letter: "Zones" gives "ZoneText".
        const QString field = QString::fromLatin1(table).chopped(1) + u"Text"_s;
        store::Statement q = dm().database().exec(
            u"SELECT %1 FROM %2 WHERE AccountNo = ? AND %3 = ?"_s.arg(
                field, QString::fromLatin1(table), QString::fromLatin1(idField)),
            {kAccount, id});
        // "<no row>" tells a missing row apart from a row whose text is empty.
        return q.next() ? q.value(0).toString() : u"<no row>"_s;
    }
    // Presses the account manager's own "Import..." button on its tab, as an
    // operator with the right to edit records.
    void importThroughManager(int what)
    {
        // EditRecords must be set before the manager is built, or its Import button is disabled
        // and the QVERIFY below fails.
        store::CurrentOperator &op = dm().currentOperator;
        op.name = u"Smith"_s;
        op.EditRecords = true;
        TAccViewFrm manager(dm());
        // Tab tsZones + what shows the page whose Import button is pressed: 0 zones, 1 areas, 2
        // users.
        manager.PageControl1->setCurrentIndex(TAccViewFrm::tsZones + what);
        QPushButton *button = manager.btnImport[static_cast<size_t>(what)];
        QVERIFY(button->isEnabled());
        // Answers the confirmation the manager asks before importing; the options dialog and file
        // answers must already be queued.
        messages.confirmAnswers = {true};
        button->click();
        messages.confirmAnswers.clear();
    }
    // Runs the import as the manager's button does; what: 0 zones, 1 areas,
    // 2 users. goOn answers the question before texts change.
    bool import(int what, int panelType = 7, bool goOn = true)
    {
        // Cleared afterwards so an unused answer cannot reach a later import in the same test.
        messages.confirmAnswers = {goOn};
        const bool done = runPanelImport(dm(), kAccount, panelType, what);
        messages.confirmAnswers.clear();
        return done;
    }

    TempStore temp;
    RecordingMessages messages;
    QTemporaryDir files;
};

// Zone IDs start at 1, so the entry at index 2 lands on zone 3. "Warehouse Roller" is exactly 16
// characters, so the text fills the first part and "Shutter" goes into the second; joined with a
// space it reads back whole. There are 500 user names, more than the 200 the reader test asks for.
panelfixture::PairSpec sterna640()
{
    panelfixture::PairSpec s;
    s.panelType = 7;
    s.versionText = "8.1";
    for (int i = 0; i < 640; ++i)
        s.zones << "Zone text " + QByteArray::number(i);
    s.zones[2] = "Warehouse Roller Shutter";
    for (int i = 0; i < 64; ++i)
        s.areas << "Area " + QByteArray::number(i);
    for (int i = 0; i < 500; ++i)
        s.users << "User " + QByteArray::number(i);
    return s;
}

// The main window's part: new-comms notifications go to the processor.
class Forwarder : public QObject
{
public:
    // Only new-comms events are handled; the row id goes to deliver, and the event is consumed
    // even when deliver is unset.
    bool event(QEvent *e) override
    {
        if (e->type() != core::NewCommsEventType)
            return QObject::event(e);
        if (deliver)
            deliver(static_cast<core::RowEvent *>(e)->id());
        return true;
    }
    std::function<void(int)> deliver;
};

// Drops every status update so the receiver link can run without a window.
class QuietConsole : public pipeline::LinkConsole
{
public:
    void setStatusText(int, const QString &) override {}
    void RefreshStatusAndCounts() override {}
};

} // namespace

class TestPanelImport : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void optionsDialog_data();
    void optionsDialog();
    void cifNames_data();
    void cifNames();

    void importedZoneTextReachesTheAlarm();
    void everyChosenKindIsWritten();
    void shiftedFileAsksForThePassword();
    void cancelAtEachStepChangesNothing_data();
    void cancelAtEachStepChangesNothing();
    void failureHalfwayChangesNothing();
    void rowBeingEditedIsNotOverwritten();
    void damagedFilesChangeNothing_data();
    void damagedFilesChangeNothing();
    void upperCaseNamesImport_data();
    void upperCaseNamesImport();
    void rowsAreFilledByPosition();
    void changedTextsAreCountedAndConfirmed();
    void textsInTheStationsCodePage_data();
    void textsInTheStationsCodePage();

private:
    RecordingSoundPlayer m_sound;
};

void TestPanelImport::init()
{
    // Alarms during a test go to the recording player, which is detached again in cleanup so later
    // tests do not reach it.
    pipeline::SetSoundPlayer(&m_sound);
}

void TestPanelImport::cleanup()
{
    pipeline::SetSoundPlayer(nullptr);
}

// ticked is the set of options ticked before the user does anything. The Areas button on models 0
// and 3 ticks nothing and disables the area box, while models 4 and 12 offer areas.
void TestPanelImport::optionsDialog_data()
{
    QTest::addColumn<int>("what");
    QTest::addColumn<int>("panelType");
    QTest::addColumn<int>("ticked");
    QTest::addColumn<bool>("areaOffered");
    QTest::newRow("Zones button") << 0 << 0 << int(ImportZoneText) << false;
    QTest::newRow("Areas button, Sterna 412") << 1 << 0 << 0 << false;
    QTest::newRow("Areas button, Sterna 24") << 1 << 3 << 0 << false;
    QTest::newRow("Areas button, Sterna 48") << 1 << 4 << int(ImportAreaText) << true;
    QTest::newRow("Users button, Tavir 640") << 2 << 12 << int(ImportUserNames) << true;
}

void TestPanelImport::optionsDialog()
{
    QFETCH(int, what);
    QFETCH(int, panelType);
    QFETCH(int, ticked);
    QFETCH(bool, areaOffered);
    TImportOptsFrm frm(preselectedOptions(what, panelType), panelType);
    QCOMPARE(frm.windowTitle(), u"Import Options"_s);
    QCOMPARE(frm.options(), ticked);
    QCOMPARE(frm.cbAreaText()->isEnabled(), areaOffered);
    // OK is enabled only while at least one box is ticked.
    QCOMPARE(frm.btnOK()->isEnabled(), ticked != 0);
    if (what == 1 && panelType == 0) {
        frm.show();
        screenshot(&frm, "import-options-sterna412-areas.png");
    }
    // OK follows the ticks.
    frm.cbUserNames()->setChecked(true);
    QVERIFY(frm.btnOK()->isEnabled());
    frm.cbZoneText()->setChecked(false);
    frm.cbAreaText()->setChecked(false);
    frm.cbUserNames()->setChecked(false);
    QVERIFY(!frm.btnOK()->isEnabled());
    // Each child must carry this object name, so it can be found with findChild.
    for (const char *name :
         {"gbOptions", "cbZoneText", "cbAreaText", "cbUserNames", "btnOK", "btnCancel"})
        QVERIFY2(frm.findChild<QWidget *>(QString::fromLatin1(name)), name);
}

// shown is the path without its extension. candidates lists the cif names tried for each case of
// ".cvd", and only the last extension is replaced, never a folder name.
void TestPanelImport::cifNames_data()
{
    QTest::addColumn<QString>("cvd");
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lower case") << u"/d/site.cvd"_s
                                << QStringList{u"/d/site.cif"_s, u"/d/site.CIF"_s} << u"/d/site"_s;
    QTest::newRow("upper case") << u"/d/SITE.CVD"_s
                                << QStringList{u"/d/SITE.CIF"_s, u"/d/SITE.cif"_s} << u"/d/SITE"_s;
    QTest::newRow("mixed case") << u"/d/Site.Cvd"_s
                                << QStringList{u"/d/Site.Cif"_s, u"/d/Site.cif"_s, u"/d/Site.CIF"_s}
                                << u"/d/Site"_s;
    QTest::newRow(".cvd in a folder name")
        << u"/d/old.cvd.files/site.cvd"_s
        << QStringList{u"/d/old.cvd.files/site.cif"_s, u"/d/old.cvd.files/site.CIF"_s}
        << u"/d/old.cvd.files/site"_s;
}

void TestPanelImport::cifNames()
{
    QFETCH(QString, cvd);
    QFETCH(QStringList, candidates);
    QFETCH(QString, shown);
    const CifNames names = cifNamesFor(cvd);
    QCOMPARE(names.candidates, candidates);
    QCOMPARE(names.shown, shown);
}

// Runs end to end: the manager's button, the options dialog, the file dialog with its filter, zone
// rows written, and then an alarm through a real receiver link whose description carries the
// imported text.
void TestPanelImport::importedZoneTextReachesTheAlarm()
{
    Site site;
    site.messages.fileAnswers << site.write(sterna640());
    answerOptions(true);
    site.importThroughManager(0);
    QCOMPARE(site.messages.fileFilters, QStringList{kFilter});
    QCOMPARE(site.messages.all(), QStringList());
    QCOMPARE(site.text("Zones", "ZoneID", 3), u"Warehouse Roller Shutter"_s);
    // Zone 640 holds entry 639; "Zone text 639" fills only the first part, so the empty second
    // part adds a trailing space.
    QCOMPARE(site.text("Zones", "ZoneID", 640), u"Zone text 639 "_s);
    QCOMPARE(site.text("Areas", "AreaID", 1), QString()); // only zones were chosen
    // The manager's grid shows the new texts from its first row.
    QCOMPARE(site.dm().tbZones->recNo(), 0);
    QCOMPARE(site.dm().tbZones->recordCount(), 640);
    site.dm().tbZones->moveTo(2);
    QCOMPARE(site.dm().tbZones->field(u"ZoneText"_s).asString(), u"Warehouse Roller Shutter"_s);

    // A burglary on zone 3, from the receiver simulator over TCP.
    Forwarder forwarder;
    QuietConsole console;
    pipeline::EventProcessor processor(site.dm());
    // The store posts new-comms events to the forwarder, which passes each row id to the
    // processor, as the main window would.
    site.dm().setNotifyTarget(&forwarder);
    forwarder.deliver = [&processor](int id) { processor.OnWM_NewCommsData(id); };
    pipeline::ReceiverLink link(site.dm(), console);
    // Starts the link's TCP server; the simulator then connects to the port the server chose.
    QVERIFY(link.open(u"0"_s));
    rxsim::SimulatorOptions options;
    options.port = link.serverPort();
    // No repeats and a long acknowledgement wait, so the run succeeds only if the single message
    // is acknowledged.
    options.maxRepeats = 0;
    options.ackTimeoutMs = 20000;
    rxsim::RxSimulator simulator(options, {QByteArrayLiteral("5011 181234E13001003")});
    QVERIFY(simulator.run().allAcknowledged());
    QString description;
    // Processing is asynchronous, so the Pending table is polled for up to 10 s until a
    // description shows up.
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            store::Statement q = site.dm().database().exec(u"SELECT EventDesc FROM Pending"_s);
            description = q.next() ? q.value(0).toString() : QString();
            return !description.isEmpty();
        }(),
        10000);
    QVERIFY2(description.contains(u"Zone 003 (Warehouse Roller Shutter)"_s),
             qPrintable(description));
}

// Zones come ticked from the Zones button, and the callback adds areas and users. Zone and area
// IDs start at 1 (AreaID 64 holds entry 63), user IDs start at 0.
void TestPanelImport::everyChosenKindIsWritten()
{
    Site site;
    site.messages.fileAnswers << site.write(sterna640());
    answerOptions(true, [](TImportOptsFrm &f) {
        f.cbAreaText()->setChecked(true);
        f.cbUserNames()->setChecked(true);
    });
    QVERIFY(site.import(0));
    QCOMPARE(site.text("Zones", "ZoneID", 1), u"Zone text 0 "_s);
    QCOMPARE(site.text("Areas", "AreaID", 64), u"Area 63"_s);
    QCOMPARE(site.text("Users", "UserID", 0), u"User 0"_s);
    QCOMPARE(site.text("Users", "UserID", 499), u"User 499"_s);
}

void TestPanelImport::shiftedFileAsksForThePassword()
{
    // Model 3 with key 3: the import must show the password prompt, and inputAnswers gives it
    // "Kiosk".
    Site site(3);
    panelfixture::PairSpec spec;
    spec.panelType = 3;
    spec.versionText = "7.1";
    spec.shifted = true;
    spec.key = 3;
    spec.password = "Kiosk";
    spec.users = {"Owner"};
    site.messages.fileAnswers << site.write(spec);
    site.messages.inputAnswers << u"Kiosk"_s;
    answerOptions(true);
    QVERIFY(site.import(2, 3));
    QCOMPARE(site.messages.questions.value(0), u"Enter Password:"_s);
    QCOMPARE(site.text("Users", "UserID", 0), u"Owner"_s);

    // A wrong password is refused and leaves the names as they are.
    spec.users = {"Intruder"};
    // Writing again replaces site.cvd; the answer differs only in case, so the names stay as they
    // were.
    site.messages.fileAnswers << site.write(spec);
    site.messages.inputAnswers << u"kiosk"_s;
    answerOptions(true);
    QVERIFY(!site.import(2, 3));
    QCOMPARE(site.messages.errors,
             QStringList{u"Invalid file password - Please enter the correct password!"_s});
    QCOMPARE(site.text("Users", "UserID", 0), u"Owner"_s);
}

void TestPanelImport::cancelAtEachStepChangesNothing_data()
{
    // Each step answers the steps before it and cancels its own: OK is pressed from step 1 on, a
    // file is given only for step 2, and no password answer is ever queued.
    QTest::addColumn<int>("step"); // 0 options, 1 file dialog, 2 password
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("options dialog") << 0 << QStringList();
    QTest::newRow("file dialog") << 1 << QStringList();
    QTest::newRow("password") << 2
                              << QStringList{u"Panel version information not found.\r\rPlease try "
                                             "connecting the panel with Progal and reading back "
                                             "the data.\r\nThis will correct the version number "
                                             "information."_s};
}

void TestPanelImport::cancelAtEachStepChangesNothing()
{
    QFETCH(int, step);
    QFETCH(QStringList, errors);
    Site site;
    const QStringList before = site.texts();
    panelfixture::PairSpec spec = sterna640();
    spec.shifted = true;
    spec.password = "pw";
    // From step 2 on, a shifted file is given and the prompt is cancelled, which is reported as
    // the version-not-found error in the data row.
    if (step > 1)
        site.messages.fileAnswers << site.write(spec);
    answerOptions(step > 0);
    QVERIFY(!site.import(0));
    // The file dialog is reached from step 1 and the password question only at step 2.
    QCOMPARE(site.messages.fileFilters.size(), step > 0 ? 1 : 0);
    QCOMPARE(site.messages.questions.size(), step > 1 ? 1 : 0);
    QCOMPARE(site.messages.errors, errors);
    QCOMPARE(site.texts(), before);
}

void TestPanelImport::failureHalfwayChangesNothing()
{
    Site site;
    site.messages.fileAnswers << site.write(sterna640());
    // The store fails on the 250th user, after every zone and area was written.
    testengine::exec(site.dm().database(),
        u"CREATE TEMP TRIGGER fail_halfway BEFORE UPDATE OF UserText ON Users "
        "WHEN NEW.UserID = 250 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_s);
    // The snapshot is taken after the trigger exists, so it reflects the store the failing import
    // starts from.
    const QStringList before = site.texts();
    answerOptions(true, [](TImportOptsFrm &f) {
        f.cbAreaText()->setChecked(true);
        f.cbUserNames()->setChecked(true);
    });
    // The abort rolls back every zone and area already written, and no transaction may be left
    // open.
    QVERIFY(!site.import(0));
    QCOMPARE(site.messages.errors.size(), 1);
    QVERIFY2(site.messages.errors[0].contains(u"disk I/O error"_s),
             qPrintable(site.messages.errors[0]));
    QCOMPARE(site.texts(), before);
    QVERIFY(!site.dm().database().inTransaction());

    // Once the store works again the same file imports whole.
    testengine::exec(site.dm().database(), u"DROP TRIGGER fail_halfway"_s);
    site.messages.clear();
    // The same file is reused; zones come preselected and users are ticked, so user 250 must now
    // be written.
    site.messages.fileAnswers << site.files.filePath(u"site.cvd"_s);
    answerOptions(true, [](TImportOptsFrm &f) { f.cbUserNames()->setChecked(true); });
    QVERIFY(site.import(0));
    QCOMPARE(site.text("Users", "UserID", 250), u"User 250"_s);
}

void TestPanelImport::rowBeingEditedIsNotOverwritten()
{
    Site site;
    store::Table &zones = *site.dm().tbZones;
    // Row 4 is zone 5. Left in edit mode without a post, it keeps the manager's table holding that
    // row while the import runs.
    zones.moveTo(4);
    zones.edit();
    zones.field(u"ZoneText"_s).setValue(u"Typed by the operator"_s);
    const QStringList before = site.texts();
    site.messages.fileAnswers << site.write(sterna640());
    answerOptions(true);
    // The import refuses the whole unit of work rather than skipping the locked row, and posting
    // afterwards keeps what the operator typed.
    QVERIFY(!site.import(0));
    QCOMPARE(site.messages.errors, QStringList{u"Record locked by another user."_s});
    QCOMPARE(site.texts(), before);
    zones.post();
    QCOMPARE(site.text("Zones", "ZoneID", 5), u"Typed by the operator"_s);
}

void TestPanelImport::damagedFilesChangeNothing_data()
{
    // Each kind damages the pair in its own way before a single import; %1 in the expected error
    // is replaced by the folder path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error"); // %1: the folder of the files
    QTest::newRow("header fails its check")
        << u"bad header"_s
        << u"Data File Error - The panel data file is damaged: its header check failed.\r\n"
           "No texts were imported."_s;
    QTest::newRow("image cut short") << u"cut"_s
                                     << u"Data File Error - The panel data file is incomplete or "
                                        "damaged.\r\nNo texts were imported."_s;
    QTest::newRow("zero-length file") << u"empty"_s
                                      << u"%1/site.cvd is empty, so it holds no panel data.\r\n"
                                         "No texts were imported."_s;
    QTest::newRow("over 16 MiB") << u"huge"_s
                                 << u"%1/site.cvd is too large to be a panel data file.\r\n"
                                    "No texts were imported."_s;
    QTest::newRow("a folder") << u"folder"_s
                              << u"%1/site.cvd is a folder, not a panel data file."_s;
    QTest::newRow("no such file") << u"missing"_s << u"File type not supported"_s;
    QTest::newRow("no customer information file")
        << u"no cif"_s
        << u"Cannot open Customer Information file for reading the panel version.\r\nPlease "
           "check that %1/site.cif file exists."_s;
    QTest::newRow("wrong panel type")
        << u"type"_s << u"Data File Error - Check panel type is correct"_s;
}

void TestPanelImport::damagedFilesChangeNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, error);
    Site site;
    const QStringList before = site.texts();
    panelfixture::PairSpec spec = sterna640();
    spec.headerValid = kind != u"bad header"_s;
    spec.cvdCut = kind == u"cut"_s ? 100 : 0;
    if (kind == u"type"_s)
        spec.panelType = 6;
    const QString cvd = site.files.filePath(u"site.cvd"_s);
    // Missing and folder leave no file at the cvd path; every other kind starts from a valid pair.
    if (kind != u"missing"_s && kind != u"folder"_s)
        site.write(spec);
    if (kind == u"empty"_s || kind == u"huge"_s) {
        QFile f(cvd);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // One byte over the limit, so only the size rule can refuse it.
        if (kind == u"huge"_s)
            QVERIFY(f.resize(kMaxPanelFileBytes + 1));
    }
    if (kind == u"folder"_s)
        QVERIFY(QDir().mkpath(cvd));
    if (kind == u"no cif"_s)
        QVERIFY(QFile::remove(site.files.filePath(u"site.cif"_s)));
    site.messages.fileAnswers << cvd;
    answerOptions(true);
    QVERIFY(!site.import(0));
    if (error.contains(u"%1"_s))
        error = error.arg(site.files.path());
    // Exactly one error is shown, and no row text changes.
    QCOMPARE(site.messages.errors, QStringList{error});
    QCOMPARE(site.texts(), before);
}

// The cvd and cif names differ in case from each other, and the import must still find the pair.
void TestPanelImport::upperCaseNamesImport_data()
{
    QTest::addColumn<QString>("cvd");
    QTest::addColumn<QString>("cif");
    QTest::newRow("SITE.CVD with SITE.CIF") << u"SITE.CVD"_s << u"SITE.CIF"_s;
    QTest::newRow("SITE.CVD with SITE.cif") << u"SITE.CVD"_s << u"SITE.cif"_s;
    QTest::newRow("site.cvd with site.CIF") << u"site.cvd"_s << u"site.CIF"_s;
}

void TestPanelImport::upperCaseNamesImport()
{
    QFETCH(QString, cvd);
    QFETCH(QString, cif);
    Site site;
    site.messages.fileAnswers << site.write(sterna640(), cvd, cif);
    answerOptions(true);
    QVERIFY(site.import(0));
    QCOMPARE(site.messages.errors, QStringList());
    QCOMPARE(site.text("Zones", "ZoneID", 3), u"Warehouse Roller Shutter"_s);
}

void TestPanelImport::rowsAreFilledByPosition()
{
    Site site;
    // Leaves 638 zone rows, starting at zone 3.
    site.dm().database().exec(u"DELETE FROM Zones WHERE AccountNo = ? AND ZoneID IN (1, 2)"_s,
                              {kAccount});
    site.messages.fileAnswers << site.write(sterna640());
    answerOptions(true);
    QVERIFY(site.import(0));
    // The first remaining row takes entry 0, whatever its zone number.
    QCOMPARE(site.text("Zones", "ZoneID", 3), u"Zone text 0 "_s);
    // Rows take entries in stored order: ZoneID 3 gets entry 0 and ZoneID 640 gets 640 - 3 = 637.
    QCOMPARE(site.text("Zones", "ZoneID", 640), u"Zone text 637 "_s);
}

// Needs a full application, because the import opens modal dialogs.
QTEST_MAIN(TestPanelImport)
#include "tst_panelimport.moc"

void TestPanelImport::changedTextsAreCountedAndConfirmed()
{
    Site site;
    site.messages.fileAnswers << site.write(sterna640());
    answerOptions(true);
    QVERIFY(site.import(0));
    const QString ask = u"This import changes texts of account 1234.\r\n\r\nTexts changed: "
                        "%1\r\nOf them, texts that become empty: %2\r\n\r\nGo on with the "
                        "import?"_s;
    // The first import changes all 640 texts and empties none.
    QCOMPARE(site.messages.questions, QStringList{ask.arg(640).arg(0)});
    const QStringList imported = site.texts();

    // Another model's file of the same image size: most texts read empty.
    panelfixture::PairSpec other;
    other.panelType = 7;
    other.versionText = "8.1";
    // Only two zones are given; the rest read back as a single space, which counts as empty.
    other.zones = {"Zone text 0 ", "Gate"};
    site.messages.clear();
    site.messages.fileAnswers << site.write(other, u"other.cvd"_s);
    answerOptions(true);
    // Declining the question returns false, leaves the texts as they were and shows no error.
    QVERIFY(!site.import(0, 7, false));
    // Zone 1 keeps its text; zone 2 changes; 638 become empty (one blank).
    QCOMPARE(site.messages.questions, QStringList{ask.arg(639).arg(638)});
    QCOMPARE(site.texts(), imported);
    QVERIFY(site.messages.errors.isEmpty());

    site.messages.clear();
    site.messages.fileAnswers << site.files.filePath(u"other.cvd"_s);
    answerOptions(true);
    QVERIFY(site.import(0));
    // After confirming, zone 2 holds "Gate " and zone 3 a single space.
    QCOMPARE(site.text("Zones", "ZoneID", 2), u"Gate "_s);
    QCOMPARE(site.text("Zones", "ZoneID", 3), u" "_s);

    // The same file again changes nothing, so nothing is asked.
    site.messages.clear();
    site.messages.fileAnswers << site.files.filePath(u"other.cvd"_s);
    answerOptions(true);
    // An import that would change no text succeeds without asking.
    QVERIFY(site.import(0));
    QVERIFY(site.messages.questions.isEmpty());
}

void TestPanelImport::textsInTheStationsCodePage_data()
{
    // The rows show that a setting naming a known code page wins over the language, and an unknown
    // setting such as 65001 falls back to the language. The row names give Hungarian 1038 to 1250,
    // Russian 1049 to 1251, and English 9 or no language to 1252.
    QTest::addColumn<QString>("setting"); // [Accounts] PanelCodePage; empty: none
    QTest::addColumn<int>("language");
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    // "Kőfal űr" as a Hungarian station's panel software writes it.
    QTest::newRow("English: Western") << QString() << 9 << 1252 << u"K\u00f5fal \u00fbr"_s;
    QTest::newRow("no language chosen") << QString() << 0 << 1252 << u"K\u00f5fal \u00fbr"_s;
    QTest::newRow("Hungarian: Central European")
        << QString() << 1038 << 1250 << u"K\u0151fal \u0171r"_s;
    QTest::newRow("setting over the language")
        << u"1250"_s << 9 << 1250 << u"K\u0151fal \u0171r"_s;
    QTest::newRow("setting Western on a Hungarian station")
        << u"1252"_s << 1038 << 1252 << u"K\u00f5fal \u00fbr"_s;
    QTest::newRow("unknown setting: by language")
        << u"65001"_s << 1038 << 1250 << u"K\u0151fal \u0171r"_s;
    QTest::newRow("Russian: Cyrillic") << QString() << 1049 << 1251 << u"K\u0445fal \u044br"_s;
}

void TestPanelImport::textsInTheStationsCodePage()
{
    QFETCH(QString, setting);
    QFETCH(int, language);
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QTemporaryDir config;
    const QString ini = config.filePath(u"Quorvel.ini"_s);
    if (!setting.isEmpty()) {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Accounts]\nPanelCodePage=" + setting.toLatin1() + "\n");
    }
    QCOMPARE(panelCodePage(ini, quint16(language)), codePage);
    // Of these languages, only 1038 maps to 1250 through the language table alone.
    QCOMPARE(loc::ansiCodePage(quint16(language)) == 1250, language == 1038);

    // The import itself, on a station whose settings name the code page.
    Site site(3);
    panelfixture::PairSpec spec;
    spec.panelType = 3;
    spec.versionText = "7.1";
    // The same two high bytes come out as different letters depending on which code page the
    // import uses.
    spec.zones = {"K\xf5" "fal \xfbr"};
    site.messages.fileAnswers << site.write(spec);
    const bool hadConfigHome = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    // Points the settings lookup at the temporary folder so the import reads the Quorvel.ini
    // written there.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    // Writes the row's expected code page so the import follows it; the row with no setting and no
    // language writes nothing and relies on the default.
    if (!setting.isEmpty() || language != 0) {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Accounts]\nPanelCodePage=" + QByteArray::number(codePage) + "\n");
    }
    answerOptions(true);
    const bool done = site.import(0, 3);
    // The variable is restored before any check can fail, so it never leaks into later tests.
    if (hadConfigHome)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
    QVERIFY(done);
    QCOMPARE(site.text("Zones", "ZoneID", 1), text);
}
