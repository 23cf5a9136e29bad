// Faults an operator's station meets, against the real running program: a
// store another program keeps locked, a full disk, kills, broken and many
// connections, garbage on the line. Each ends with the same check: every frame
// the receiver saw acknowledged is stored, and every stored row was processed
// exactly once.
#include "core/consolehooks.h"
#include "core/messages.h"
#include "pipeline/receiverlink.h"
#include "pipeline/sound.h"
#include "station/station.h"
#include "store/tdmod.h"
#include "support/floodpeer.h"
#include "support/monitorprocess.h"
#include "support/testengine.h"
#include "support/ptypair.h"
#include "support/recordingmessages.h"
#include "support/recordingsoundplayer.h"
#include "support/stationfolders.h"
#include "support/tempstore.h"
#include "tools/rxsim/rxsimulator.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A test call (602) per account, so each stored row can be told apart.
QList<QByteArray> eventFrames(int count, int firstAccount)
{
    QList<QByteArray> frames;
    for (int i = 0; i < count; ++i)
        frames << QStringLiteral("5011 18%1E60200000")
                      .arg(firstAccount + i, 4, 10, QLatin1Char('0'))
                      .toLatin1();
    return frames;
}

QString dataOf(const QByteArray &frame)
{
    return QString::fromLatin1(frame.mid(5, 15));
}

rxsim::SimulatorOptions simulatorOptions(const MonitorProcess &monitor)
{
    rxsim::SimulatorOptions options;
    options.port = monitor.port();
    options.ackTimeoutMs = 1000;
    options.maxRepeats = 1000;
    options.reconnectMs = 200;
    options.reconnectAttempts = 300;
    return options;
}

int acknowledgedCount(const rxsim::RxSimulator &sim)
{
    int n = 0;
    for (const rxsim::FrameRecord &f : sim.frames())
        n += f.acknowledged() ? 1 : 0;
    return n;
}

bool waitFinished(const std::vector<std::unique_ptr<rxsim::RxSimulator>> &sims, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        bool all = true;
        for (const auto &sim : sims)
            all = all && sim->isFinished();
        if (all)
            return true;
        if (t.elapsed() > timeoutMs)
            return false;
        QTest::qWait(50);
    }
}

// What became of a run: the line of the fault table.
struct Outcome
{
    int sent = 0;
    int acknowledged = 0;
    int rows = 0;
    int processed = 0;
    int lost = 0;       // acknowledged without a row
    int duplicates = 0; // rows beyond the first for one frame
};

