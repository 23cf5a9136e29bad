// The main window as the station starts, runs and shuts down.
#include "core/notices.h"
#include "console/aboutbox.h"
#include "console/statusbar.h"
#include "console/operatorsession.h"
#include "console/pendingpanel.h"
#include "console/tmainfrm.h"
#include "mail/ui/tcommsfrm.h"
#include "pipeline/eventprocessor.h"
#include "station/station.h"
#include "support/stationfixture.h"
#include "support/testengine.h"
#include "core/events.h"
#include "localization/texts.h"
#include "store/tdmod.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QTabWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStyle>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using console::TMainFrm;

namespace {

// The owner's, group's and others' bits (the user bits repeat the owner's).
QFileDevice::Permissions ownerGroupOther(const QString &path)
{
    // Masks out the three User bits so that the comparison at the call site sees only owner, group
    // and others bits. A file with only owner read and write then compares equal to exactly
    // ReadOwner | WriteOwner, and any group or others bit left set fails the compare.
    return QFile::permissions(path) &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// These are group names in the settings file, used by several tests. The Communication group holds
// the port, listen address, receiver program and e-mail keys that are read back after a shut-down.
const QString kOperator = QStringLiteral("Operator");
const QString kCommunication = QStringLiteral("Communication");

// Builds a fixed 21-byte frame: four characters, eleven spaces, one '@', four spaces and a closing
// 0x14 byte (4 + 11 + 1 + 4 + 1). Tests write it to the listening port and expect exactly one byte
// back.
QByteArray heartbeat()
{
    return "1011" + QByteArray(11, ' ') + '@' + QByteArray(4, ' ') + '\x14';
}

// Connects only to the loopback address and waits at most 3000 ms. It returns false on timeout or
// refusal, so callers can wrap it in QVERIFY.
bool connectTo(QTcpSocket &socket, quint16 port)
{
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(3000);
}

} // namespace

// QtTest runs each private slot as a test, and a slot with a _data twin runs once per row added
// there. Every test builds its own local StationFixture, so no station, window or settings file is
// shared between tests through this class.
class TestMainFrm : public QObject
{
    Q_OBJECT
private slots:
    void designOfTheWindow();
    void firstRunUsesDefaultsAndExitWritesEverySetting();
    void settingsSurviveARestartUnchanged();
    void settingsAreReadOnce();
    void damagedStoreIsReportedAndTheWindowStillOpens();
    void menuStartsLockedForNobodyLoggedOn();
    void exitWithoutOperatorsOffersAConfirmedShutDown_data();
    void exitWithoutOperatorsOffersAConfirmedShutDown();
    void portChangedInSettingsIsUsedAtNextStart();
    void setupKeepsListeningWhenTheNewPortFails_data();
    void setupKeepsListeningWhenTheNewPortFails();
    void exitNeedsAnOperatorsPassword_data();
    void exitNeedsAnOperatorsPassword();
    void watchdogReportsASilentReceiver();
    void receiverStartWarningsAppearAtStartup_data();
    void receiverStartWarningsAppearAtStartup();
    void countLabelsShareTheRowByQuarters_data();
    void countLabelsShareTheRowByQuarters();
    void smallestWindowShowsPanelsAndCountsWhole();
    void countsFollowThePendingRows();
    void postedEventsReachTheirHandlers();
    void windowFollowsAStationThatRanWithoutIt();
    void languageChangeShowsEveryTextAgain();
    void logOffClosesWindowsTheNextOperatorMayNotSee();
};

void TestMainFrm::designOfTheWindow()
{
    StationFixture s;
    // start() hands back the main window by reference, and the test never deletes it.
    TMainFrm &w = s.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("Quorvel Alarm Monitor - V2.16"));
    QCOMPARE(w.size(), QSize(800, 600));

    // Pairs an action's object name with its caption and the integer the action keeps in data(),
    // which the loop reads back with toInt().
    struct Item
    {
        const char *name;
        const char *caption;
        int tag;
    };
    // The five Operator actions carry tags 1 to 5 in menu order. Each must also belong to
    // mnuOperator itself, not merely be a child somewhere in the window.
    const QList<Item> operatorItems{{"mnuLogOn", "Log On...", 1},
                                    {"mnuLogOff", "Log Off", 2},
                                    {"mnuPasscode", "Change Passcode...", 3},
                                    {"mnuEditOperators", "Modify System Operators...", 4},
                                    {"mnuExit", "Exit", 5}};
    for (const Item &i : operatorItems) {
        auto *a = w.findChild<QAction *>(QString::fromLatin1(i.name));
        QVERIFY2(a, i.name);
        QCOMPARE(a->text(), QString::fromLatin1(i.caption));
        QCOMPARE(a->data().toInt(), i.tag);
        QVERIFY(w.session().mnuOperator->actions().contains(a));
    }
    // These actions are looked up only by object name and caption; their menu placement is not
    // checked.
    const QList<QPair<const char *, const char *>> others{
        {"AccEdit", "Open Account Manager"},
        {"Setup1", "Setup"},
        {"mnuViewCommsData", "View Comms Data..."},
        {"mnuViewEmail", "View Email History..."},
        {"About1", "About"}};
    for (const auto &[name, caption] : others) {
        auto *a = w.findChild<QAction *>(QString::fromLatin1(name));
        QVERIFY2(a, name);
        QCOMPARE(a->text(), QString::fromLatin1(caption));
    }
    // Collecting the menu bar captions in order checks both which five menus exist and their
    // sequence.
    QStringList menus;
    for (QAction *a : w.menuBar()->actions())
        menus << a->text();
    QCOMPARE(menus, (QStringList{QStringLiteral("Operator"), QStringLiteral("Accounts"),
                                 QStringLiteral("Communication"), QStringLiteral("Setup"),
                                 QStringLiteral("Help")}));
    QCOMPARE(w.session().mnuSetupLanguage->title(), QStringLiteral("Language"));

