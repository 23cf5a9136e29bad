// The receiver links that go out to the receiver: a serial line (a pair of
// pseudo-terminals joined by socat) and a TCP connection to a receiver that
// listens (a loopback server). Both take the road of the listening port.
#include "core/notices.h"
#include "pipeline/linksettings.h"
#include "pipeline/receiverlink.h"
#include "store/tdmod.h"
#include "support/ptypair.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace pipeline;
using namespace Qt::StringLiterals;

namespace {

constexpr char kDC4 = '\x14';
const QByteArray kHeartbeat = QByteArray("1011") + QByteArray(11, ' ') + '@' + QByteArray(4, ' ');

QByteArray eventFrame(int n)
{
    return "5011 181234E130010" + QByteArray::number(n).rightJustified(2, '0');
}

QByteArray framed(const QList<QByteArray> &frames)
{
    QByteArray out;
    for (const QByteArray &f : frames)
        out += f + kDC4;
    return out;
}

class Console : public LinkConsole
{
public:
    void setStatusText(int panel, const QString &text) override { texts[panel] = text; }
    void RefreshStatusAndCounts() override {}
    QHash<int, QString> texts;
};

// A receiver's end of a link: what it sends, and the ACKs it gets back.
class ReceiverEnd
{
public:
    explicit ReceiverEnd(QIODevice *device) : m_device(device)
    {
        QObject::connect(device, &QIODevice::readyRead, device,
                         [this] { received += m_device->readAll(); });
    }
    void send(const QByteArray &bytes)
    {
        m_device->write(bytes);
        if (auto *port = qobject_cast<QSerialPort *>(m_device))
            port->flush();
        else if (auto *socket = qobject_cast<QTcpSocket *>(m_device))
            socket->flush();
    }
    int acks() const { return int(received.count('\x06')); }
    QByteArray received;

private:
    QIODevice *m_device;
};

std::unique_ptr<QSerialPort> openLine(const QString &path)
{
    auto port = std::make_unique<QSerialPort>(path);
    port->setBaudRate(115200);
    if (!port->open(QIODevice::ReadWrite))
        return nullptr;
    return port;
}

struct Fixture
{
    Fixture() { link = std::make_unique<ReceiverLink>(store.dm(), console); }
    // Everything the operator was told, in boxes or in the notice area.
    QStringList told() const { return messages.all() + messages.notices; }
    QStringList data()
    {
        store::Statement q = store->database().exec(u"SELECT Data FROM Comms ORDER BY ID"_s);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    TempStore store;
    RecordingMessages messages;
    // Alarm notices raised: each sounds the station's beep.
    QSignalSpy alarms{&core::notices(), &core::Notices::alarmRaised};
    Console console;
    std::unique_ptr<ReceiverLink> link;
};

} // namespace

class TestReceiverLinks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void linkValues_data();
    void linkValues();

    void serialFrames_data();
    void serialFrames();
    void serialHeartbeatAndWatchdog();
    void serialLineCutAndJoinedAgain();

    void clientFramesAndReconnection();
    void clientRefusedIsRetriedWithBackOff();

    void repeatAfterCutIsStoredOnce_data();
    void repeatAfterCutIsStoredOnce();

private:
    bool startLine();
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<PtyPair> m_line;
    QString m_oldCwd;
};

