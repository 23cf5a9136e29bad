// The station with no window: started, fed by the receiver over TCP, and
// stopped, each in its order. This executable links no widgets at all.
#include "core/clock.h"
#include "core/messages.h"
#include "pipeline/dc09.h"
#include "pipeline/dc09listener.h"
#include "pipeline/receiverlink.h"
#include "pipeline/sound.h"
#include "station/station.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/ptypair.h"
#include "support/recordingmessages.h"
#include "support/recordingsoundplayer.h"
#include "support/stationfolders.h"
#include "support/testengine.h"

#include <QCoreApplication>
#include <QFile>
#include <QSerialPort>
#include <QSettings>
#include <QTcpServer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QtTest>

using station::Station;
namespace dc09 = pipeline::dc09;
using Step = station::Station::Step;

namespace {

// Reports whatever time "at" holds. Once it is installed with core::setClock, a test moves time by
// assigning "at".
class FixedClock : public core::Clock
{
public:
    QDateTime now() const override { return at; }
    QDateTime at;
};

// Runs a query and returns the first column of its first row as an int, or -1 when there is no
// row. Every expected count is zero or more, so a query that returns nothing never passes.
int count(store::TDMod &dm, const char *sql)
{
    store::Statement q = dm.database().exec(QString::fromLatin1(sql));
    return q.next() ? q.value(0).toInt() : -1;
}

// Adds an account through the table layer: insert, set the fields, then post. Tests call it only
// after start, once the store's tables are open.
void addAccount(store::TDMod &dm, const QString &number)
{
    store::Table &a = *dm.tbAccounts;
    a.insert();
    a.field(QStringLiteral("AccountNo")).setValue(number);
    a.field(QStringLiteral("Name")).setValue(QStringLiteral("Bakery"));
    a.post();
}

} // namespace

class TestStation : public QObject
{
    Q_OBJECT
private slots:
    void takesAFrameWithNoWindow();
    void startUpAndShutDownKeepTheirOrder();
    void stopWithoutStartLeavesTheSettingsAlone();
    void runsADc09ReceiverPerLink();
    void severalLinksShareTheRoad();
    void oneOwnerOfTheReceiverLinks();
    void serverAwayAtStartUp();
    void stoppedOwnerLetsTheLinksGo();
};

void TestStation::takesAFrameWithNoWindow()
{
    // The test runs under QTEST_GUILESS_MAIN, so the application object must not be a widget
    // application.
    QVERIFY(!QCoreApplication::instance()->inherits("QApplication"));
    StationFolders folders;
    RecordingMessages messages;
    RecordingSoundPlayer sound;
    // The sound player is global. It is reset to null after the station is destroyed, before the
    // messages are checked.
    pipeline::SetSoundPlayer(&sound);
    {
        Station station(folders.options());
        QSignalSpy counts(&station, &Station::countsChanged);
        QSignalSpy queue(&station, &Station::queueChanged);
        QSignalSpy arrived(&station, &Station::alarmArrived);
        station.start();
        QVERIFY(station.link().isListening());
        addAccount(station.dm(), QStringLiteral("1234"));

        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, folders.port());
        QVERIFY(socket.waitForConnected(3000));
        // The status changes only once the station has accepted the connection through the event
        // loop, so the check is polled.
        QTRY_COMPARE(station.statusText(0), QStringLiteral("Status: Receiving Data..."));
        // A burglary on account 1234, area 1, zone 15: prompted, High.
        socket.write("5011 181234E13001015\x14");
        // The station answers a frame with a single byte. The 10-second timeout leaves room for
        // storing and processing.
        QTRY_COMPARE_WITH_TIMEOUT(socket.bytesAvailable(), 1, 10000);
        QCOMPARE(socket.readAll(), QByteArray("\x06"));
        // The frame is stored and then processed into Pending. Afterwards, no stored frame may be
        // left unprocessed.
        QTRY_COMPARE_WITH_TIMEOUT(count(station.dm(), "SELECT COUNT(*) FROM Pending"), 1, 10000);
        QCOMPARE(count(station.dm(), "SELECT COUNT(*) FROM Comms WHERE Processed IS NULL"), 0);
        // The one High alarm shows up as 1 in slot 2 of PriorityCounts.
        QCOMPARE(station.dm().PriorityCounts[2], 1);
        QCOMPARE(station.statusText(3), QStringLiteral("Receiver: Online"));
        // What a window would follow, told as signals.
        QVERIFY(!counts.isEmpty());
        QVERIFY(!queue.isEmpty());
        QCOMPARE(arrived.size(), 1);
        QVERIFY(!sound.played().isEmpty());

        // Changed just before stop, because stop writes the settings back. The value is read from
        // the settings file only after the station has been destroyed.
        station.settings().EmailHost = QStringLiteral("smtp.example.net");
        station.stop();
        QVERIFY(!station.link().isListening());
        // Stopping the station closes the receiver's connection as well as the listening port.
        socket.waitForDisconnected(3000);
        QCOMPARE(socket.state(), QAbstractSocket::UnconnectedState);
    }
    QCOMPARE(folders.setting(QStringLiteral("Communication"), QStringLiteral("Email Host")),
             QStringLiteral("smtp.example.net"));
    pipeline::SetSoundPlayer(nullptr);
    // On failure, QVERIFY2 prints every recorded message joined with "|".
    QVERIFY2(messages.all().isEmpty(), qPrintable(messages.all().join(QLatin1Char('|'))));
}