    // Status bar: six panels, widths as designed, the last one takes the rest;
    // the operator's is only as wide as the name needs (at most as designed).
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.statBar()->panel(i)->width(), console::StatBar::kWidths[static_cast<size_t>(i)]);
    // The operator panel shows an empty name at start, so it is compared with kWidths[3], while
    // panels 0 to 3 above use their own indices.
    QCOMPARE(w.statBar()->panel(4)->width(), console::StatBar::kWidths[3]);
    // These are the statuses with no receiver traffic and nobody logged on. Panels 1 and 2 carry
    // no text; they host the transmit and receive lights, which the parentage checks below
    // confirm.
    QCOMPARE(w.statusText(0), QStringLiteral("Status: Monitoring..."));
    QCOMPARE(w.statusText(3), QStringLiteral("Receiver: Offline"));
    QCOMPARE(w.statusText(4), QStringLiteral("Operator: "));
    QCOMPARE(w.statusText(5), QStringLiteral("Access Options: "));
    QCOMPARE(w.statBar()->txLight()->parentWidget(), w.statBar()->panel(1));
    QCOMPARE(w.statBar()->rxLight()->parentWidget(), w.statBar()->panel(2));

    // Logged off: only Log On, Exit and Help.
    QVERIFY(w.session().mnuLogOn->isEnabled());
    // Each failing action is named by its objectName in the test output.
    for (QAction *a : {w.session().mnuLogOff, w.session().mnuPasscode, w.session().mnuEditOperators})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(w.session().mnuExit->isEnabled());
    QVERIFY(w.session().mnuHelp->menuAction()->isEnabled());
    // Whole menus are locked through their menuAction, which disables the title in the menu bar.
    for (QMenu *m : {w.session().mnuAccounts, w.session().mnuCommunication, w.session().mnuSetup})
        QVERIFY2(!m->menuAction()->isEnabled(), qPrintable(m->objectName()));

    // The right-hand column, top to bottom; Delete shows only for orphaned events.
    QCOMPARE(w.pending().btnAction->text(), QStringLiteral("&Action"));
    // The Log button is tagged 3 through a dynamic property, read back with property("tag").
    QCOMPARE(w.pending().btnCancel->text(), QStringLiteral("Log"));
    QCOMPARE(w.pending().btnCancel->property("tag").toInt(), 3);
    QCOMPARE(w.pending().btnHistory->text(), QStringLiteral("History..."));
    QCOMPARE(w.pending().btnSilence->text(), QStringLiteral("Silence"));
    QVERIFY(!w.pending().btnSilence->isEnabled());
    QVERIFY(w.pending().btnDelete->isHidden());
    // Counts are zero-padded to three digits. Index 0 is Very High and index 3 is Low, so the
    // label array runs from highest to lowest priority.
    QCOMPARE(w.pending().lbAlmCount[0]->text(), QStringLiteral("Very High Priority - 000"));
    QCOMPARE(w.pending().lbAlmCount[3]->text(), QStringLiteral("Low Priority - 000"));

    // Both station timers run from the start; the minute timer fires every 60000 ms.
    QVERIFY(w.station().link().TickTmr()->isActive());
    QVERIFY(w.station().MinuteTimer->isActive());
    QCOMPARE(w.station().MinuteTimer->interval(), 60000);
    QVERIFY(w.station().link().isListening());
    // Store notifications go to the station object, not the window.
    // windowFollowsAStationThatRanWithoutIt relies on this when the window is destroyed.
    QCOMPARE(s.dm().notifyTarget(), &w.station());
    // A clean start raises no message of any kind.
    QVERIFY(s.messages.all().isEmpty());

    // The driver is told in advance to close the About box so that About1's trigger returns.
    // Afterwards no scripted answer is left queued and no dialog went unanswered.
    s.driver.closeAbout();
    w.session().About1->trigger();
    QCOMPARE(s.driver.queued(), 0);
    QCOMPARE(s.driver.unanswered, 0);
    // A second About box is built directly so that its widgets can be inspected after the modal
    // one has closed.
    console::TAboutBox about;
    QCOMPARE(about.ProductName()->text(), QStringLiteral("Quorvel Alarm\nMonitor"));
    // The program's icon, as the main window shows it; no warning sign.
    const QImage shown = about.findChild<QLabel *>(QStringLiteral("ProgramIcon"))->pixmap().toImage();
    // Both images are converted to ARGB32 before comparing, because QImage equality also compares
    // formats. The window icon is rendered at the same 48x48 size as the label's pixmap.
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32),
             w.windowIcon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32));
    // The label must not hold the style's standard warning icon. That icon is converted to the
    // shown image's format so that only pixels are compared.
    QVERIFY(shown != about.style()
                         ->standardIcon(QStyle::SP_MessageBoxWarning)
                         .pixmap(48, 48)
                         .toImage()
                         .convertToFormat(shown.format()));
    // The screenshot is saved only when this environment variable is set and non-empty; otherwise
    // the step is skipped, and the test result never depends on it.
    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(about.grab().save(QDir(folder).filePath(QStringLiteral("about-box.png"))));
    QCOMPARE(about.Version()->text(), QStringLiteral("Version 2.16 - Dec 2013"));
}