void TestReceiverLinks::init()
{
    // The frame log would go to the current directory.
    m_oldCwd = QDir::currentPath();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestReceiverLinks::cleanup()
{
    m_line.reset();
    QDir::setCurrent(m_oldCwd);
    m_dir.reset();
}

bool TestReceiverLinks::startLine()
{
    if (!PtyPair::available())
        return false;
    m_line = std::make_unique<PtyPair>(m_dir->path());
    return m_line->open();
}

void TestReceiverLinks::linkValues_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("values"); // name, value, name, value ...
    QTest::addColumn<QString>("typed");      // the typed values as text, or the error

    QTest::newRow("serial defaults") << u"serial"_s << QStringList{u"Device"_s, u"/dev/ttyS0"_s}
                                     << u"/dev/ttyS0 9600 8 0 0 0"_s;
    QTest::newRow("serial in full")
        << u"serial"_s
        << QStringList{u"Device"_s,    u"/dev/ttyUSB1"_s, u"Speed"_s,        u"115200"_s,
                       u"Data Bits"_s, u"7"_s,            u"Parity"_s,       u"even"_s,
                       u"Stop Bits"_s, u"2"_s,            u"Flow Control"_s, u"Hardware"_s}
        << u"/dev/ttyUSB1 115200 7 1 2 1"_s;
    QTest::newRow("serial without device") << u"serial"_s << QStringList{u"Speed"_s, u"9600"_s}
                                           << u"No serial device is given"_s;
    QTest::newRow("serial bad speed")
        << u"serial"_s << QStringList{u"Device"_s, u"/dev/ttyS0"_s, u"Speed"_s, u"96OO"_s}
        << u"'96OO' is not a valid value for Speed"_s;
    QTest::newRow("serial bad data bits")
        << u"serial"_s << QStringList{u"Device"_s, u"/dev/ttyS0"_s, u"Data Bits"_s, u"9"_s}
        << u"'9' is not a valid value for Data Bits"_s;
    QTest::newRow("serial bad parity")
        << u"serial"_s << QStringList{u"Device"_s, u"/dev/ttyS0"_s, u"Parity"_s, u"N"_s}
        << u"'N' is not a valid value for Parity"_s;
    QTest::newRow("client") << u"client"_s
                            << QStringList{u"Host"_s, u"10.0.0.5"_s, u"Port"_s, u"1025"_s}
                            << u"10.0.0.5 1025"_s;
    QTest::newRow("client without host")
        << u"client"_s << QStringList{u"Port"_s, u"1025"_s} << u"No receiver address is given"_s;
    QTest::newRow("client bad port")
        << u"client"_s << QStringList{u"Host"_s, u"rx.example"_s, u"Port"_s, u"70000"_s}
        << u"'70000' is not a valid port number"_s;
}

void TestReceiverLinks::linkValues()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, values);
    QFETCH(QString, typed);
    LinkSettings link;
    link.kind = kind;
    for (qsizetype i = 0; i + 1 < values.size(); i += 2)
        link.values.insert(values[i], values[i + 1]);
    QString got;
    if (kind == u"serial"_s) {
        const SerialLineResult r = serialLine(link);
        if (r.line) {
            got = u"%1 %2 %3 %4 %5 %6"_s.arg(r.line->device)
                      .arg(r.line->baudRate)
                      .arg(r.line->dataBits)
                      .arg(int(r.line->parity))
                      .arg(int(r.line->stopBits))
                      .arg(int(r.line->flowControl));
            // What the file gets back reads the same.
            QCOMPARE(serialLine(toSettings(*r.line)).line->baudRate, r.line->baudRate);
        } else {
            got = r.error;
        }
    } else {
        const ClientAddressResult r = clientAddress(link);
        got = r.address ? u"%1 %2"_s.arg(r.address->host).arg(r.address->port) : r.error;
    }
    QCOMPARE(got, typed);
}

void TestReceiverLinks::serialFrames_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<int>("acks");
    QTest::addColumn<QStringList>("data");

    const QString d1 = u"181234E13001001"_s, d2 = u"181234E13001002"_s;
    QTest::newRow("two frames at once") << QList<QByteArray>{framed({eventFrame(1), eventFrame(2)})} << 2
                                        << QStringList{d1, d2};
    QTest::newRow("a frame in pieces")
        << QList<QByteArray>{"5011 1812", "34E130010", "01\x14"} << 1 << QStringList{d1};
    QTest::newRow("heartbeat between")
        << QList<QByteArray>{framed({eventFrame(1), kHeartbeat, eventFrame(2)})} << 3 << QStringList{d1, d2};
    // Line noise ends at a DC4 as any frame: answered, and nothing stored.
    QTest::newRow("garbage on the line")
        << QList<QByteArray>{QByteArray("\xff\x00\x13\x11noise", 10) + kDC4, framed({eventFrame(1)})}
        << 2 << QStringList{d1};
    QTest::newRow("type S frame") << QList<QByteArray>{framed({"S011[#1234|Nri1/BA01]"})} << 1
                                  << QStringList{u"[#1234|Nri1/BA01]"_s};
}

