// The DC-09 receiver of the real program, run as its own process, against
// faults: killed (kill -9) during a stream of encrypted messages over TCP,
// and a store held by another program. Nothing acknowledged may be lost.
#include "pipeline/dc09.h"
#include "pipeline/eventcatalogue.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/monitorprocess.h"
#include "support/tempstore.h"
#include "tools/dc09sim/dc09panel.h"

#include "core/notices.h"

#include <QFile>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QByteArray kKeyHex = "00112233445566778899AABBCCDDEEFF";

// Account 0001 and its transmitter "0#100001" in the program's new store,
// and a DC-09 receiver on a TCP port of its own in its settings (and on a
// UDP port, when given).
quint16 prepare(MonitorProcess &monitor, quint16 udpPort = 0)
{
    {
        store::TDMod dm(monitor.programFolder());
        dm.setDefaultActionsSource(pipeline::CatalogueDefaultActions);
        dm.PrepareAlias();
        if (!dm.OpenStore())
            qFatal("cannot create the store");
        dm.tbAccounts->insert();
        dm.tbAccounts->field(u"AccountNo"_s).setValue(u"0001"_s);
        dm.tbAccounts->field(u"Name"_s).setValue(u"Site"_s);
        dm.tbAccounts->post();
        store::Transmitter t{0, u"0"_s, u"100001"_s, u"0001"_s, QString::fromLatin1(kKeyHex), false, 0};
        store::TransmitterStore(dm.database()).insert(t);
    }
    const quint16 port = MonitorProcess::freePort();
    QFile ini(monitor.configFolder() + u"/Quorvel.ini"_s);
    if (!ini.open(QIODevice::Append))
        qFatal("cannot write the settings");
    ini.write(u"[Receiver Links]\nsize=1\n1\\Kind=dc09\n1\\TCP Port=%1\n1\\Listen Address=127.0.0.1\n"_s
                  .arg(port)
                  .toUtf8());
    if (udpPort != 0)
        ini.write(u"1\\UDP Port=%1\n"_s.arg(udpPort).toUtf8());
    return port;
}

// "aa zzz" of the i-th message.
QByteArray eventOf(int i)
{
    return QByteArray::number(1 + i / 999 % 99).rightJustified(2, '0') + ' ' +
           QByteArray::number(1 + i % 999).rightJustified(3, '0');
}

dc09sim::Dc09Panel::Options panelOptions(quint16 port, int count)
{
    dc09sim::Dc09Panel::Options o;
    o.port = port;
    o.key = pipeline::dc09::keyFromHex(kKeyHex);
    o.account = "100001";
    o.count = count;
    o.answerTimeoutMs = 1000;
    o.maxRepeats = 1000;
    // An area and zone of its own for each message: each is known by its row.
    for (int i = 0; i < count; ++i)
        o.data << "#100001|1130 " + eventOf(i);
    return o;
}

// Every message is stored (it was acknowledged: the panel moved on only then)
// and processed; at most maxDuplicates stored twice.
void checkStored(MonitorProcess &monitor, int count, int maxDuplicates)
{
    QVERIFY(monitor.waitForProcessing(count));
    QSqlQuery q(monitor.openStore());
    QVERIFY(q.exec(u"SELECT Data, COUNT(*) FROM Comms GROUP BY Data"_s));
    QHash<QString, int> rows;
    while (q.next())
        rows.insert(q.value(0).toString(), q.value(1).toInt());
    int lost = 0, duplicates = 0;
    for (int i = 0; i < count; ++i) {
        const int n = rows.value(u"180001E130"_s + QString::fromLatin1(eventOf(i)).remove(u' '));
        lost += n == 0 ? 1 : 0;
        duplicates += std::max(0, n - 1);
    }
    qInfo("DC-09 FAULT | sent %d | rows %d | lost %d | duplicated %d", count,
          monitor.scalar(u"SELECT COUNT(*) FROM Comms"_s).toInt(), lost, duplicates);
    QCOMPARE(lost, 0);
    QVERIFY2(duplicates <= maxDuplicates, qPrintable(QString::number(duplicates)));
    QCOMPARE(monitor.scalar(u"SELECT COUNT(*) FROM Comms WHERE Processed IS NULL"_s).toInt(), 0);
    QCOMPARE(monitor.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
}

// Sends one receiver frame on a fresh connection to the listening port;
// how long its ACK took, or -1.
qint64 frameAckMs(quint16 port, const QByteArray &frame)
{
    QTcpSocket rx;
    rx.connectToHost(QHostAddress::LocalHost, port);
    if (!rx.waitForConnected(5000))
        return -1;
    QElapsedTimer t;
    t.start();
    rx.write(frame + '\x14');
    QByteArray got;
    while (t.elapsed() < 30000 && !got.contains('\x06')) {
        rx.waitForReadyRead(50);
        got += rx.readAll();
    }
    return got.contains('\x06') ? t.elapsed() : -1;
}

} // namespace

class TestDc09Faults : public QObject
{
    Q_OBJECT
private slots:
    void killedDuringAStream();
    void storeHeldByAnotherProgram();
    void floodOfUnregisteredTransmitters();
};