void TestMainFrm::firstRunUsesDefaultsAndExitWritesEverySetting()
{
    StationFixture s;
    // Removing the settings file before start makes the station fall back to its first-run
    // defaults.
    QFile::remove(s.settingsPath());
    TMainFrm &w = s.start();
    QCOMPARE(w.station().settings().Port, QStringLiteral("2000"));
    QCOMPARE(w.station().settings().LastOperator, QString());
    QCOMPARE(w.station().settings().EmailHost, QString());
    QCOMPARE(w.station().settings().EmailUserName, QString());
    QCOMPARE(w.station().settings().EmailPassword, QString());
    QCOMPARE(w.station().settings().EmailSender, QString());
    QCOMPARE(w.station().settings().ListenAddress, QStringLiteral("127.0.0.1"));
    // Nothing is written while the station runs.
    QVERIFY(!QFile::exists(s.settingsPath()));

    // Exit asks for an operator's password, as exitNeedsAnOperatorsPassword shows. The driver
    // answers with the master's name and password so that close() is accepted and returns true.
    s.driver.answer(QStringLiteral("Master"), QStringLiteral("master"));
    QVERIFY(w.close());
    // The settings file is written during stop(), so its existence, permissions and contents are
    // checked only after this call.
    s.stop();

    QVERIFY(QFile::exists(s.settingsPath()));
    // The file holds the Email Password key, and its mode must be owner read and write with no
    // group or others bit.
    QCOMPARE(ownerGroupOther(s.settingsPath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QSettings ini(s.settingsPath(), QSettings::IniFormat);
    // Exactly these four groups are expected, and no other.
    QCOMPARE(ini.childGroups(), (QStringList{kCommunication, QStringLiteral("Console"), kOperator,
                                             QStringLiteral("Store")}));
    // Each console silences its own alarm unless the station says otherwise.
    QCOMPARE(ini.value(QStringLiteral("Console/Silence At Every Console")).toString(), QStringLiteral("0"));
    // An empty last operator is still written out as a key.
    QCOMPARE(ini.value(QStringLiteral("Operator/LastOperator")).toString(), QString());
    QCOMPARE(ini.value(QStringLiteral("Communication/Port")).toString(), QStringLiteral("2000"));
    ini.beginGroup(kCommunication);
    // The Communication group has seven keys: Port, the four Email keys, Listen Address and
    // Receiver Program. Empty e-mail values are written rather than left out, as the contains()
    // checks require.
    QCOMPARE(ini.childKeys().size(), 7);
    for (const char *key : {"Email Host", "Email User Name", "Email Password", "Email Sender"}) {
        QVERIFY2(ini.contains(QString::fromLatin1(key)), key);
        QCOMPARE(ini.value(QString::fromLatin1(key)).toString(), QString());
    }
    // The receiver port is this machine's alone until a station says otherwise.
    QCOMPARE(ini.value(QStringLiteral("Listen Address")).toString(), QStringLiteral("127.0.0.1"));
    // The receiver program's name is written with its default value.
    QCOMPARE(ini.value(QStringLiteral("Receiver Program")).toString(), QStringLiteral("Rovask"));
}

void TestMainFrm::settingsSurviveARestartUnchanged()
{
    StationFixture s;
    // startStation runs the station without a main window, so the values are set directly on its
    // settings, as the setup dialog would.
    station::Station &station = s.startStation();
    // What the setup dialog would put there, awkward characters included.
    station.settings().EmailHost = QStringLiteral("smtp.example.net");
    station.settings().EmailUserName = QStringLiteral("station 4");
    // The password mixes a comma, double quotes, a semicolon, an equals sign, a backslash and a
    // trailing space. The INI format must quote or escape all of these for the value to read back
    // identical.
    station.settings().EmailPassword = QStringLiteral("p@ss, \"word\";=x\\y ");
    station.settings().EmailSender = QStringLiteral("Alarm Centre <alarms@example.net>");
    s.stop();

    station::Station &again = s.startStation();
    // The saved port is the fixture's port, not the 2000 default, so the port in use is what gets
    // written and reloaded.
    QCOMPARE(again.settings().Port, QString::number(s.port()));
    QCOMPARE(again.settings().EmailHost, QStringLiteral("smtp.example.net"));
    QCOMPARE(again.settings().EmailUserName, QStringLiteral("station 4"));
    QCOMPARE(again.settings().EmailPassword, QStringLiteral("p@ss, \"word\";=x\\y "));
    QCOMPARE(again.settings().EmailSender, QStringLiteral("Alarm Centre <alarms@example.net>"));
}

void TestMainFrm::settingsAreReadOnce()
{
    // Settings are read once: a change to the file during the run is not
    // picked up, and the values in memory are what the shut-down writes.
    StationFixture s;
    s.setSetting(kCommunication, QStringLiteral("Email Host"), QStringLiteral("before"));
    station::Station &station = s.startStation();
    s.setSetting(kCommunication, QStringLiteral("Email Host"), QStringLiteral("meanwhile"));
    // The in-memory value stays "before" even though the file now says "meanwhile".
    QCOMPARE(station.settings().EmailHost, QStringLiteral("before"));
    s.stop();
    QCOMPARE(s.setting(kCommunication, QStringLiteral("Email Host")), QStringLiteral("before"));
}

namespace {

// Makes the store unusable so that opening it at start fails. How this is done depends on whether
// the tests run against a database server or a local file.
void damageStore(StationFixture &s)
{
    const QString path = s.programFolder() + QStringLiteral("/data/quorvel.db");
    // On a server, the file path is mapped to a server location and the Outbox table is dropped,
    // using the default master name and password. The store then no longer opens, although the
    // database itself remains.
    if (testengine::onServer()) {
        // A table gone: the store on the server no longer opens.
        store::Database db;
        db.openServer(testengine::locationOf(path), store::TDMod::defaultMasterName(),
                      store::TDMod::defaultMasterPassword());
        db.exec(QStringLiteral("DROP TABLE Outbox"));
        return;
    }
    // Locally, the data folder is created if needed. The store file is then opened write-only,
    // which truncates it, and filled with 4096 'x' bytes that no store can read.
    QDir().mkpath(s.programFolder() + QStringLiteral("/data"));
    QFile bad(s.programFolder() + QStringLiteral("/data/quorvel.db"));
    // A failed QVERIFY here returns from this helper only; the calling test carries on.
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096, 'x'));
}

} // namespace

void TestMainFrm::damagedStoreIsReportedAndTheWindowStillOpens()
{
    StationFixture s;
    damageStore(s);
    TMainFrm &w = s.start();
    // Told in the notice area: the start-up goes on without waiting for it.
    QVERIFY(s.messages.errors.isEmpty());
    QCOMPARE(s.messages.notices.size(), 1);
    QVERIFY(s.messages.notices.first().startsWith(QStringLiteral("Cannot open Table")));
    // The rest of the start-up ran: settings, menu, port.
    QCOMPARE(w.station().settings().Port, QString::number(s.port()));
    QCOMPARE(w.statusText(4), QStringLiteral("Operator: "));
    QVERIFY(w.station().link().isListening());
}


void TestMainFrm::menuStartsLockedForNobodyLoggedOn()
{
    // What the menu offers at the moment the start-up's first failure is told.
    StationFixture s;
    damageStore(s);
    QStringList open;
    QObject context;
    // The lambda runs on every raised notice but records only while open is still empty. In effect
    // it snapshots the menu at the first notice, as long as at least one entry is enabled then.
    QObject::connect(&core::notices(), &core::Notices::raised, &context, [&] {
        if (!open.isEmpty())
            return;
        TMainFrm *window = nullptr;
        // start() has not returned yet while the notice is raised, so the window is found among
        // the top-level widgets; the first TMainFrm found is kept.
        for (QWidget *top : QApplication::topLevelWidgets())
            window = window ? window : qobject_cast<TMainFrm *>(top);
        // A failure here returns from the lambda only, not from the test.
        QVERIFY(window);
        TMainFrm &w = *window;
        // Checks the five Operator actions plus four menu titles, recording each enabled one as
        // its objectName followed by its text.
        for (QAction *a : {w.session().mnuLogOn, w.session().mnuLogOff, w.session().mnuPasscode, w.session().mnuEditOperators, w.session().mnuExit,
                           w.session().mnuAccounts->menuAction(), w.session().mnuCommunication->menuAction(),
                           w.session().mnuSetup->menuAction(), w.session().mnuHelp->menuAction()}) {
            if (a->isEnabled())
                open << a->objectName() + a->text();
        }
    });
    s.start();
    // Exactly one notice kind was raised, store.open, so the lambda ran on that one.
    QCOMPARE(s.messages.noticeKinds, QStringList{QStringLiteral("store.open")});
    // Only Log On, Exit and Help are open. The Help entry contributes just "Help", because its
    // menu action's object name is empty.
    QCOMPARE(open, (QStringList{QStringLiteral("mnuLogOnLog On..."), QStringLiteral("mnuExitExit"),
                                QStringLiteral("Help")}));
}