void TestReceiverLinks::serialFrames()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(int, acks);
    QFETCH(QStringList, data);
    if (!startLine())
        QSKIP("socat is needed for a serial line (scripts/deps.sh --test installs it)");
    Fixture f;
    SerialLine line;
    line.device = m_line->stationEnd();
    line.baudRate = 115200;
    f.link->openSerial(line);
    QVERIFY(f.link->isOpen());
    QVERIFY(f.link->ReceiverConnected());
    const auto port = openLine(m_line->receiverEnd());
    QVERIFY(port);
    ReceiverEnd rx(port.get());
    for (const QByteArray &chunk : chunks) {
        rx.send(chunk);
        QTest::qWait(20);
    }
    QTRY_COMPARE(rx.acks(), acks);
    QCOMPARE(f.data(), data);
    QTest::qWait(100);
    QCOMPARE(rx.acks(), acks);
    QCOMPARE(f.told(), QStringList());
}

void TestReceiverLinks::serialHeartbeatAndWatchdog()
{
    if (!startLine())
        QSKIP("socat is needed for a serial line (scripts/deps.sh --test installs it)");
    Fixture f;
    SerialLine line;
    line.device = m_line->stationEnd();
    f.link->setName(u"Serial line %1"_s.arg(line.device));
    f.link->openSerial(line);
    f.link->start();
    const auto port = openLine(m_line->receiverEnd());
    QVERIFY(port);
    ReceiverEnd rx(port.get());
    rx.send(framed({kHeartbeat}));
    QTRY_COMPARE(rx.acks(), 1);
    QCOMPARE(f.console.texts.value(3), u"Receiver: Online"_s);
    // Silent for the watchdog's 99 seconds: offline, one beep, one notice
    // that names the link.
    f.link->TickTmr()->stop();
    for (int i = 0; i < ReceiverLink::kWatchdogSeconds; ++i)
        f.link->TickTmrTimer();
    QCOMPARE(f.console.texts.value(3), u"Receiver: Offline"_s);
    QCOMPARE(f.alarms.count(), 1);
    QCOMPARE(f.messages.notices,
             QStringList{u"Rovask Alarm Receiver is Offline ! Serial line %1"_s.arg(line.device)});
    QVERIFY(core::notices().find(u"receiver.offline"_s, f.link->name()));
    // A heartbeat brings it back.
    rx.send(framed({kHeartbeat}));
    QTRY_COMPARE(f.console.texts.value(3), u"Receiver: Online"_s);
    QVERIFY(core::notices().find(u"receiver.offline"_s, f.link->name())->resolved);
}