void TestDc09Faults::killedDuringAStream()
{
    MonitorProcess monitor;
    const quint16 port = prepare(monitor);
    QVERIFY2(monitor.start(), monitor.output().constData());
    const int count = 2500;
    dc09sim::Dc09Panel panel(panelOptions(port, count));
    panel.start();
    // Each kill falls inside the stream, whatever the machine's speed: after
    // 500 more messages were acknowledged, at some moment of the next one.
    const int kills = 4;
    for (int k = 1; k <= kills; ++k) {
        QTRY_VERIFY_WITH_TIMEOUT(panel.report().acks >= k * 500, 120000);
        QTest::qWait(QRandomGenerator::global()->bounded(20));
        monitor.kill();
        QTest::qWait(QRandomGenerator::global()->bounded(300));
        QVERIFY2(monitor.start(), monitor.output().constData());
    }
    QVERIFY(panel.report().repeats >= 1);
    QTRY_VERIFY_WITH_TIMEOUT(panel.isFinished(), 300000);
    QCOMPARE(panel.report().acks, count);
    QCOMPARE(panel.report().duhs, 0);
    // A message stored just before a kill has no ACK: its repeat after the
    // restart is stored again (at most once per kill).
    checkStored(monitor, count, kills);
    QVERIFY(monitor.terminate());
}

void TestDc09Faults::storeHeldByAnotherProgram()
{
    MonitorProcess monitor;
    const quint16 port = prepare(monitor);
    QVERIFY2(monitor.start(), monitor.output().constData());
    const int count = 20;
    dc09sim::Dc09Panel panel(panelOptions(port, count));
    {
        ForeignWriteLock lock(monitor.storePath());
        QVERIFY(lock.isHeld());
        panel.start();
        QTest::qWait(2500);
        // Nothing answered while the store is held: the panel repeats.
        QCOMPARE(panel.report().acks, 0);
        QVERIFY(panel.report().repeats >= 1);
    }
    QTRY_VERIFY_WITH_TIMEOUT(panel.isFinished(), 60000);
    QCOMPARE(panel.report().acks, count);
    checkStored(monitor, count, 0);
    QVERIFY(monitor.terminate());
}

void TestDc09Faults::floodOfUnregisteredTransmitters()
{
    // Anyone who can reach the UDP port can send these: no handshake.
    MonitorProcess monitor;
    const quint16 udpPort = MonitorProcess::freePort();
    const quint16 port = prepare(monitor, udpPort);
    QVERIFY2(monitor.start(), monitor.output().constData());
    const qint64 before = monitor.residentKiB();

    QUdpSocket udp;
    const int flood = 10000;
    for (int i = 0; i < flood; ++i) {
        pipeline::dc09::Outgoing m;
        m.token = "ADM-CID";
        m.sequence = QByteArray::number(i % 10000).rightJustified(4, '0');
        m.account = QByteArray::number(200000 + i);
        m.data = "#" + m.account + "|1130 01 001";
        m.timestamp = QDateTime::currentDateTimeUtc();
        udp.writeDatagram(pipeline::dc09::frame(pipeline::dc09::body(m)), QHostAddress::LocalHost,
                          udpPort);
        // Bounded by the kernel's buffers, never by the program: a short
        // breath now and then so that the datagrams are not dropped here.
        if (i % 200 == 199)
            QTest::qWait(5);
    }
    QTest::qWait(1000);
    QVERIFY2(monitor.isRunning(), monitor.output().constData());

    // A registered panel's alarm and a receiver's frame, sent afterwards.
    QElapsedTimer panelTime;
    panelTime.start();
    dc09sim::Dc09Panel panel(panelOptions(port, 1));
    panel.start();
    QTRY_VERIFY_WITH_TIMEOUT(panel.isFinished(), 30000);
    const qint64 panelMs = panelTime.elapsed();
    QCOMPARE(panel.report().acks, 1);
    const qint64 frameMs = frameAckMs(monitor.port(), "5011 180001E13001002");
    QVERIFY(frameMs >= 0);
    const qint64 after = monitor.residentKiB();
    qInfo("DC-09 FLOOD | %d unregistered | panel ACK %lld ms | frame ACK %lld ms | RSS %lld -> %lld KiB",
          flood, panelMs, frameMs, before, after);
    // Nothing piles up per sender: a few MB at most, never a box each.
    if (!kAddressSanitizer)
        QVERIFY2(after - before < 64 * 1024, qPrintable(QString::number(after - before)));
    // The operator is told of the first few and then of the rest in one entry.
    const QByteArray out = monitor.output();
    QCOMPARE(out.count("Notice (dc09.unknown): "), qsizetype(core::Notices::kFloodSources + 1));
    QVERIFY(out.contains("more unregistered IP transmitters"));
    QVERIFY(monitor.waitForProcessing(2));
    QCOMPARE(monitor.scalar(u"SELECT COUNT(*) FROM Comms"_s).toInt(), 2);
    QVERIFY(monitor.terminate());
}

QTEST_GUILESS_MAIN(TestDc09Faults)
#include "tst_dc09faults.moc"