void TestMainFrm::exitWithoutOperatorsOffersAConfirmedShutDown_data()
{
    // One row answers the shut-down question with yes, the other with no.
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("shut down") << true;
    QTest::newRow("kept running") << false;
}

void TestMainFrm::exitWithoutOperatorsOffersAConfirmedShutDown()
{
    QFETCH(bool, confirmed);
    StationFixture s;
    damageStore(s);
    TMainFrm &w = s.start();
    w.show();
    // The answer is queued before Exit is triggered, because the confirmation is modal and is
    // answered from this list.
    s.messages.confirmAnswers << confirmed;
    w.session().mnuExit->trigger();
    // With the store damaged, the operators cannot be read, so the user gets exactly one question
    // instead of a password prompt. The full question text is printed if the prefix differs.
    QCOMPARE(s.messages.questions.size(), 1);
    QVERIFY2(s.messages.questions.first().startsWith(
                 QStringLiteral("The operators cannot be read, so no exit password")),
             qPrintable(s.messages.questions.first()));
    QCOMPARE(s.driver.seen.size(), 0); // no password dialog that could never succeed
    // If confirmed, the window is hidden, the store is marked as closing and the port closes. If
    // refused, all three stay as they were.
    QCOMPARE(w.isVisible(), !confirmed);
    QCOMPARE(s.dm().AppClosing(), confirmed);
    QCOMPARE(w.station().link().isListening(), !confirmed);
    s.stop();
    // The settings are written as at every orderly shut-down.
    QCOMPARE(s.setting(kCommunication, QStringLiteral("Port")), QString::number(s.port()));
}

void TestMainFrm::portChangedInSettingsIsUsedAtNextStart()
{
    StationFixture s;
    TMainFrm &w = s.start();
    {
        QTcpSocket socket;
        QVERIFY(connectTo(socket, s.port()));
    }
    const quint16 next = StationFixture::freePort();
    // Only the in-memory setting changes here; stop() below writes it to the file.
    w.station().settings().Port = QString::number(next);
    s.driver.answer(QStringLiteral("Master"), QStringLiteral("master"));
    QVERIFY(w.close());
    s.stop();
    QCOMPARE(s.setting(kCommunication, QStringLiteral("Port")), QString::number(next));

    station::Station &again = s.startStation();
    // The restarted station listens on the new port, not the fixture's old one.
    QCOMPARE(again.link().serverPort(), next);
    QTcpSocket socket;
    QVERIFY(connectTo(socket, next));
    socket.write(heartbeat());
    // QTRY_COMPARE keeps the event loop running while it polls, up to its default timeout of 5000
    // ms, so the station's reply can arrive.
    QTRY_COMPARE(socket.bytesAvailable(), 1);
    // The reply is exactly one byte, 0x06.
    QCOMPARE(socket.readAll(), QByteArray("\x06"));
}

void TestMainFrm::setupKeepsListeningWhenTheNewPortFails_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("opens");
    // "in use" and "free" are placeholders that the test replaces with real port numbers. "20x0"
    // cannot be converted to a number at all.
    QTest::newRow("not a number") << QStringLiteral("20x0") << false;
    QTest::newRow("in use") << QStringLiteral("in use") << false;
    QTest::newRow("free") << QStringLiteral("free") << true;
}

void TestMainFrm::setupKeepsListeningWhenTheNewPortFails()
{
    QFETCH(QString, port);
    QFETCH(bool, opens);
    QTcpServer other;
    // Port 0 lets the system pick any free port. That port then serves as the "in use" value and
    // stays taken while other lives.
    QVERIFY(other.listen(QHostAddress::Any, 0));
    if (port == QStringLiteral("in use"))
        port = QString::number(other.serverPort());
    else if (port == QStringLiteral("free"))
        port = QString::number(StationFixture::freePort());

    StationFixture s;
    TMainFrm &w = s.start();
    // The fixture's port as text is what the link and the settings must keep when the new port
    // fails.
    const QString before = QString::number(s.port());
    // The setup dialog: a new port typed in, OK pressed.
    QTimer typing;
    // The setup dialog is modal, so a timer polls every 20 ms for the active modal widget named
    // ComSetupFrm. Other modal widgets are ignored. The timer stops itself on the first match, so
    // the port and host are filled in and OK clicked only once.
    connect(&typing, &QTimer::timeout, &typing, [&] {
        auto *dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QStringLiteral("ComSetupFrm"))
            return;
        typing.stop();
        dialog->findChild<QLineEdit *>(QStringLiteral("edPort"))->setText(port);
        dialog->findChild<QLineEdit *>(QStringLiteral("edHost"))->setText(QStringLiteral("smtp.example.net"));
        dialog->findChild<QPushButton *>(QStringLiteral("btnOK"))->click();
    });
    typing.start(20);
    w.session().Setup1->trigger();
    // An inactive timer shows the dialog was found and filled before trigger() returned.
    QVERIFY(!typing.isActive());

    // Told in the notice area; no box stops the alarm path.
    QVERIFY(s.messages.errors.isEmpty());
    // A port that fails to open raises exactly one link.open notice; a good port raises none.
    QCOMPARE(s.messages.noticeKinds.count(QStringLiteral("link.open")), opens ? 0 : 1);
    QVERIFY(w.station().link().isListening());
    // For example, with "20x0" the link and settings stay at before, while with a free port both
    // move to that port.
    const QString listening = opens ? port : before;
    QCOMPARE(QString::number(w.station().link().serverPort()), listening);
    QCOMPARE(w.station().settings().Port, listening);
    // The e-mail host is kept even when the port is rejected, so one bad field does not discard
    // the rest of the dialog.
    QCOMPARE(w.station().settings().EmailHost, QStringLiteral("smtp.example.net"));
    QTcpSocket socket;
    // Whichever port is listening must still answer the frame with one byte.
    QVERIFY(connectTo(socket, w.station().link().serverPort()));
    socket.write(heartbeat());
    QTRY_COMPARE(socket.bytesAvailable(), 1);
    s.stop();
    // A port that did not open is never saved.
    QCOMPARE(s.setting(kCommunication, QStringLiteral("Port")), listening);
}