void TestReceiverLinks::serialLineCutAndJoinedAgain()
{
    if (!startLine())
        QSKIP("socat is needed for a serial line (scripts/deps.sh --test installs it)");
    Fixture f;
    SerialLine line;
    line.device = m_line->stationEnd();
    f.link->openSerial(line);
    {
        const auto port = openLine(m_line->receiverEnd());
        QVERIFY(port);
        ReceiverEnd rx(port.get());
        rx.send(framed({eventFrame(1)}));
        QTRY_COMPARE(rx.acks(), 1);
    }
    // The line goes away: the link notices, says once that it cannot open
    // it, and keeps trying.
    m_line->close();
    QTRY_VERIFY_WITH_TIMEOUT(!f.link->isOpen(), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(f.messages.noticeKinds, QStringList{u"link.open"_s}, 10000);
    QVERIFY2(f.messages.notices[0].contains(u"cannot be opened"_s),
             qPrintable(f.messages.notices[0]));
    QVERIFY(!f.link->ReceiverConnected());
    // Joined again: opened by itself, and the frames flow as before.
    QVERIFY(m_line->open());
    QTRY_VERIFY_WITH_TIMEOUT(f.link->isOpen(), 40000);
    const auto port = openLine(m_line->receiverEnd());
    QVERIFY(port);
    ReceiverEnd rx(port.get());
    rx.send(framed({eventFrame(2)}));
    QTRY_COMPARE_WITH_TIMEOUT(rx.acks(), 1, 10000);
    QCOMPARE(f.data(), (QStringList{u"181234E13001001"_s, u"181234E13001002"_s}));
    QCOMPARE(f.messages.notices.size(), 1);
    QVERIFY(core::notices().find(u"link.open"_s, u"port"_s)->resolved);
}

void TestReceiverLinks::clientFramesAndReconnection()
{
    Fixture f;
    QTcpServer receiver;
    QVERIFY(receiver.listen(QHostAddress::LocalHost));
    f.link->openClient({u"127.0.0.1"_s, receiver.serverPort()});
    QVERIFY(receiver.waitForNewConnection(10000));
    std::unique_ptr<QTcpSocket> socket(receiver.nextPendingConnection());
    QTRY_VERIFY(f.link->isOpen());
    {
        ReceiverEnd rx(socket.get());
        rx.send(framed({eventFrame(1), kHeartbeat, eventFrame(2)}));
        QTRY_COMPARE(rx.acks(), 3);
    }
    // The receiver drops the connection: we connect again by ourselves.
    socket->disconnectFromHost();
    QTRY_VERIFY(!f.link->ReceiverConnected());
    // (The link's timers run in this thread: waited for with events.)
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingConnections(), 15000);
    socket.reset(receiver.nextPendingConnection());
    QTRY_VERIFY(f.link->isOpen());
    ReceiverEnd rx(socket.get());
    rx.send(framed({eventFrame(3)}));
    QTRY_COMPARE(rx.acks(), 1);
    // Every acknowledged frame stored once.
    QCOMPARE(f.data(),
             (QStringList{u"181234E13001001"_s, u"181234E13001002"_s, u"181234E13001003"_s}));
    QCOMPARE(f.told(), QStringList());
}

void TestReceiverLinks::clientRefusedIsRetriedWithBackOff()
{
    Fixture f;
    // A port nobody listens on, kept free until the receiver comes.
    quint16 portNumber = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        portNumber = probe.serverPort();
    }
    QElapsedTimer clock;
    clock.start();
    f.link->openClient({u"127.0.0.1"_s, portNumber});
    QTRY_COMPARE(f.messages.noticeKinds, QStringList{u"link.open"_s});
    QVERIFY2(f.messages.notices[0].startsWith(u"Receiver at 127.0.0.1:%1 cannot be opened"_s
                                                  .arg(portNumber)),
             qPrintable(f.messages.notices[0]));
    // Refused again and again while nobody listens: told once.
    QTest::qWait(3500);
    QCOMPARE(f.messages.notices.size(), 1);
    QCOMPARE(core::notices().find(u"link.open"_s, u"port"_s)->count, 1);
    QVERIFY(!f.link->isOpen());
    QTcpServer receiver;
    QVERIFY(receiver.listen(QHostAddress::LocalHost, portNumber));
    // The attempts came after 1, 2 and 4 s: the next within 8 s more.
    QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingConnections(), 20000);
    std::unique_ptr<QTcpSocket> socket(receiver.nextPendingConnection());
    QTRY_VERIFY(f.link->isOpen());
    QVERIFY(core::notices().find(u"link.open"_s, u"port"_s)->resolved);
    QVERIFY(clock.elapsed() >= 3000);
    ReceiverEnd rx(socket.get());
    rx.send(framed({eventFrame(1)}));
    QTRY_COMPARE(rx.acks(), 1);
    QCOMPARE(f.data(), QStringList{u"181234E13001001"_s});
}