// The closing check of every fault. maxDuplicates bounds the rows stored
// twice because an ACK was cut off after its commit (a kill, a dropped line).
void checkOutcome(MonitorProcess &monitor, const char *fault, const QList<QByteArray> &sent,
                  const QList<QByteArray> &acknowledged, int maxDuplicates, int otherRows = 0)
{
    QVERIFY(monitor.waitForProcessing(int(acknowledged.size())));
    QHash<QString, int> rows;
    for (const QVariantList &row : monitor.rows(QStringLiteral("SELECT Data, COUNT(*) FROM Comms GROUP BY Data")))
        rows.insert(row.value(0).toString(), row.value(1).toInt());
    Outcome o;
    o.sent = int(sent.size());
    o.acknowledged = int(acknowledged.size());
    o.rows = monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt();
    // 1 handled; 2 taken but not decodable (reported, not tried again).
    o.processed =
        monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms WHERE Processed IN (1, 2)")).toInt();
    QSet<QString> seen;
    for (const QByteArray &frame : acknowledged) {
        const QString data = dataOf(frame);
        if (seen.contains(data))
            continue;
        seen.insert(data);
        const int n = rows.value(data);
        if (n == 0)
            ++o.lost;
        else
            o.duplicates += n - 1;
    }
    qInfo("FAULT | %s | sent %d | acknowledged %d | rows %d | processed %d | lost %d | duplicated %d",
          fault, o.sent, o.acknowledged, o.rows, o.processed, o.lost, o.duplicates);
    QCOMPARE(o.lost, 0);
    QVERIFY2(o.duplicates <= maxDuplicates, qPrintable(QString::number(o.duplicates)));
    QCOMPARE(o.processed, o.rows);
    QCOMPARE(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms WHERE Processed = 2")).toInt(),
             otherRows);
    // One History row per event of a registered account without rules.
    QCOMPARE(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM History")).toInt(), o.rows - otherRows);
    if (!testengine::onServer())
        QCOMPARE(monitor.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

QList<QByteArray> acknowledgedFrames(const rxsim::RxSimulator &sim)
{
    QList<QByteArray> out;
    for (const rxsim::FrameRecord &f : sim.frames()) {
        if (f.acknowledged() && !f.interleavedHeartbeat)
            out << f.text;
    }
    return out;
}

// Sends one frame on a fresh connection and waits for its ACK.
bool sendAndAck(quint16 port, const QByteArray &frame, int timeoutMs = 5000)
{
    QTcpSocket rx;
    rx.connectToHost(QHostAddress::LocalHost, port);
    if (!rx.waitForConnected(5000))
        return false;
    rx.write(frame + '\x14');
    QElapsedTimer t;
    t.start();
    QByteArray got;
    while (t.elapsed() < timeoutMs && !got.contains('\x06')) {
        rx.waitForReadyRead(100);
        got += rx.readAll();
    }
    rx.disconnectFromHost();
    return got.contains('\x06');
}

bool runCommand(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return false;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Waits, still dispatching events, until something listens on the port.
bool waitListening(quint16 port, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        QElapsedTimer attempt;
        attempt.start();
        while (probe.state() != QAbstractSocket::ConnectedState &&
               probe.state() != QAbstractSocket::UnconnectedState && attempt.elapsed() < 1000)
            QTest::qWait(10);
        if (probe.state() == QAbstractSocket::ConnectedState) {
            probe.abort();
            return true;
        }
        probe.abort();
        QTest::qWait(20);
    }
    return false;
}

// A small tmpfs on a folder, taken away again at the end.
class TmpfsMount
{
public:
    TmpfsMount(const QString &folder, const QString &size) : m_folder(folder)
    {
        QDir().mkpath(folder);
        m_mounted = runCommand(QStringLiteral("mount"),
                               {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                QStringLiteral("size=") + size, QStringLiteral("tmpfs"), folder},
                               &m_error);
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            runCommand(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    bool mounted() const { return m_mounted; }
    QByteArray error() const { return m_error; }

private:
    QString m_folder;
    bool m_mounted = false;
    QByteArray m_error;
};

// Takes every byte left on the file system of folder; returns the file.
QString fillDisk(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("filler"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path;
    const QByteArray block(4096, 'x');
    while (file.write(block) == block.size() && file.flush()) {
    }
    file.close();
    return path;
}

// A station in this process, as the program runs one, with its boxes and
// sounds answered by the test.
struct InProcessStation
{
    InProcessStation()
    {
        core::setMessages(&messages);
        pipeline::SetSoundPlayer(&sound);
        station = std::make_unique<station::Station>(folders.options());
    }
    ~InProcessStation()
    {
        station.reset();
        pipeline::SetSoundPlayer(nullptr);
        core::setMessages(nullptr);
    }
    // Accounts first..first+count-1, each with a rule for the test call 602.
    void registerAccounts(int count, int first, int action)
    {
        store::Database &db = station->dm().database();
        store::WriteScope scope(db);
        db.ensureWriteLock();
        for (int i = first; i < first + count; ++i) {
            const QString account = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
            db.exec(QStringLiteral("INSERT INTO Accounts (AccountNo, Name) VALUES (?, ?)"),
                    {account, QStringLiteral("Site %1").arg(i)});
            db.exec(QStringLiteral("INSERT INTO Actions (AccountNo, ActionID, EventCode, IDType, "
                                   "AlmPriority, AlmAction, ResAction) VALUES (?, ?, 602, 0, 3, ?, ?)"),
                    {account, i, action, action});
        }
        scope.commit();
    }
    int scalar(const QString &sql)
    {
        store::Statement q = station->dm().database().exec(sql);
        return q.next() ? q.value(0).toInt() : -1;
    }

    StationFolders folders;
    RecordingMessages messages;
    RecordingSoundPlayer sound;
    std::unique_ptr<station::Station> station;
};

// Console hooks that fail, as a console that cannot read what it shows does.
class FailingHooks : public core::ConsoleHooks
{
public:
    void UpdateQueueControls() override
    {
        ++calls;
        throw std::runtime_error("the console could not read the queue");
    }
    int calls = 0;
};

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT
private slots:
    void storeLockedDuringStream();
    void killedAndRestarted_data();
    void killedAndRestarted();
    void killedDuringSerialStream();
    void receiverDropsMidFrame();
    void tenConnectionsAtOnce();
    void burstSentWithoutWaiting();
    void garbageOnTheLine_data();
    void garbageOnTheLine();
    void diskFull();
    void outboxRefusesDuringStream();
    void boxOpenedWhileStoreHeld();
    void pipelinedReceiverThroughLongLock();
    void repeatsOnTwoConnectionsDuringLock();
    void peerThatNeverReads();
    void failureAfterCommit();
    void backlogFailureKeepsPortOpen();
    void serverGoesAwayMidStream_data();
    void serverGoesAwayMidStream();
    void countersHeldByAnotherProgram();
    void ownerKilledStandbyTakesOver();
};

void TestFaults::storeLockedDuringStream()
{
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(300, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.rate = 50;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTest::qWait(1500);

    ForeignWriteLock lock(monitor.storePath());
    QVERIFY(lock.isHeld());
    // A frame in the middle of its commit when the lock came may still get through.
    QTest::qWait(1000);
    const int ackedWhenLocked = acknowledgedCount(sim);
    const int rowsWhenLocked = monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt();
    QTest::qWait(9000);
    QCOMPARE(acknowledgedCount(sim), ackedWhenLocked);
    QVERIFY(!sim.isFinished());
    QVERIFY(sim.summary().repeats > 0);
    lock.release();

    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    // The repeats made while the store was locked are neither stored twice nor
    // answered twice: an extra ACK would acknowledge a later frame too early.
    // One exception the monitor cannot tell apart: a repeat sent while its
    // ACK was on the wire, at the moment the lock went, arrives as a new frame
    // and is stored and answered as one. At most once per lock.
    const int crossed = sim.summary().unexpectedAcks;
    QVERIFY2(crossed <= 1, qPrintable(sim.summaryLines().join(u'\n')));
    QVERIFY(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt() <=
            int(frames.size()) + crossed);
    QVERIFY(rowsWhenLocked < frames.size());
    checkOutcome(monitor, "store locked 10 s", frames, acknowledgedFrames(sim), crossed);
    QVERIFY(monitor.output().contains("Notice (store.busy):"));
    QVERIFY(monitor.terminate());
}

void TestFaults::killedAndRestarted_data()
{
    QTest::addColumn<bool>("pipelined");
    QTest::newRow("waiting for each ACK") << false;
    QTest::newRow("pipelined") << true;
}

void TestFaults::killedAndRestarted()
{
    QFETCH(bool, pipelined);
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(800, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.rate = 200;
    options.pipelined = pipelined;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    const int kills = 5;
    for (int k = 0; k < kills; ++k) {
        QTest::qWait(200 + QRandomGenerator::global()->bounded(600));
        monitor.kill();
        QTest::qWait(QRandomGenerator::global()->bounded(300));
        QVERIFY2(monitor.start(), monitor.output().constData());
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 120000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    // Pipelined, every frame in flight at a kill may be stored and not acknowledged.
    checkOutcome(monitor, pipelined ? "kill -9 x5, pipelined" : "kill -9 x5", frames,
                 acknowledgedFrames(sim), pipelined ? kills * 64 : kills);
    QVERIFY(monitor.terminate());
}

void TestFaults::killedDuringSerialStream()
{
    QUORVEL_SQLITE_ONLY("the serial line, the same on both engines");
    if (!PtyPair::available())
        QSKIP("socat is needed for a serial line (scripts/deps.sh --test installs it)");
    MonitorProcess monitor;
    PtyPair line(monitor.workFolder());
    QVERIFY(line.open());
    line.addToSettings(QDir(monitor.configFolder()).filePath(QStringLiteral("Quorvel.ini")));
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(400, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    // The receiver's end of the line stays open through the kills: the
    // monitor's end goes and comes back, and the receiver repeats what has
    // no ACK.
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.serialDevice = line.receiverEnd();
    options.rate = 200;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    const int kills = 3;
    for (int k = 0; k < kills; ++k) {
        QTest::qWait(200 + QRandomGenerator::global()->bounded(600));
        monitor.kill();
        QTest::qWait(QRandomGenerator::global()->bounded(300));
        QVERIFY2(monitor.start(), monitor.output().constData());
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 120000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    QCOMPARE(sim.summary().unexpectedAcks, 0);
    checkOutcome(monitor, "kill -9 x3, serial line", frames, acknowledgedFrames(sim), kills);
    QVERIFY(monitor.terminate());
}

void TestFaults::receiverDropsMidFrame()
{
    QUORVEL_SQLITE_ONLY("the receiver line, the same on both engines");
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(40, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    QList<QByteArray> acknowledged;
    int cutAfterSend = 0;
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray &frame = frames.at(i);
        {
            // Cut anywhere inside the frame, before its DC4; closed or reset.
            QTcpSocket rx;
            rx.connectToHost(QHostAddress::LocalHost, monitor.port());
            QVERIFY(rx.waitForConnected(5000));
            rx.write(frame.left(1 + i % (frame.size() - 1)));
            QVERIFY(rx.waitForBytesWritten(5000));
            QTest::qWait(20);
            if (i % 2)
                rx.abort();
            else
                rx.disconnectFromHost();
        }
        if (i % 5 == 4) {
            // The whole frame, and the line drops before its ACK is read.
            QTcpSocket rx;
            rx.connectToHost(QHostAddress::LocalHost, monitor.port());
            QVERIFY(rx.waitForConnected(5000));
            rx.write(frame + '\x14');
            QVERIFY(rx.waitForBytesWritten(5000));
            rx.abort();
            ++cutAfterSend;
        }
        // Repeated on a new connection.
        QVERIFY2(sendAndAck(monitor.port(), frame), frame.constData());
        acknowledged << frame;
    }
    QVERIFY(monitor.waitForProcessing(int(frames.size())));
    // A frame stored before its line dropped is stored again by the repeat.
    checkOutcome(monitor, "disconnect mid-frame, reconnect, repeat", frames, acknowledged,
                 cutAfterSend);
    QVERIFY(monitor.terminate());
}

void TestFaults::tenConnectionsAtOnce()
{
    QUORVEL_SQLITE_ONLY("the receiver port, the same on both engines");
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const int perConnection = 150;
    QVERIFY(monitor.registerAccounts(10 * perConnection));
    std::vector<std::unique_ptr<rxsim::RxSimulator>> sims;
    QList<QByteArray> all;
    for (int c = 0; c < 10; ++c) {
        rxsim::SimulatorOptions options = simulatorOptions(monitor);
        options.ackTimeoutMs = 4000;
        options.pipelined = c % 2 == 1;
        const QList<QByteArray> frames = eventFrames(perConnection, 1 + c * perConnection);
        all += frames;
        sims.push_back(std::make_unique<rxsim::RxSimulator>(options, frames));
    }
    for (auto &sim : sims)
        sim->start();
    QVERIFY(waitFinished(sims, 120000));
    QList<QByteArray> acknowledged;
    for (auto &sim : sims) {
        QVERIFY2(sim->summary().allAcknowledged(), qPrintable(sim->summaryLines().join(u'\n')));
        // Each ACK went back on the connection that carried its frame. A repeat
        // is only a late ACK on a loaded machine; the outcome check below
        // proves it stored nothing twice.
        QCOMPARE(sim->summary().unexpectedAcks, 0);
        acknowledged += acknowledgedFrames(*sim);
    }
    checkOutcome(monitor, "ten connections at once", all, acknowledged, 0);
    QCOMPARE(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt(), int(all.size()));
    QVERIFY(monitor.terminate());
}

void TestFaults::burstSentWithoutWaiting()
{
    QUORVEL_SQLITE_ONLY("the receiver port, the same on both engines");
    // Far more than a socket's read buffer holds, sent at once; then the
    // receiver only waits. Every frame must still be taken and answered.
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(6000, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    {
        // Every call is put in front of an operator: the heaviest processing.
        QSqlQuery q(monitor.openStore());
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO Actions (AccountNo, ActionID, EventCode, IDType, AlmPriority, AlmAction, "
            "ResAction) SELECT AccountNo, rowid, 602, 0, 3, 2, 2 FROM Accounts")));
    }
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.pipelined = true;
    options.ackTimeoutMs = 10000;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 180000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    QVERIFY(monitor.waitForProcessing(int(frames.size()), 120000));
    QCOMPARE(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Pending")).toInt(),
             int(frames.size()));
    QCOMPARE(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt(),
             int(frames.size()));
    QVERIFY(monitor.terminate());
}

void TestFaults::garbageOnTheLine_data()
{
    QTest::addColumn<QByteArray>("garbage");
    QTest::addColumn<int>("eventRows"); // rows the garbage itself stores
    QTest::addColumn<int>("unlogged");  // of those, rows that are no event to log
    // A run too long to be a frame may have swallowed one: the connection is
    // closed, and the receiver goes on with its next.
    QTest::addColumn<bool>("closes");
    QByteArray mib(1024 * 1024, '\0');
    for (int i = 0; i < mib.size(); ++i)
        mib[i] = char(QRandomGenerator::global()->bounded(256));
    mib.replace('\x14', 'x');
    QTest::newRow("1 MiB without DC4") << mib << 0 << 0 << true;
    QTest::newRow("short run without DC4") << QByteArray("Z0Z0 line noise") << 0 << 0 << false;
    QTest::newRow("frame over 255 characters")
        << (QByteArray("XYZ") + QByteArray(300, 'A') + '\x14') << 0 << 0 << false;
    QTest::newRow("event frame over 255 characters")
        << (QByteArray("5011 189001E60200000") + QByteArray(400, '9') + '\x14') << 1 << 0 << false;
    QTest::newRow("non-ASCII bytes")
        << QByteArray("\x80\xff\xfe\xc3\xa9\x01\x02\x14\xe9\xe9\x14\x00\x00\x14", 14) << 0 << 0
        << false;
    QTest::newRow("non-ASCII in an event frame")
        << QByteArray("5011 189001E602\xe9" "0\xff\x14") << 1 << 1 << false;
    QTest::newRow("empty frames") << QByteArray("\x14\x14\x14\x14") << 0 << 0 << false;
}

void TestFaults::garbageOnTheLine()
{
    QUORVEL_SQLITE_ONLY("the receiver line, the same on both engines");
    QFETCH(QByteArray, garbage);
    QFETCH(int, eventRows);
    QFETCH(int, unlogged);
    QFETCH(bool, closes);
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(50, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    QVERIFY(monitor.registerAccounts(1, 9001));

    QTcpSocket rx;
    rx.connectToHost(QHostAddress::LocalHost, monitor.port());
    QVERIFY(rx.waitForConnected(5000));
    // Line noise, ended by the next DC4 the receiver sends.
    rx.write(garbage + '\x14');
    while (rx.bytesToWrite() > 0 && rx.state() == QAbstractSocket::ConnectedState)
        rx.waitForBytesWritten(10000);
    // Whatever the garbage made of frames is answered first.
    QTest::qWait(1000);
    rx.readAll();
    if (closes) {
        QTRY_COMPARE_WITH_TIMEOUT(rx.state(), QAbstractSocket::UnconnectedState, 10000);
        rx.abort();
        rx.connectToHost(QHostAddress::LocalHost, monitor.port());
        QVERIFY(rx.waitForConnected(5000));
    }
    QVERIFY(rx.state() == QAbstractSocket::ConnectedState);
    // The same connection (or, after a close, the next) goes on with a real frame.
    const QByteArray first = frames.constFirst();
    rx.write(first + '\x14');
    QElapsedTimer t;
    t.start();
    bool acked = false;
    while (t.elapsed() < 5000 && !acked) {
        rx.waitForReadyRead(100);
        acked = rx.readAll().contains('\x06');
    }
    QVERIFY(acked);
    rx.disconnectFromHost();

    // And the receiver's next connection gets every ACK.
    rxsim::RxSimulator sim(simulatorOptions(monitor), frames.mid(1));
    sim.start();
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    // The garbage threw off no ACK: none arrived for a frame that was not waiting.
    QCOMPARE(sim.summary().unexpectedAcks, 0);
    QVERIFY(monitor.isRunning());
    const QString fault = QStringLiteral("garbage: ") + QString::fromLatin1(QTest::currentDataTag());
    checkOutcome(monitor, qPrintable(fault), frames, QList<QByteArray>{first} + acknowledgedFrames(sim),
                 0, unlogged);
    QCOMPARE(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt(),
             int(frames.size()) + eventRows);
    QVERIFY(monitor.terminate());
}

void TestFaults::diskFull()
{
    QUORVEL_SQLITE_ONLY("fills the disk under the store file");
    MonitorProcess monitor;
    TmpfsMount tmpfs(monitor.dataFolder(), QStringLiteral("8m"));
    if (!tmpfs.mounted())
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs on the data folder (needs root): ") +
                         QString::fromLocal8Bit(tmpfs.error()).trimmed()));
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(1500, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.rate = 200;
    options.ackTimeoutMs = 500;
    options.maxRepeats = 100000;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTest::qWait(1000);
    const QString filler = fillDisk(monitor.dataFolder());

    // Intake stops once the store cannot grow: no ACK for three seconds.
    QElapsedTimer t;
    t.start();
    int last = acknowledgedCount(sim);
    QElapsedTimer quiet;
    quiet.start();
    while (t.elapsed() < 30000 && quiet.elapsed() < 3000 && !sim.isFinished()) {
        QTest::qWait(100);
        const int now = acknowledgedCount(sim);
        if (now != last) {
            last = now;
            quiet.restart();
        }
    }
    QVERIFY2(!sim.isFinished(), "the whole stream was taken on a full disk");
    QVERIFY(quiet.elapsed() >= 3000);
    const int ackedWhileFull = acknowledgedCount(sim);
    QVERIFY(ackedWhileFull < frames.size());
    // The operator is told (in the notice area; the same text in the output).
    QTRY_VERIFY_WITH_TIMEOUT(monitor.output().contains("Notice (store.failed):"), 5000);
    qInfo("disk full: %d of %d acknowledged before intake stopped; reported: %s", ackedWhileFull,
          int(frames.size()),
          monitor.output().mid(monitor.output().indexOf("Notice (store.failed):"), 160).constData());

    QVERIFY(QFile::remove(filler));
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 120000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    QVERIFY(acknowledgedCount(sim) > ackedWhileFull);
    checkOutcome(monitor, "disk full, then space freed", frames, acknowledgedFrames(sim), 0);
    QVERIFY(monitor.terminate());
}

void TestFaults::outboxRefusesDuringStream()
{
    QUORVEL_SQLITE_ONLY("a trigger written into the store file");
    // Every call is mailed to a key holder; part way through the stream the
    // Outbox stops taking rows. The e-mails fail, the alarms do not.
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(300, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    {
        QSqlQuery q(monitor.openStore());
        QVERIFY(q.exec(QStringLiteral(
            "INSERT INTO Actions (AccountNo, ActionID, EventCode, IDType, AlmPriority, AlmAction, "
            "ResAction, AlmEmail) SELECT AccountNo, rowid, 602, 0, 3, 1, 1, 1 FROM Accounts")));
        QVERIFY(q.exec(QStringLiteral(
            "UPDATE Accounts SET KH1Email = 'keyholder@example.com', KH1UseEmail = 1")));
    }
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.rate = 100;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTRY_VERIFY_WITH_TIMEOUT(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Outbox")).toInt() >= 30,
                             20000);
    {
        QSqlQuery q(monitor.openStore());
        QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER OutboxRefused BEFORE INSERT ON Outbox "
                                       "BEGIN SELECT RAISE(ABORT, 'Outbox refused'); END")),
                 qPrintable(q.lastError().text()));
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    // Every acknowledged alarm is in History (its rule logs it), processed once.
    checkOutcome(monitor, "Outbox refuses inserts", frames, acknowledgedFrames(sim), 0);
    const int mailed = monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Outbox")).toInt();
    qInfo("Outbox refused: %d of %d e-mails queued before it", mailed, int(frames.size()));
    QVERIFY(mailed < frames.size());
    QVERIFY(monitor.isRunning());
    QVERIFY(monitor.terminate());
}

void TestFaults::boxOpenedWhileStoreHeld()
{
    // A box opens while another program holds the store, and nobody answers
    // it. Once the store is free, every frame is stored, acknowledged and
    // processed while the box is still open.
    InProcessStation st;
    st.station->start();
    QVERIFY(st.station->link().isListening());
    const QList<QByteArray> frames = eventFrames(150, 1);
    st.registerAccounts(int(frames.size()), 1, 1);
    rxsim::SimulatorOptions options;
    options.port = st.folders.port();
    options.ackTimeoutMs = 1000;
    options.maxRepeats = 1000;
    options.rate = 20;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTRY_VERIFY_WITH_TIMEOUT(acknowledgedCount(sim) >= 10, 20000);

    auto lock = std::make_unique<ForeignWriteLock>(st.station->dm().storePath());
    QVERIFY(lock->isHeld());
    bool finishedWhileOpen = false;
    int unprocessedWhileOpen = -1;
    int rowsWhileOpen = -1;
    bool opened = false;
    st.messages.whileErrorShown = [&] {
        if (std::exchange(opened, true))
            return; // only the first box is left open
        QTest::qWait(1500);
        lock.reset();
        QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
        finishedWhileOpen = true;
        QTRY_COMPARE_WITH_TIMEOUT(
            st.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms WHERE Processed IS NULL")), 0,
            30000);
        unprocessedWhileOpen = 0;
        rowsWhileOpen = st.scalar(QStringLiteral("SELECT COUNT(*) FROM History"));
    };
    // The box comes from a timer while the link has frames waiting for the store.
    QTimer::singleShot(800, [] { core::messages().error(QStringLiteral("A box nobody answers")); });
    QTRY_VERIFY_WITH_TIMEOUT(st.messages.errors.contains(QStringLiteral("A box nobody answers")),
                             10000);
    QVERIFY(finishedWhileOpen);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    QCOMPARE(unprocessedWhileOpen, 0);
    // Every acknowledged frame is in History, once.
    const QList<QByteArray> acked = acknowledgedFrames(sim);
    QCOMPARE(int(acked.size()), int(frames.size()));
    QCOMPARE(rowsWhileOpen, st.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")));
    QVERIFY(rowsWhileOpen <= int(frames.size()) + sim.summary().unexpectedAcks);
    qInfo("FAULT | box opened while store held 1.5 s | sent %d | acknowledged %d | rows %d | "
          "processed while open %d",
          int(frames.size()), int(acked.size()), rowsWhileOpen, rowsWhileOpen);
}

void TestFaults::pipelinedReceiverThroughLongLock()
{
    // The receiver sends without waiting and matches ACKs to its frames in
    // order; the store is held for seven times its ACK timeout. Every frame
    // it counts as acknowledged must be stored.
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(120, 3001);
    QVERIFY(monitor.registerAccounts(int(frames.size()), 3001));
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.pipelined = true;
    options.rate = 10;
    options.ackTimeoutMs = 1000;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTest::qWait(2000);
    {
        ForeignWriteLock lock(monitor.storePath());
        QVERIFY(lock.isHeld());
        QTest::qWait(7000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    QCOMPARE(sim.summary().unexpectedAcks, 0);
    checkOutcome(monitor, "pipelined, store locked 7 s", frames, acknowledgedFrames(sim), 0);
    QCOMPARE(monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt(),
             int(frames.size()));
    QVERIFY(monitor.terminate());
}

void TestFaults::repeatsOnTwoConnectionsDuringLock()
{
    // Two receivers that wait for each ACK, repeating after one second while
    // the store is held: one row per frame, one ACK per frame.
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    QVERIFY(monitor.registerAccounts(80));
    std::vector<std::unique_ptr<rxsim::RxSimulator>> sims;
    QList<QByteArray> all;
    for (int c = 0; c < 2; ++c) {
        rxsim::SimulatorOptions options = simulatorOptions(monitor);
        options.rate = 10;
        const QList<QByteArray> frames = eventFrames(40, 1 + c * 40);
        all += frames;
        sims.push_back(std::make_unique<rxsim::RxSimulator>(options, frames));
    }
    for (auto &sim : sims)
        sim->start();
    QTest::qWait(1000);
    {
        ForeignWriteLock lock(monitor.storePath());
        QVERIFY(lock.isHeld());
        QTest::qWait(3500);
    }
    QVERIFY(waitFinished(sims, 60000));
    QList<QByteArray> acknowledged;
    int repeats = 0;
    int crossed = 0;
    for (auto &sim : sims) {
        QVERIFY2(sim->summary().allAcknowledged(), qPrintable(sim->summaryLines().join(u'\n')));
        repeats += sim->summary().repeats;
        // A repeat sent while its ACK was on the wire, at the moment the lock
        // went, cannot be told from a new frame: at most once per receiver.
        crossed += sim->summary().unexpectedAcks;
        acknowledged += acknowledgedFrames(*sim);
    }
    QVERIFY(repeats >= 4);
    QVERIFY(crossed <= 2);
    checkOutcome(monitor, "two connections repeating during a 3.5 s lock", all, acknowledged,
                 crossed);
    QVERIFY(monitor.terminate());
}

void TestFaults::peerThatNeverReads()
{
    QUORVEL_SQLITE_ONLY("the receiver port, the same on both engines");
    // A peer floods DC4s and never reads its ACKs; a receiver is served
    // beside it, and the program's memory stays bounded.
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(60, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    QVERIFY(sendAndAck(monitor.port(), frames.first()));
    const qint64 before = monitor.residentKiB();
    QVERIFY(before > 0);

    FloodPeer flood(monitor.port());
    QVERIFY(flood.connected());

    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.rate = 20;
    // Its frames queue behind the flood's: an ACK may take a while on a
    // loaded machine, and a repeat crossing it would be stored twice.
    options.ackTimeoutMs = 10000;
    rxsim::RxSimulator sim(options, frames.mid(1));
    sim.start();
    const QByteArray block(64 * 1024, '\x14');
    qint64 sent = 0;
    bool closed = false;
    QElapsedTimer t;
    t.start();
    // Up to 64 MiB; kept without bound, its ACKs alone would take as much.
    while (!closed && sent < 64 * 1024 * 1024 && t.elapsed() < 60000) {
        const qint64 n = flood.send(block);
        sent += std::max<qint64>(n, 0);
        closed = n < 0;
        QTest::qWait(n <= 0 ? 20 : 0);
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    const qint64 after = monitor.residentKiB();
    qInfo("FAULT | peer that never reads | %lld bytes of DC4 sent before the monitor closed it: "
          "%s | RSS %lld KiB -> %lld KiB",
          sent, closed ? "yes" : "no", before, after);
    QVERIFY2(closed, "the connection that does not read stayed open");
    // AddressSanitizer keeps what is freed in quarantine: memory is judged
    // only in an ordinary build.
    if (!kAddressSanitizer)
        QVERIFY2(after - before < 24 * 1024, qPrintable(QString::number(after - before)));
    checkOutcome(monitor, "peer that never reads, beside a receiver", frames,
                 QList<QByteArray>{frames.first()} + acknowledgedFrames(sim),
                 sim.summary().unexpectedAcks);
    QVERIFY(monitor.terminate());
}

void TestFaults::failureAfterCommit()
{
    // The console fails after every stored alarm. What is committed is
    // stored once and acknowledged once; the failure is reported.
    InProcessStation st;
    st.station->start();
    const QList<QByteArray> frames = eventFrames(40, 1);
    st.registerAccounts(int(frames.size()), 1, 2); // prompted: the console follows each
    FailingHooks hooks;
    st.station->dm().setConsoleHooks(&hooks);
    rxsim::SimulatorOptions options;
    options.port = st.folders.port();
    options.ackTimeoutMs = 2000;
    options.maxRepeats = 10;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
    st.station->dm().setConsoleHooks(nullptr);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    QCOMPARE(sim.summary().repeats, 0);
    QCOMPARE(sim.summary().unexpectedAcks, 0);
    QVERIFY(hooks.calls > 0);
    QCOMPARE(st.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")), int(frames.size()));
    QCOMPARE(st.scalar(QStringLiteral("SELECT COUNT(DISTINCT Data) FROM Comms")), int(frames.size()));
    QCOMPARE(st.scalar(QStringLiteral("SELECT COUNT(*) FROM Pending")), int(frames.size()));
    // Told in the notice area, never in a box in front of the alarms.
    QTRY_VERIFY(!st.messages.notices.isEmpty());
    QVERIFY2(st.messages.notices.first().contains(QStringLiteral("could not read the queue")),
             qPrintable(st.messages.notices.first()));
    QVERIFY(st.messages.errors.isEmpty());
}

void TestFaults::backlogFailureKeepsPortOpen()
{
    QUORVEL_SQLITE_ONLY("writes the store file beside the stopped program");
    // A row left from the last run that cannot be processed: telling the
    // operator must not keep the receiver port closed.
    InProcessStation st;
    st.station->start();
    st.station->stop();
    const QString path = st.station->dm().storePath();
    st.station.reset();
    {
        const QString name = QStringLiteral("backlog");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("INSERT INTO Comms (ID, DateTime, RxNo, LineNo, Protocol, "
                                          "Data) VALUES (1, '2026-01-01T10:00:00', 1, 1, 1, "
                                          "'not an event')")));
            QVERIFY(q.exec(QStringLiteral("UPDATE IDs SET CommsID = 2")));
        }
        QSqlDatabase::removeDatabase(name);
    }
    st.station = std::make_unique<station::Station>(st.folders.options());
    st.station->start();
    QTRY_COMPARE(st.messages.noticeKinds.count(QStringLiteral("event.failed")), 1);
    QVERIFY(st.station->link().isListening());
    QVERIFY(st.messages.errors.isEmpty());
    QCOMPARE(st.scalar(QStringLiteral("SELECT Processed FROM Comms WHERE ID = 1")), 2);
}

void TestFaults::serverGoesAwayMidStream_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("server restarted") << QStringLiteral("restart");
    QTest::newRow("connection cut by the server") << QStringLiteral("terminate");
}

void TestFaults::serverGoesAwayMidStream()
{
    if (!testengine::onServer())
        QSKIP("a store on a server only");
    QFETCH(QString, how);
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(400, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.rate = 100;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    const QStringList ctl = qEnvironmentVariable("QUORVEL_TEST_PG_CTL").split(u' ', Qt::SkipEmptyParts);
    QVERIFY2(!ctl.isEmpty() || how != u"restart", "QUORVEL_TEST_PG_CTL is not set");
    const int cuts = 3;
    for (int k = 0; k < cuts; ++k) {
        QTest::qWait(700 + QRandomGenerator::global()->bounded(500));
        if (how == u"restart") {
            QByteArray out;
            QVERIFY2(runCommand(ctl.first(), ctl.mid(1) << QStringLiteral("restart"), &out), out.constData());
        } else {
            // The monitor's connections, cut as an administrator or a
            // failing network cuts them.
            testengine::OtherConnection admin(monitor.storePath());
            admin.scalar(QStringLiteral("SELECT COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                        "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
        }
    }
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 120000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    // A commit cut off before its answer came back counts as not made: the
    // frame is not acknowledged, comes again and may be stored twice.
    checkOutcome(monitor, how == u"restart" ? "server restarted x3" : "backend terminated x3", frames,
                 acknowledgedFrames(sim), cuts);
    QVERIFY(monitor.output().contains("reconnecting"));
    QVERIFY(monitor.terminate());
}

void TestFaults::countersHeldByAnotherProgram()
{
    if (!testengine::onServer())
        QSKIP("a store on a server only");
    MonitorProcess monitor;
    QVERIFY2(monitor.start(), monitor.output().constData());
    const QList<QByteArray> frames = eventFrames(200, 1);
    QVERIFY(monitor.registerAccounts(int(frames.size())));
    rxsim::SimulatorOptions options = simulatorOptions(monitor);
    options.rate = 50;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTest::qWait(1500);
    // Another program takes the counters' row and keeps it.
    QProcess other;
    other.start(QStringLiteral("psql"), {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-At"),
                                          monitor.serverLocation().server});
    QVERIFY(other.waitForStarted(5000));
    other.write("BEGIN;\nSELECT 'held' FROM IDs FOR UPDATE;\n");
    QByteArray heard;
    QTRY_VERIFY_WITH_TIMEOUT((heard += other.readAllStandardOutput()).contains("held"), 10000);
    QTest::qWait(1000);
    const int ackedWhenHeld = acknowledgedCount(sim);
    QTest::qWait(5000);
    QCOMPARE(acknowledgedCount(sim), ackedWhenHeld);
    other.write("ROLLBACK;\n\\q\n");
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(10000));
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 60000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    const int crossed = sim.summary().unexpectedAcks;
    QVERIFY2(crossed <= 1, qPrintable(sim.summaryLines().join(u'\n')));
    checkOutcome(monitor, "counters row held 6 s", frames, acknowledgedFrames(sim), crossed);
    QVERIFY(monitor.terminate());
}

// Two programs on one store: the owner of the receiver port dies mid-stream,
// and the one that stood by takes the port over and the stream with it.
void TestFaults::ownerKilledStandbyTakesOver()
{
    if (!testengine::onServer())
        QSKIP("several programs share a store on a server only");
    MonitorProcess owner;
    QVERIFY2(owner.start(), owner.output().constData());
    MonitorProcess standby(owner);
    QVERIFY2(standby.startStandby(), standby.output().constData());
    const QList<QByteArray> frames = eventFrames(800, 1);
    QVERIFY(owner.registerAccounts(int(frames.size())));
    rxsim::SimulatorOptions options = simulatorOptions(owner);
    options.rate = 200;
    rxsim::RxSimulator sim(options, frames);
    sim.start();
    QTest::qWait(800 + QRandomGenerator::global()->bounded(800));
    const int ackedAtKill = acknowledgedCount(sim);
    QVERIFY2(ackedAtKill > 0 && ackedAtKill < int(frames.size()),
             qPrintable(QString::number(ackedAtKill)));
    QElapsedTimer sinceKill;
    sinceKill.start();
    owner.kill();
    // The server ends the dead program's session when its socket closes;
    // the standby tries every second. A loaded machine gets its margin from
    // the wait, never from the bound.
    QVERIFY2(waitListening(owner.port(), 30000), standby.output().constData());
    const double takeoverSeconds = double(sinceKill.elapsed()) / 1000.0;
    QVERIFY2(standby.output().contains("Receiver links: this program owns them now"),
             standby.output().constData());
    QTRY_VERIFY_WITH_TIMEOUT(sim.isFinished(), 120000);
    QVERIFY2(sim.summary().allAcknowledged(), qPrintable(sim.summaryLines().join(u'\n')));
    qInfo(
        "FAULT | owner kill -9, standby takes over | takeover %.2f s | acknowledged at the kill %d "
        "| repeats %d | reconnects %d",
        takeoverSeconds, ackedAtKill, sim.summary().repeats, sim.summary().reconnects);
    // The frame whose ACK the kill cut off comes again and is stored again.
    checkOutcome(owner, "owner kill -9, standby takes over", frames, acknowledgedFrames(sim), 1);
    QVERIFY2(takeoverSeconds < 10.0, qPrintable(QString::number(takeoverSeconds)));
    QVERIFY(sim.summary().reconnects >= 1);
    QVERIFY(standby.terminate());
}

QTEST_GUILESS_MAIN(TestFaults)
#include "tst_faults.moc"