void TestMainFrm::exitNeedsAnOperatorsPassword_data()
{
    // answered false means the driver cancels the password dialog. The error column is the single
    // error message expected, with empty meaning none.
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("closes");

    QTest::newRow("cancelled") << false << QString() << QString() << QString() << false;
    QTest::newRow("unknown name") << true << "Nobody"
                                  << "master"
                                  << "User Name not found !" << false;
    // The password check distinguishes case: "Master" is refused as the master's password, while
    // "master" below is accepted.
    QTest::newRow("wrong password")
        << true << "Master"
        << "Master"
        << "Incorrect Passcode ! - Please enter correct Password" << false;
    QTest::newRow("master") << true << "Master"
                            << "master" << QString() << true;
    // Any operator of the station, logged on or not, whatever his rights.
    QTest::newRow("clerk without rights") << true << "Clerk"
                                          << "c1" << QString() << true;
}

void TestMainFrm::exitNeedsAnOperatorsPassword()
{
    QFETCH(bool, answered);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, error);
    QFETCH(bool, closes);

    StationFixture s;
    TMainFrm &w = s.start();
    // The clerk is added with an empty rights string.
    s.addOperator(QStringLiteral("Clerk"), QStringLiteral("c1"), QString());
    w.show();
    // The log-on offered at start-up is turned down first.
    s.driver.cancel();
    // seen reaches one once that log-on has been shown; the next line waits until it is gone.
    QTRY_COMPARE(s.driver.seen.size(), 1);
    QTRY_VERIFY(!w.session().logOnDialogExists());

    if (answered)
        s.driver.answer(name, password);
    else
        s.driver.cancel();
    w.session().mnuExit->trigger();
    // The second dialog seen is the exit password prompt, identified by its caption.
    QCOMPARE(s.driver.seen.size(), 2);
    QCOMPARE(s.driver.seen.last().caption, QStringLiteral("Exit Quorvel Password"));
    QCOMPARE(s.messages.errors, error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(w.isVisible(), !closes);
    // No dialog was left without a scripted answer.
    QCOMPARE(s.driver.unanswered, 0);
    // Only an accepted password marks the store as closing and stops the listening port.
    QCOMPARE(s.dm().AppClosing(), closes);
    QCOMPARE(w.station().link().isListening(), !closes);
    // After exit, whether accepted or not, no log-on dialog is left or reopened.
    QVERIFY(!w.session().logOnDialogExists());
}

void TestMainFrm::watchdogReportsASilentReceiver()
{
    StationFixture s;
    TMainFrm &w = s.start();
    QTcpSocket socket;
    QVERIFY(connectTo(socket, s.port()));
    // The status panel changes as soon as a client connects, before any data arrives.
    QTRY_COMPARE(w.statusText(0), QStringLiteral("Status: Receiving Data..."));
    socket.write(heartbeat());
    QTRY_COMPARE(socket.bytesAvailable(), 1);
    QCOMPARE(socket.readAll(), QByteArray("\x06"));
    // After one frame the receiver counts as online, and both lights have flashed at least once.
    QTRY_COMPARE(w.statusText(3), QStringLiteral("Receiver: Online"));
    QVERIFY(w.statBar()->rxLight()->flashes() > 0);
    QVERIFY(w.statBar()->txLight()->flashes() > 0);

    // TickTmrTimer is called directly instead of waiting for the timer. After the frame, 98 ticks
    // leave the receiver online and the 99th turns it offline.
    for (int i = 0; i < 98; ++i)
        w.station().link().TickTmrTimer();
    QCOMPARE(w.statusText(3), QStringLiteral("Receiver: Online"));
    w.station().link().TickTmrTimer();
    QCOMPARE(w.statusText(3), QStringLiteral("Receiver: Offline"));
    // Going offline beeps once and raises exactly one notice, of kind receiver.offline, rather
    // than a warning.
    QCOMPARE(w.station().beeps(), 1);
    QTRY_COMPARE(s.messages.notices,
                 QStringList{QStringLiteral("Rovask Alarm Receiver is Offline !")});
    QCOMPARE(s.messages.noticeKinds, QStringList{QStringLiteral("receiver.offline")});
    QVERIFY(s.messages.warnings.isEmpty());

    socket.disconnectFromHost();
    // Disconnecting the client returns the status panel to Monitoring.
    QTRY_COMPARE(w.statusText(0), QStringLiteral("Status: Monitoring..."));
}

void TestMainFrm::receiverStartWarningsAppearAtStartup_data()
{
    QTest::addColumn<bool>("makeFolder");
    QTest::addColumn<QString>("warning");
    // With no receiver folder, starting fails outright. With the folder but no program inside, the
    // program is reported as not found.
    QTest::newRow("no receiver folder") << false << "Rovask execution failed !";
    QTest::newRow("folder without program") << true << "Rovask Alarm Receiver not found !";
}

void TestMainFrm::receiverStartWarningsAppearAtStartup()
{
    QFETCH(bool, makeFolder);
    QFETCH(QString, warning);
    StationFixture s;
    // stopReceiver keeps the fixture's own receiver out of this start.
    s.stopReceiver();
    if (makeFolder)
        QVERIFY(QDir().mkpath(s.root() + QStringLiteral("/Rovask")));
    const QByteArray path = qgetenv("PATH");
    // PATH points only at a folder the test never creates, so the program cannot be found through
    // PATH either. It is restored right after start so that later tests see the original.
    qputenv("PATH", QFile::encodeName(s.root() + QStringLiteral("/nowhere")));
    station::Station &station = s.startStation();
    qputenv("PATH", path);
    // Exactly one notice is raised, with the expected text, and no warning.
    QCOMPARE(s.messages.notices, QStringList{warning});
    QVERIFY(s.messages.warnings.isEmpty());
    // The station runs on without its receiver.
    QVERIFY(station.link().isListening());
}