void TestReceiverLinks::repeatAfterCutIsStoredOnce_data()
{
    QTest::addColumn<bool>("serial");
    // The store is freed while the line is down, or only once the receiver
    // has sent again on the new one.
    QTest::addColumn<bool>("freedWhileDown");
    QTest::addColumn<QByteArray>("firstOnNewLine");
    QTest::addColumn<QStringList>("data");

    const QString d1 = u"181234E13001001"_s, d2 = u"181234E13001002"_s;
    for (const bool serial : {true, false}) {
        const char *line = serial ? "serial line" : "client";
        QTest::addRow("%s, its repeat", line) << serial << true << eventFrame(1) << QStringList{d1};
        QTest::addRow("%s, another frame", line)
            << serial << true << eventFrame(2) << QStringList{d1, d2};
        QTest::addRow("%s, its repeat while the store is held", line)
            << serial << false << eventFrame(1) << QStringList{d1};
    }
}

void TestReceiverLinks::repeatAfterCutIsStoredOnce()
{
    QFETCH(bool, serial);
    QFETCH(bool, freedWhileDown);
    QFETCH(QByteArray, firstOnNewLine);
    QFETCH(QStringList, data);
    if (serial && !startLine())
        QSKIP("socat is needed for a serial line (scripts/deps.sh --test installs it)");
    Fixture f;
    QTcpServer receiver;
    std::unique_ptr<QIODevice> end; // the receiver's end of the line
    if (serial) {
        SerialLine line;
        line.device = m_line->stationEnd();
        line.baudRate = 115200;
        f.link->openSerial(line);
        end = openLine(m_line->receiverEnd());
    } else {
        QVERIFY(receiver.listen(QHostAddress::LocalHost));
        f.link->openClient({u"127.0.0.1"_s, receiver.serverPort()});
        QVERIFY(receiver.waitForNewConnection(10000));
        end.reset(receiver.nextPendingConnection());
    }
    QVERIFY(end);
    QTRY_VERIFY(f.link->isOpen());
    auto rx = std::make_unique<ReceiverEnd>(end.get());

    // The frame waits for the store, and the line is cut before its ACK
    // could go out: stored, but the receiver never had its ACK.
    ForeignWriteLock lock(f.store->storePath());
    QVERIFY(lock.isHeld());
    QSignalSpy reads(f.link.get(), &ReceiverLink::received);
    rx->send(framed({eventFrame(1)}));
    QTRY_VERIFY(reads.count() > 0);
    rx.reset();
    if (serial) {
        end.reset();
        m_line->close();
    } else {
        static_cast<QTcpSocket *>(end.get())->disconnectFromHost();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!f.link->isOpen(), 10000);
    end.reset();
    if (freedWhileDown) {
        lock.release();
        QTRY_COMPARE_WITH_TIMEOUT(f.data(), QStringList{u"181234E13001001"_s}, 10000);
    }

    // Opened again: the receiver sends first what it has no ACK for.
    if (serial) {
        QVERIFY(m_line->open());
        QTRY_VERIFY_WITH_TIMEOUT(f.link->isOpen(), 40000);
        end = openLine(m_line->receiverEnd());
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(receiver.hasPendingConnections(), 15000);
        end.reset(receiver.nextPendingConnection());
        QTRY_VERIFY(f.link->isOpen());
    }
    QVERIFY(end);
    rx = std::make_unique<ReceiverEnd>(end.get());
    const qsizetype readsBefore = reads.count();
    rx->send(framed({firstOnNewLine}));
    if (!freedWhileDown) {
        QTRY_VERIFY(reads.count() > readsBefore);
        QTest::qWait(100);
        QCOMPARE(rx->acks(), 0);
        lock.release();
    }
    QTRY_COMPARE_WITH_TIMEOUT(rx->acks(), 1, 10000);
    QCOMPARE(f.data(), data);

    // The same report once more, after its answer: a new one, stored and
    // answered.
    rx->send(framed({eventFrame(1)}));
    QTRY_COMPARE(rx->acks(), 2);
    QCOMPARE(f.data(), data + QStringList{u"181234E13001001"_s});
}

QTEST_MAIN(TestReceiverLinks)
#include "tst_receiverlinks.moc"