// A "dc09" link of the list: the station runs its DC-09 receiver, keeps it
// while the link stays the same, and closes it when the link goes.
void TestStation::runsADc09ReceiverPerLink()
{
    StationFolders folders;
    RecordingMessages messages;
    RecordingSoundPlayer sound;
    pipeline::SetSoundPlayer(&sound);
    {
        Station station(folders.options());
        station.start();
        addAccount(station.dm(), QStringLiteral("1234"));
        // Ties the DC-09 account C0FFEE to station account 1234. The Pending check below looks for
        // the alarm under 1234.
        store::Transmitter t{0, QStringLiteral("0"), QStringLiteral("C0FFEE"), QStringLiteral("1234"),
                             {}, false, 0};
        store::TransmitterStore(station.dm().database()).insert(t);
        quint16 port = 0;
        {
            // Listening on port 0 lets the system pick a free port. The probe closes when the
            // block ends, so the DC-09 listener can bind that port.
            QTcpServer probe; // a free port, given back at once
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        pipeline::Dc09Options options;
        options.tcpPort = port;
        options.listenAddress = QStringLiteral("127.0.0.1");
        const QList<pipeline::LinkSettings> links{pipeline::toSettings(options)};
        // Passing the current Port setting leaves the main link as it is; only the list of extra
        // links changes.
        station.applyLinks(station.settings().Port, links);
        QCOMPARE(station.dc09ListenerCount(), 1);
        pipeline::Dc09Listener *listener = &station.dc09Listener(0);
        QCOMPARE(listener->tcpPort(), port);

        QTcpSocket panel;
        panel.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(panel.waitForConnected(3000));
        dc09::Outgoing alarm;
        alarm.token = "ADM-CID";
        alarm.sequence = "0001";
        alarm.account = "C0FFEE";
        alarm.data = "#C0FFEE|1130 01 015";
        panel.write(dc09::frame(dc09::body(alarm)));
        // The reply ends with a carriage return, so the test waits for that. peek leaves the bytes
        // in place for readAll.
        QTRY_VERIFY_WITH_TIMEOUT(panel.bytesAvailable() > 0 && panel.peek(1024).endsWith('\r'), 10000);
        // The acknowledgement repeats the alarm's sequence number and account.
        QVERIFY(panel.readAll().contains("\"ACK\"0001L0#C0FFEE[]"));
        QCOMPARE(count(station.dm(), "SELECT COUNT(*) FROM Pending WHERE AccNo = '1234'"), 1);
        QCOMPARE(station.transmittersOnline(), 1);
        QTRY_COMPARE(station.statusToolTip(0), QStringLiteral("IP transmitters online: 1 of 1"));

        // Applying the same list again must keep the same listener object, which the pointer
        // comparison proves.
        station.applyLinks(station.settings().Port, links);
        QCOMPARE(&station.dc09Listener(0), listener);
        // An empty list closes the listener and clears the transmitter tooltip.
        station.applyLinks(station.settings().Port, {});
        QCOMPARE(station.dc09ListenerCount(), 0);
        QCOMPARE(station.statusToolTip(0), QString());
        station.stop();
    }
    pipeline::SetSoundPlayer(nullptr);
    // Only errors are checked here. Notices do not fail this test.
    QVERIFY2(messages.errors.isEmpty(), qPrintable(messages.errors.join(QLatin1Char('|'))));
}

void TestStation::startUpAndShutDownKeepTheirOrder()
{
    // Each step is checked against what has, and has not yet, happened.
    StationFolders folders;
    // The receiver start then fails with one notice. That notice is how each step tells whether
    // the receiver start has happened yet.
    folders.stopReceiver(); // the receiver's start is tried, and fails where it shows
    folders.setSetting(QStringLiteral("Communication"), QStringLiteral("Email Host"),
                       QStringLiteral("before"));
    RecordingMessages messages;
    QList<Step> steps;
    QStringList faults;
    bool dataModuleGone = false;
    bool goneAfterStop = false;
    // Records a step's name and the broken rule when the check fails. valueToKey needs Step to be
    // registered with the meta-object system.
    auto fault = [&](Step s, bool ok, const char *what) {
        if (!ok)
            faults << QStringLiteral("%1: %2")
                          .arg(QLatin1String(QMetaEnum::fromType<Step>().valueToKey(int(s))),
                               QLatin1String(what));
    };
    {
        Station station(folders.options());
        store::TDMod &dm = station.dm();
        // Notes when the data module is destroyed, and whether Stopped was already the last step
        // seen at that moment.
        connect(&dm, &QObject::destroyed, &dm, [&] {
            dataModuleGone = true;
            goneAfterStop = !steps.isEmpty() && steps.last() == Step::Stopped;
        });
        connect(&station, &Station::stepDone, &station, [&](Step s) {
            steps << s;
            // Captures at each step whether the tables are open, the port is listening, the
            // in-memory setting was read from the file, the receiver notice was given, and what
            // the file now holds.
            const bool open = dm.tbPending->isOpen();
            const bool listening = station.link().isListening();
            const bool read = station.settings().EmailHost == QStringLiteral("before");
            const bool warned = !messages.notices.isEmpty();
            const QString written = folders.setting(QStringLiteral("Communication"),
                                                    QStringLiteral("Email Host"));
            switch (s) {
            case Step::StoreSetUp:
            case Step::DataModuleCreated:
            case Step::LanguageMenu:
                // Before LinkStarted the station must not have opened tables, read settings or
                // opened the port.
                fault(s, !open && !read && !listening, "nothing opened or read yet");
                break;
            case Step::LinkStarted:
                // At LinkStarted the tick timer already runs while the tables are still closed.
                fault(s, station.link().TickTmr()->isActive() && !open, "tick before the tables");
                break;
            case Step::StoreOpened:
            case Step::Counted:
                fault(s, open && !read, "tables open before the settings are read");
                break;
            case Step::SettingsRead:
            case Step::BacklogProcessed:
                fault(s, read && !listening, "settings read before the port opens");
                break;
            case Step::PortOpened:
                // When the port opens, the receiver notice has not been given yet. In the next
                // steps both must hold.
                fault(s, listening && !warned, "port open before the receiver is started");
                break;
            case Step::ReceiverStarted:
            case Step::DateFormatsApplied:
            case Step::Running:
                fault(s, listening && warned, "receiver started once the port is open");
                break;
            case Step::PortClosed:
                // At PortClosed the file still holds "before": the in-memory "after" has not been
                // written yet.
                fault(s, !listening && written == QStringLiteral("before"),
                      "port closed before the settings are written");
                break;
            case Step::SettingsWritten:
                fault(s, written == QStringLiteral("after") && open,
                      "settings written while the data module lives");
                break;
            case Step::Stopped:
                // At Stopped the tables are closed but the data module itself is not yet
                // destroyed. It goes after this step.
                fault(s, !dataModuleGone && open, "the data module goes last");
                break;
            }
        });
        station.start();
        station.settings().EmailHost = QStringLiteral("after");
        station.stop();
        // A second stop must emit no step. The list below contains Stopped exactly once.
        station.stop(); // once only
    }
    QVERIFY(dataModuleGone);
    QVERIFY(goneAfterStop);
    QCOMPARE(faults, QStringList());
    const QList<Step> expected{
        Step::StoreSetUp,      Step::DataModuleCreated, Step::LanguageMenu,
        Step::LinkStarted,     Step::StoreOpened,       Step::Counted,
        Step::SettingsRead,    Step::BacklogProcessed,  Step::PortOpened,
        Step::ReceiverStarted, Step::DateFormatsApplied, Step::Running,
        Step::PortClosed,      Step::SettingsWritten,   Step::Stopped,
    };
    QCOMPARE(steps, expected);
    QCOMPARE(messages.notices, QStringList{QStringLiteral("Rovask execution failed !")});
    // The notice's kind is the one given to receiver-start failures.
    QCOMPARE(messages.noticeKinds, QStringList{QStringLiteral("receiver.start")});
    QVERIFY(messages.warnings.isEmpty());
}

void TestStation::stopWithoutStartLeavesTheSettingsAlone()
{
    // A station that never read its settings must not write defaults over them.
    StationFolders folders;
    folders.setSetting(QStringLiteral("Communication"), QStringLiteral("Email Host"),
                       QStringLiteral("kept"));
    {
        // Constructed and destroyed without start: the settings were never read, so nothing may be
        // written back.
        Station station(folders.options());
    }
    QCOMPARE(folders.setting(QStringLiteral("Communication"), QStringLiteral("Email Host")),
             QStringLiteral("kept"));
    // Port is also left as the folders wrote it.
    QCOMPARE(folders.setting(QStringLiteral("Communication"), QStringLiteral("Port")),
             QString::number(folders.port()));
}

void TestStation::severalLinksShareTheRoad()
{
    // The serial link needs a pseudo-terminal pair, which PtyPair cannot make without its helper.
    if (!PtyPair::available())
        QSKIP("socat is needed for a serial line (scripts/deps.sh --test installs it)");
    StationFolders folders;
    PtyPair line(folders.root());
    QVERIFY(line.open());
    QTcpServer receiver;
    QVERIFY(receiver.listen(QHostAddress::LocalHost));
    {
        QSettings ini(folders.settingsPath(), QSettings::IniFormat);
        // Each entry is a kind followed by key and value pairs. The loop writes the kind, then the
        // pairs starting at index 1.
        const QList<QStringList> links{
            {QStringLiteral("serial"), QStringLiteral("Device"), line.stationEnd(),
             QStringLiteral("Speed"), QStringLiteral("115200")},
            {QStringLiteral("client"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"),
             QStringLiteral("Port"), QString::number(receiver.serverPort())},
            // Another program's kind: kept, not used.
            {QStringLiteral("pager"), QStringLiteral("Number"), QStringLiteral("12, 34")},
        };
        ini.beginWriteArray(QStringLiteral("Receiver Links"), int(links.size()));
        for (int i = 0; i < links.size(); ++i) {
            ini.setArrayIndex(i);
            ini.setValue(QStringLiteral("Kind"), links[i][0]);
            // k + 1 < size stops before a key that has no value after it.
            for (qsizetype k = 1; k + 1 < links[i].size(); k += 2)
                ini.setValue(links[i][k], links[i][k + 1]);
        }
        ini.endArray();
    }
    RecordingMessages messages;
    RecordingSoundPlayer sound;
    pipeline::SetSoundPlayer(&sound);
    {
        Station station(folders.options());
        QSignalSpy tips(&station, &Station::statusToolTipChanged);
        station.start();
        addAccount(station.dm(), QStringLiteral("1234"));
        // The unknown kind is counted as a link, but it is never opened.
        QCOMPARE(station.extraLinkCount(), 3);
        QTRY_VERIFY(station.extraLink(0).isOpen() && station.extraLink(1).isOpen());
        QVERIFY(!station.extraLink(2).isOpen());
        // No link counts as online until it has received data.
        QCOMPARE(station.statusText(3), QStringLiteral("Receivers: 0 of 3 online"));
        QVERIFY2(station.statusToolTip(3).contains(
                     QStringLiteral("Serial line %1 \u2014 Receiver: Offline").arg(line.stationEnd())),
                 qPrintable(station.statusToolTip(3)));

        // A heartbeat on the serial line, an alarm from the receiver we
        // connected to: each answered on its own link, the alarm prompted.
        QSerialPort rxLine(line.receiverEnd());
        QVERIFY(rxLine.open(QIODevice::ReadWrite));
        rxLine.write(QByteArray("1011") + QByteArray(11, ' ') + '@' + QByteArray(4, ' ') + '\x14');
        // flush may report false when nothing is left to write, so an empty write buffer also
        // passes.
        QVERIFY(rxLine.flush() || rxLine.bytesToWrite() == 0);
        QTRY_COMPARE(rxLine.bytesAvailable(), 1);
        QCOMPARE(rxLine.readAll(), QByteArray("\x06"));
        QTRY_COMPARE(station.statusText(3), QStringLiteral("Receivers: 1 of 3 online"));
        QTRY_VERIFY(receiver.hasPendingConnections());
        // The unique_ptr owns the accepted socket and deletes it when the block ends.
        std::unique_ptr<QTcpSocket> rx(receiver.nextPendingConnection());
        rx->write("5011 181234E13001015\x14");
        rx->flush();
        QTRY_COMPARE(rx->bytesAvailable(), 1);
        QCOMPARE(rx->readAll(), QByteArray("\x06"));
        QTRY_COMPARE(station.statusText(3), QStringLiteral("Receivers: 2 of 3 online"));
        QTRY_COMPARE_WITH_TIMEOUT(count(station.dm(), "SELECT COUNT(*) FROM Pending"), 1, 10000);
        QVERIFY(!tips.isEmpty());

        // Settings applied again with the serial line as it was: it runs on,
        // untouched; the receiver we connected to is dropped.
        pipeline::ReceiverLink *serial = &station.extraLink(0);
        // Copies the links as read from the settings and drops the client entry at index 1. The
        // serial entry and the unknown kind remain.
        QList<pipeline::LinkSettings> kept = station.settings().Links;
        kept.removeAt(1);
        QVERIFY(station.applyLinks(QString::number(folders.port()), kept));
        QCOMPARE(station.extraLinkCount(), 2);
        // The serial link is the same object as before, so reapplying did not reopen it.
        QCOMPARE(&station.extraLink(0), serial);
        QVERIFY(serial->isOpen());
        // Removing the client link closes its connection, and the receiver side sees it drop.
        QTRY_COMPARE(rx->state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(station.statusText(3), QStringLiteral("Receivers: 1 of 2 online"));
        station.stop();
    }
    // Written back as read, the unknown kind with its values.
    QSettings ini(folders.settingsPath(), QSettings::IniFormat);
    QCOMPARE(ini.beginReadArray(QStringLiteral("Receiver Links")), 3);
    ini.setArrayIndex(2);
    // The unknown kind's value, comma included, comes back unchanged.
    QCOMPARE(ini.value(QStringLiteral("Kind")).toString(), QStringLiteral("pager"));
    QCOMPARE(ini.value(QStringLiteral("Number")).toString(), QStringLiteral("12, 34"));
    ini.endArray();
    pipeline::SetSoundPlayer(nullptr);
    QVERIFY2(messages.all().isEmpty(), qPrintable(messages.all().join(QLatin1Char('|'))));
}

// A station that stops with its store still open hands the links over at
// once, not when its connection ends.
void TestStation::stoppedOwnerLetsTheLinksGo()
{
    // Two programs can share a store only on a server. A store file is used by one program.
    if (!testengine::onServer())
        QSKIP("several programs share a store on a server only");
    StationFolders first;
    RecordingMessages messages;
    RecordingSoundPlayer sound;
    pipeline::SetSoundPlayer(&sound);
    // Resets the sound player on every exit from the test, including a failed check.
    const auto restore = qScopeGuard([] { pipeline::SetSoundPlayer(nullptr); });
    StationFolders second;
    // The second folder points at the first's store and port, so both stations compete for the
    // same receiver links.
    second.setSetting(QStringLiteral("Store"), QStringLiteral("Connection"),
                      first.setting(QStringLiteral("Store"), QStringLiteral("Connection")));
    second.setSetting(QStringLiteral("Communication"), QStringLiteral("Port"),
                      QString::number(first.port()));
    Station a(first.options());
    a.start();
    Station b(second.options());
    b.start();
    // The station that starts first takes the links. The other stands by.
    QVERIFY(a.ownsReceiver());
    QVERIFY(!b.ownsReceiver());

    a.stop();
    // The store connection stays open after stop. Handover must therefore come from stopping, not
    // from the connection ending.
    QVERIFY(a.dm().database().isOpen());
    QTRY_VERIFY_WITH_TIMEOUT(b.ownsReceiver(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(b.link().isListening(), 10000);
}

// Two stations on one store: one owns the receiver links, runs supervision
// and the watchdog; the other stands by. The owner that loses its connection
// gives the port up; when the owner goes, the other takes over, with the
// supervision the last owner had not done yet.
void TestStation::oneOwnerOfTheReceiverLinks()
{
    StationFolders first;
    RecordingMessages messages;
    RecordingSoundPlayer sound;
    pipeline::SetSoundPlayer(&sound);
    // Puts back the real clock and clears the sound player on every exit from the test.
    const auto restore = qScopeGuard([] {
        core::setClock(nullptr);
        pipeline::SetSoundPlayer(nullptr);
    });
    if (!testengine::onServer()) {
        // A store file has one program: always the owner, nothing to compete for.
        Station station(first.options());
        station.start();
        QVERIFY(station.ownsReceiver());
        QVERIFY(station.link().isListening());
        // The no-signal timer runs only on the owner, as the standby checks below show.
        QVERIFY(station.dm().NoSigTimer->isActive());
        QCOMPARE(station.statusText(3), QStringLiteral("Receiver: Offline"));
        return;
    }
    // Monday 17:59:50; the site must close by 18:00.
    FixedClock clock;
    clock.at = QDateTime(QDate(2026, 12, 7), QTime(17, 59, 50));
    core::setClock(&clock);
    StationFolders second;
    second.setSetting(QStringLiteral("Store"), QStringLiteral("Connection"),
                      first.setting(QStringLiteral("Store"), QStringLiteral("Connection")));
    second.setSetting(QStringLiteral("Communication"), QStringLiteral("Port"),
                      QString::number(first.port()));
    // Held through unique_ptr so that one station can be destroyed partway through with reset.
    std::array<std::unique_ptr<Station>, 2> stations{std::make_unique<Station>(first.options()),
                                                     std::make_unique<Station>(second.options())};
    std::array<std::unique_ptr<QSignalSpy>, 2> owners;
    for (size_t i = 0; i < 2; ++i) {
        // Each spy is attached before its station starts, so the ownership changes that follow are
        // recorded.
        owners[i] = std::make_unique<QSignalSpy>(stations[i].get(), &Station::receiverOwnerChanged);
        stations[i]->start();
    }
    Station &a = *stations[0];
    Station &b = *stations[1];
    QVERIFY(a.ownsReceiver());
    QVERIFY(a.link().isListening());
    QVERIFY(!b.ownsReceiver());
    QCOMPARE(b.statusText(3), QStringLiteral("Receiver: standby"));
    QVERIFY(!b.statusToolTip(3).isEmpty());
    // No port, no watchdog, no supervision on the standby, and it stays so
    // while the owner lives.
    QTest::qWait(2500);
    QVERIFY(!b.ownsReceiver());
    QVERIFY(!b.link().isListening());
    QVERIFY(!b.link().TickTmr()->isActive());
    QVERIFY(!b.dm().NoSigTimer->isActive());
    QVERIFY(a.dm().NoSigTimer->isActive());
    {
        store::Database &db = a.dm().database();
        store::WriteScope scope(db);
        db.ensureWriteLock();
        // The account is written directly under the store's write lock, with MonCloseTime 18:00:00
        // and MonCloseExcept bound to true. It is a site that supervision watches for closing.
        db.exec(QStringLiteral("INSERT INTO Accounts (AccountNo, Name, OCStatus, MonCloseTime, "
                               "MonCloseExcept) VALUES ('1234', 'Bakery', 0, '18:00:00', ?)"),
                {true});
        scope.commit();
    }

    // The owner's connection is cut, as a failing network cuts it: it gives
    // the port up at once (the receiver's connection drops), and whichever
    // program gets the lock next opens it.
    QTcpSocket rx;
    rx.connectToHost(QHostAddress::LocalHost, first.port());
    QVERIFY(rx.waitForConnected(3000));
    // Waits until the owner has accepted the receiver's connection, so the drop below can be seen.
    QTRY_COMPARE(a.statusText(0), QStringLiteral("Status: Receiving Data..."));
    int backend = 0;
    {
        // pg_backend_pid names the server process behind the owner's connection. A second
        // connection then ends it with pg_terminate_backend.
        store::Statement q = a.dm().database().exec(QStringLiteral("SELECT pg_backend_pid()"));
        QVERIFY(q.next());
        backend = q.value(0).toInt();
    }
    testengine::OtherConnection admin(
        QDir(first.programFolder()).filePath(QStringLiteral("data/quorvel.db")));
    admin.scalar(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(backend));
    QTRY_COMPARE_WITH_TIMEOUT(rx.state(), QAbstractSocket::UnconnectedState, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!owners[0]->isEmpty(), 5000);
    // The first ownership change on the cut station carries false, meaning it gave the links up.
    QCOMPARE(owners[0]->first().first().toBool(), false);
    // Either station may win the lock, so the test only requires that exactly one owns and then
    // names the roles.
    QTRY_VERIFY_WITH_TIMEOUT(a.ownsReceiver() != b.ownsReceiver(), 10000);
    Station &owner = a.ownsReceiver() ? a : b;
    Station &standby = a.ownsReceiver() ? b : a;
    QTRY_VERIFY_WITH_TIMEOUT(owner.link().isListening(), 10000);
    QVERIFY(!standby.link().isListening());
    QCOMPARE(standby.statusText(3), QStringLiteral("Receiver: standby"));
    // No stored frame yet: supervision has not raised anything before the close time.
    QCOMPARE(count(owner.dm(), "SELECT COUNT(*) FROM Comms"), 0);

    // The owner goes between two supervision ticks, just after 18:00, with
    // an event stored and not yet processed: the other takes over, processes
    // that event, and raises the late closing the first never did, once.
    owner.dm().NoSigTimer->stop();
    // One second past the 18:00:00 close time, so the late closing is now due.
    clock.at = QDateTime(QDate(2026, 12, 7), QTime(18, 0, 1));
    {
        store::Database &db = owner.dm().database();
        store::WriteScope scope(db);
        db.ensureWriteLock();
        store::CommsRow left;
        left.at = clock.at;
        left.data = QStringLiteral("181234E60200000");
        owner.dm().events().insertComms(left);
        scope.commit();
    }
    // Index of the owner in the array, so that exactly that station is destroyed.
    const size_t gone = &owner == &a ? 0 : 1;
    stations[gone].reset();
    Station &left = *stations[1 - gone];
    QTRY_VERIFY_WITH_TIMEOUT(left.ownsReceiver(), 10000);
    QVERIFY(left.link().isListening());
    QCOMPARE(left.statusText(3), QStringLiteral("Receiver: Offline"));
    QVERIFY(left.dm().NoSigTimer->isActive());
    // The row left by the owner is processed by the station that takes over, giving one History
    // entry.
    QCOMPARE(count(left.dm(), "SELECT COUNT(*) FROM Comms WHERE Processed IS NULL"), 0);
    QCOMPARE(count(left.dm(), "SELECT COUNT(*) FROM History"), 1);
    // A second stored frame appears once supervision raises the late closing. The next check
    // matches its data exactly.
    QTRY_COMPARE_WITH_TIMEOUT(count(left.dm(), "SELECT COUNT(*) FROM Comms"), 2, 15000);
    QCOMPARE(count(left.dm(), "SELECT COUNT(*) FROM Comms WHERE Data = '181234E45400000'"), 1);
    QTest::qWait(5500); // one more tick: nothing raised twice
    QCOMPARE(count(left.dm(), "SELECT COUNT(*) FROM Comms"), 2);
    QVERIFY2(messages.all().isEmpty(), qPrintable(messages.all().join(QLatin1Char('|'))));
}

// The server cannot be reached when the console starts (its database is not
// there yet, as for a server still starting): the console says so, waits,
// and comes up by itself when the server answers, taking frames again.
void TestStation::serverAwayAtStartUp()
{
    if (!testengine::onServer())
        QSKIP("a store on a server only");
    StationFolders folders;
    RecordingMessages messages;
    // With the database dropped, the store cannot open when the station starts.
    testengine::dropDatabase(folders.storeLocation());
    Station station(folders.options());
    // Attached before start, so the first waiting signal is caught.
    QSignalSpy waiting(&station.dm(), &store::TDMod::waitingForStore);
    station.start();
    QVERIFY(!station.dm().storeOpened());
    QVERIFY(station.dm().isWaitingForStore());
    QCOMPARE(station.statusText(0), QStringLiteral("Store: waiting for the server…"));
    QVERIFY2(messages.notices.value(0).contains(QStringLiteral("tried again")),
             qPrintable(messages.notices.value(0)));
    // Several attempts go by, told once.
    QTest::qWait(1500);
    QVERIFY(!station.dm().storeOpened());
    // Each failed attempt is retried, but only one notice of this kind is recorded.
    QCOMPARE(messages.noticeKinds.count(QStringLiteral("store.open")), 1);
    QVERIFY(messages.errors.isEmpty());

    testengine::createDatabase(folders.storeLocation());
    // Once the database exists again, a later attempt opens the store without any call from the
    // test.
    QTRY_VERIFY_WITH_TIMEOUT(station.dm().storeOpened(), 30000);
    QVERIFY(!station.dm().isWaitingForStore());
    // Two signals arrive: waiting begins, then ends. The second carries false.
    QCOMPARE(waiting.size(), 2);
    QCOMPARE(waiting.at(1).first().toBool(), false);
    // Ownership of the receiver links follows the store's opening. The frame below proves the port
    // takes data again.
    QTRY_VERIFY(station.ownsReceiver());
    QVERIFY(station.statusText(0) != QStringLiteral("Store: waiting for the server…"));
    addAccount(station.dm(), QStringLiteral("1234"));

    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, folders.port());
    QVERIFY(socket.waitForConnected(3000));
    socket.write("5011 181234E13001015\x14");
    QTRY_COMPARE_WITH_TIMEOUT(socket.bytesAvailable(), 1, 10000);
    QCOMPARE(socket.readAll(), QByteArray("\x06"));
    QTRY_COMPARE_WITH_TIMEOUT(count(station.dm(), "SELECT COUNT(*) FROM Pending"), 1, 10000);
    station.stop();
}

QTEST_GUILESS_MAIN(TestStation)
#include "tst_station.moc"