void TestMainFrm::countLabelsShareTheRowByQuarters_data()
{
    QTest::addColumn<int>("rowWidth");
    QTest::addColumn<int>("labelWidth");
    // The row is split into four equal integer widths: 690 / 4 = 172.5 gives 172, 800 / 4 gives
    // 200, and 3 / 4 gives 0. Any remainder, such as 2 px at 690, is left unused at the right.
    QTest::newRow("690") << 690 << 172;
    QTest::newRow("800") << 800 << 200;
    QTest::newRow("3") << 3 << 0;
}

void TestMainFrm::countLabelsShareTheRowByQuarters()
{
    QFETCH(int, rowWidth);
    QFETCH(int, labelWidth);
    StationFixture s;
    TMainFrm &w = s.start();
    // The cancel is queued before show() because showing the window offers a log-on.
    s.driver.cancel(); // the log-on offered when the window shows
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A fixed width forces the row size; the wait lets the layout apply it before the labels are
    // measured.
    w.pending().Panel3->setFixedWidth(rowWidth);
    QTRY_COMPARE(w.pending().Panel3->width(), rowWidth);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(w.pending().lbAlmCount[static_cast<size_t>(i)]->width(), labelWidth);
        // Labels sit side by side from x = 0. At 690 the fourth starts at 3 * 172 = 516.
        QCOMPARE(w.pending().lbAlmCount[static_cast<size_t>(i)]->x(), i * labelWidth);
    }
}

void TestMainFrm::smallestWindowShowsPanelsAndCountsWhole()
{
    StationFixture s;
    TMainFrm &w = s.start();
    // The master has every right, which gives the longest access-options text.
    s.logOn(QStringLiteral("Master"), QStringLiteral("master")); // every right
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A label shows its text whole when the text's advance width fits within the contents width
    // less the indent.
    const auto whole = [](QLabel *label) {
        const int room = label->contentsRect().width() - label->indent();
        return label->fontMetrics().horizontalAdvance(label->text()) <= room;
    };
    auto *access = w.statBar()->findChild<QLabel *>(QStringLiteral("StatBarPanel5"));
    QCOMPARE(access->text(), QStringLiteral("Access Options: Edt Add Del Com Rep"));
    QVERIFY2(whole(access), qPrintable(QString::number(access->width())));

    const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        QVERIFY(w.statBar()->grab().save(QDir(folder).filePath(QStringLiteral("status-bar.png"))));

    // At its smallest, with three-digit counts.
    for (size_t i = 0; i < w.pending().lbAlmCount.size(); ++i)
        s.dm().PriorityCounts[i + 1] = 888;
    // PriorityCounts is indexed by priority, so label i shows PriorityCounts[i + 1]. Setting 888
    // fills all four labels with three-digit counts, and RefreshStatusAndCounts rewrites the
    // labels from them.
    w.station().RefreshStatusAndCounts();
    w.resize(w.minimumSize());
    // The resize is applied through the event loop; the extra processEvents lets the layouts
    // settle before measuring.
    QTRY_COMPARE(w.size(), w.minimumSize());
    QCoreApplication::processEvents();
    QVERIFY2(whole(access), qPrintable(QString::number(access->width())));
    for (QLabel *count : w.pending().lbAlmCount)
        QVERIFY2(whole(count), qPrintable(count->text()));
    if (!folder.isEmpty())
        QVERIFY(w.grab().save(QDir(folder).filePath(QStringLiteral("main-window-smallest.png"))));

    // The store's state is read whole in either language, in a window that
    // still fits the screen.
    auto *status = w.statBar()->findChild<QLabel *>(QStringLiteral("StatBarPanel0"));
    // The same long store status is tried in two languages, each ending in a Unicode ellipsis.
    for (const QString &text : {QStringLiteral("Store: waiting for the server…"),
                                QStringLiteral("Adattár: várakozás a kiszolgálóra…")}) {
        w.statBar()->setPanelText(0, text);
        QCoreApplication::processEvents();
        QVERIFY2(whole(status), qPrintable(text + u' ' + QString::number(status->width())));
        // The status panel may grow for the text, but the window's minimum width must stay within
        // the designed 800 px.
        QVERIFY2(w.minimumSizeHint().width() <= 800,
                 qPrintable(QString::number(w.minimumSizeHint().width())));
        if (!folder.isEmpty())
            QVERIFY(w.statBar()->grab().save(QDir(folder).filePath(
                text.startsWith(u'S') ? QStringLiteral("status-store-en.png")
                                      : QStringLiteral("status-store-hu.png"))));
    }
    // With a short text, the panel returns to its designed kWidths[0], so it grows only as far as
    // the text needs.
    w.statBar()->setPanelText(0, QStringLiteral("Status:"));
    QCOMPARE(status->width(), console::StatBar::kWidths[0]);
}

void TestMainFrm::countsFollowThePendingRows()
{
    StationFixture s;
    s.startStation();
    store::Table &pending = *s.dm().tbPending;
    // Five rows are added: three at priority 1, one at 4 and one at 5.
    for (int priority : {1, 1, 1, 4, 5}) {
        pending.insert();
        pending.field(QStringLiteral("AccNo")).setValue(QStringLiteral("1234"));
        pending.field(QStringLiteral("Priority")).setValue(priority);
        pending.post();
    }
    s.stop();
    // Counted afresh at start-up.
    TMainFrm &w = s.start();
    // Since label i shows PriorityCounts[i + 1], the priority 5 row is counted here but appears on
    // none of the four labels, and Low shows only the priority 4 row.
    QCOMPARE(s.dm().PriorityCounts[1], 3);
    QCOMPARE(s.dm().PriorityCounts[4], 1);
    QCOMPARE(s.dm().PriorityCounts[5], 1);
    QCOMPARE(w.pending().lbAlmCount[0]->text(), QStringLiteral("Very High Priority - 003"));
    QCOMPARE(w.pending().lbAlmCount[1]->text(), QStringLiteral("High Priority - 000"));
    QCOMPARE(w.pending().lbAlmCount[2]->text(), QStringLiteral("Medium Priority - 000"));
    QCOMPARE(w.pending().lbAlmCount[3]->text(), QStringLiteral("Low Priority - 001"));
}

void TestMainFrm::postedEventsReachTheirHandlers()
{
    // A stored Comms row reaches the window as a new-comms event; a stale
    // log-on request (an operator logged on meanwhile) opens nothing.
    StationFixture s;
    TMainFrm &w = s.start();
    s.logOn(QStringLiteral("Master"), QStringLiteral("master"));
    QVERIFY(w.session().LoggedOn());
    // The log-on request is posted to the window while an operator is logged on. The comms and
    // mail events go to the station, all with row numbers.
    QCoreApplication::postEvent(&w, new core::RowEvent(core::LogOnRequestEventType, 0));
    QCoreApplication::postEvent(&w.station(), new core::RowEvent(core::NewCommsEventType, 1));
    QCoreApplication::postEvent(&w.station(), new core::RowEvent(core::NewMailEventType, 1));
    // A single processEvents delivers all three posted events.
    QCoreApplication::processEvents();
    // Only one dialog was seen in the whole test, so the stale log-on request opened nothing.
    QCOMPARE(s.driver.seen.size(), 1);
    // The mail delivery took its event: without e-mail settings it says so.
    QCOMPARE(s.messages.all().size(), 1);
}

namespace {

void addPending(store::TDMod &dm, int priority)
{
    // Adds one pending row for account 1234 at the given priority. insert() starts the row, and
    // post() writes it to the store.
    store::Table &pending = *dm.tbPending;
    pending.insert();
    pending.field(QStringLiteral("AccNo")).setValue(QStringLiteral("1234"));
    pending.field(QStringLiteral("Priority")).setValue(priority);
    pending.post();
}

} // namespace

void TestMainFrm::windowFollowsAStationThatRanWithoutIt()
{
    StationFixture s;
    // The station runs alone, with two rows at priorities 1 and 3 and a client connected, before
    // any window exists.
    station::Station &station = s.startStation();
    addPending(s.dm(), 1);
    addPending(s.dm(), 3);
    QTcpSocket socket;
    QVERIFY(connectTo(socket, s.port()));
    QTRY_COMPARE(station.statusText(0), QStringLiteral("Status: Receiving Data..."));
    {
        // The window is built on the running station inside a block, so it is destroyed before the
        // checks that follow the block.
        TMainFrm w(station);
        // What the station has: counts, link status, nobody logged on, and
        // an event whose account does not exist.
        QCOMPARE(w.pending().lbAlmCount[0]->text(), QStringLiteral("Very High Priority - 001"));
        QCOMPARE(w.pending().lbAlmCount[2]->text(), QStringLiteral("Medium Priority - 001"));
        QCOMPARE(w.statusText(0), QStringLiteral("Status: Receiving Data..."));
        QCOMPARE(w.statusText(4), QStringLiteral("Operator: "));
        QVERIFY(w.session().mnuLogOn->isEnabled());
        QVERIFY(!w.session().mnuAccounts->menuAction()->isEnabled());
        QVERIFY(w.pending().PgControl->isHidden());
        QCOMPARE(w.pending().lbNoEvents->text(), QStringLiteral("No Account Details for this Event"));
        // ...and what happens from now on.
        addPending(s.dm(), 1);
        station.flushConsole(); // the turn of the event loop ends
        // The count rises to 002 only after flushConsole, so the window's labels follow the rows
        // when the console is flushed.
        QCOMPARE(w.pending().lbAlmCount[0]->text(), QStringLiteral("Very High Priority - 002"));
        socket.write(heartbeat());
        QTRY_COMPARE(w.statusText(3), QStringLiteral("Receiver: Online"));
        // Its ACK leaves after the status changed: taken before the next one.
        QTRY_COMPARE(socket.bytesAvailable(), 1);
        // The frame from the client also flashed the receive light of the window that joined
        // later.
        QVERIFY(w.statBar()->rxLight()->flashes() > 0);
        const QString folder = qEnvironmentVariable("QUORVEL_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            QVERIFY(w.grab().save(QDir(folder).filePath(QStringLiteral("window-after-station.png"))));
    }
    // The window went; the station goes on.
    addPending(s.dm(), 4);
    QCOMPARE(s.dm().PriorityCounts[4], 1);
    QCOMPARE(s.dm().notifyTarget(), static_cast<QObject *>(&station));
    // The earlier reply is discarded so that bytesAvailable counts only the reply to the next
    // frame.
    socket.readAll();
    socket.write(heartbeat());
    QTRY_COMPARE(socket.bytesAvailable(), 1);
    QVERIFY(s.messages.all().isEmpty());
}

namespace {

// Every named text the window shows, by component name; data boxes
// (db..., DBText...) show stored values, not texts of the program.
QMap<QString, QString> namedTexts(TMainFrm &w, const std::function<QString(QString)> &change = {})
{
    // Texts are keyed by object name; a second object with the same name replaces the first entry.
    QMap<QString, QString> texts;
    // Skips unnamed objects, Qt's internal qt_ objects, the db and DBText data boxes, and empty
    // texts. When change is given, each kept text is replaced by change(text) through the matching
    // setter.
    auto visit = [&](QObject *o, const QString &text, const std::function<void(QString)> &set) {
        const QString name = o->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) ||
            name.startsWith(QLatin1String("db")) || name.startsWith(QLatin1String("DBText")) ||
            text.isEmpty())
            return;
        texts.insert(name, text);
        if (change)
            set(change(text));
    };
    // Visits labels, buttons, actions, menu titles, group box titles, tab captions and finally the
    // window title. A tab caption is keyed by its page widget's name.
    for (QLabel *l : w.findChildren<QLabel *>())
        visit(l, l->text(), [l](const QString &t) { l->setText(t); });
    for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
        visit(b, b->text(), [b](const QString &t) { b->setText(t); });
    for (QAction *a : w.findChildren<QAction *>())
        visit(a, a->text(), [a](const QString &t) { a->setText(t); });
    for (QMenu *m : w.findChildren<QMenu *>())
        visit(m, m->title(), [m](const QString &t) { m->setTitle(t); });
    for (QGroupBox *g : w.findChildren<QGroupBox *>())
        visit(g, g->title(), [g](const QString &t) { g->setTitle(t); });
    for (QTabWidget *tabs : w.findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i)
            visit(tabs->widget(i), tabs->tabText(i),
                  [tabs, i](const QString &t) { tabs->setTabText(i, t); });
    }
    visit(&w, w.windowTitle(), [&w](const QString &t) { w.setWindowTitle(t); });
    return texts;
}

// Filled by the text observer during languageChangeShowsEveryTextAgain, and cleared before each
// use there.
QStringList g_asked;

} // namespace

void TestMainFrm::languageChangeShowsEveryTextAgain()
{
    StationFixture s;
    TMainFrm &w = s.start();
    s.logOn(QStringLiteral("Master"), QStringLiteral("master"));
    addPending(s.dm(), 2);
    addPending(s.dm(), 2);
    // Flushing first makes the High count read 002 in the snapshot.
    w.station().flushConsole(); // the turn of the event loop ends
    const QMap<QString, QString> before = namedTexts(w);
    for (const char *name : {"MainFrm", "btnAction", "lbAlmCount2", "StatBarPanel5", "tsKeyholders",
                             "lbAccountNo", "gbKeyHolder6", "mnuSetupLanguage", "About1"})
        QVERIFY2(before.contains(QString::fromLatin1(name)), name);

    // A language without these texts would leave something else everywhere.
    namedTexts(w, [](const QString &) { return QStringLiteral("\u00A4"); });
    // The observer is installed only around the change event, so only lookups made during it are
    // recorded.
    g_asked.clear();
    loc::setTextObserver([](const char *english) { g_asked << QString::fromUtf8(english); });
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers the change synchronously, so every text has been rebuilt when it returns.
    QCoreApplication::sendEvent(&w, &change);
    loc::setTextObserver(nullptr);

    // Every named text is back to its snapshot after being overwritten, so each one is rebuilt on
    // a language change and none is kept from before.
    QCOMPARE(namedTexts(w), before);
    // The assembled texts were made again from their formats and the present state.
    for (const char *format : {"Quorvel Alarm Monitor", "High Priority - %.3d", "Operator: %s",
                               "Access Options: %s", "Status: Monitoring...", "Receiver: Offline",
                               "No Account Details for this Event", "Acc No:", "Modify System Operators..."})
        QVERIFY2(g_asked.contains(QString::fromLatin1(format)), format);
    // Assembled texts come from their format and the present state, here count 2, operator Master
    // and all rights.
    QCOMPARE(w.pending().lbAlmCount[1]->text(), QStringLiteral("High Priority - 002"));
    QCOMPARE(w.statusText(4), QStringLiteral("Operator: Master"));
    QCOMPARE(w.statusText(5), QStringLiteral("Access Options: Edt Add Del Com Rep"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Quorvel Alarm Monitor - V2.16"));
    // Another language's texts, the assembled ones made from its formats.
    auto table = std::make_shared<loc::TextTable>();
    table->insert(QStringLiteral("High Priority - %.3d"), QStringLiteral("Magas - %.3d"));
    table->insert(QStringLiteral("Operator: %s"), QStringLiteral("Kezel\u0151: %s"));
    table->insert(QStringLiteral("Edt"), QStringLiteral("Szerk"));
    table->insert(QStringLiteral("Access Options: %s"), QStringLiteral("Jogok: %s"));
    table->insert(QStringLiteral("Quorvel Alarm Monitor"), QStringLiteral("Quorvel Riaszt\u00E1sfigyel\u0151"));
    table->insert(QStringLiteral("Acc No:"), QStringLiteral("\u00DCgyf\u00E9lsz\u00E1m:"));
    table->insert(QStringLiteral("Log Off"), QStringLiteral("Kijelentkez\u00E9s"));
    table->insert(QStringLiteral("Status: Monitoring..."), QStringLiteral("\u00C1llapot: figyel\u00E9s..."));
    table->insert(QStringLiteral("No Account Details for this Event"), QStringLiteral("Nincs \u00FCgyf\u00E9l"));
    loc::setTextTable(table);
    QCoreApplication::sendEvent(&w, &change);
    // The table is removed after the event, yet the texts keep the other language until the next
    // change.
    loc::setTextTable(nullptr);
    QCOMPARE(w.pending().lbAlmCount[1]->text(), QStringLiteral("Magas - 002"));
    QCOMPARE(w.statusText(4), QStringLiteral("Kezel\u0151: Master"));
    QCOMPARE(w.statusText(5), QStringLiteral("Jogok: Szerk Add Del Com Rep"));
    QCOMPARE(w.statusText(0), QStringLiteral("\u00C1llapot: figyel\u00E9s..."));
    QCOMPARE(w.windowTitle(), QStringLiteral("Quorvel Riaszt\u00E1sfigyel\u0151 - V2.16"));
    QCOMPARE(w.findChild<QLabel *>(QStringLiteral("lbAccountNo"))->text(),
             QStringLiteral("\u00DCgyf\u00E9lsz\u00E1m:"));
    QCOMPARE(w.session().mnuLogOff->text(), QStringLiteral("Kijelentkez\u00E9s"));
    QCOMPARE(w.pending().lbNoEvents->text(), QStringLiteral("Nincs \u00FCgyf\u00E9l"));
    // A count that changes afterwards keeps the language's format.
    loc::setTextTable(table);
    addPending(s.dm(), 2);
    w.station().flushConsole();
    loc::setTextTable(nullptr);
    QCOMPARE(w.pending().lbAlmCount[1]->text(), QStringLiteral("Magas - 003"));

    // A change event with no table brings back English, with the count still at 003.
    QCoreApplication::sendEvent(&w, &change);
    QCOMPARE(namedTexts(w).value(QStringLiteral("lbAlmCount2")), QStringLiteral("High Priority - 003"));
}

// QTEST_MAIN creates the application and runs every slot. The moc file is included because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainFrm)
#include "tst_mainfrm.moc"

void TestMainFrm::logOffClosesWindowsTheNextOperatorMayNotSee()
{
    StationFixture s;
    TMainFrm &w = s.start();
    // The added operator's rights string leaves the Communication menu disabled for him, as
    // checked at the end.
    s.addOperator(QStringLiteral("Jones"), QStringLiteral("pw"), QStringLiteral("EADP"));
    s.logOn(QStringLiteral("Master"), QStringLiteral("master"));
    QVERIFY(w.session().LoggedOn());
    // View Comms Data opens the single comms frame, reachable through its static instance().
    w.session().mnuViewCommsData->trigger();
    QVERIFY(mail::ui::TCommsFrm::instance());
    QVERIFY(mail::ui::TCommsFrm::instance()->isVisible());

    w.session().mnuLogOff->trigger();
    QVERIFY(!w.session().LoggedOn());
    // The frame may go only after the log-off action returns, so its disappearance is polled.
    QTRY_VERIFY(!mail::ui::TCommsFrm::instance());

    // The next operator, without the communication right, sees no frames.
    s.logOn(QStringLiteral("Jones"), QStringLiteral("pw"));
    QVERIFY(w.session().LoggedOn());
    QVERIFY(!w.session().mnuCommunication->menuAction()->isEnabled());
    // The next log-on leaves no comms frame open.
    QVERIFY(!mail::ui::TCommsFrm::instance());
}
