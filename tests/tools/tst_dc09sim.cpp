// The DC-09 transmitter simulator against the monitor's DC-09 receiver on
// a real store: answers counted, a missing answer repeated, and the program
// run once as a person would run it.
#include "pipeline/dc09.h"
#include "pipeline/dc09listener.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/recordingmessages.h"
#include "support/tempstore.h"
#include "tools/dc09sim/dc09panel.h"

#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

using namespace Qt::StringLiterals;
using dc09sim::Dc09Panel;

namespace {

const QByteArray kKeyHex = "00112233445566778899AABBCCDDEEFF";

struct Receiver
{
    Receiver()
    {
        // Keyed, and let send plain messages too: the simulator sends both.
        store::Transmitter t{0, u"0"_s, u"1234"_s, u"1234"_s, QString::fromLatin1(kKeyHex), true, 0};
        store::TransmitterStore(store->database()).insert(t);
        listener = std::make_unique<pipeline::Dc09Listener>(store.dm());
        if (!listener->open({quint16(0), quint16(0), u"127.0.0.1"_s}))
            qFatal("the DC-09 receiver does not listen");
    }
    int rows()
    {
        store::Statement q = store->database().exec(u"SELECT COUNT(*) FROM Comms"_s);
        return q.next() ? q.value(0).toInt() : -1;
    }
    TempStore store;
    RecordingMessages messages;
    std::unique_ptr<pipeline::Dc09Listener> listener;
};

} // namespace

class TestDc09Sim : public QObject
{
    Q_OBJECT
private slots:
    void sendsAndCounts_data();
    void sendsAndCounts();
    void repeatsWhenNoAnswerComes();
    void programReportsAndExits();
};

void TestDc09Sim::sendsAndCounts_data()
{
    QTest::addColumn<bool>("udp");
    QTest::addColumn<bool>("encrypted");
    QTest::addColumn<QByteArray>("account");
    QTest::addColumn<int>("acks");
    QTest::addColumn<int>("duhs");
    QTest::newRow("tcp") << false << false << QByteArray("1234") << 5 << 0;
    QTest::newRow("udp, encrypted") << true << true << QByteArray("1234") << 5 << 0;
    QTest::newRow("unknown transmitter") << false << false << QByteArray("4321") << 0 << 5;
}

void TestDc09Sim::sendsAndCounts()
{
    QFETCH(bool, udp);
    QFETCH(bool, encrypted);
    QFETCH(QByteArray, account);
    QFETCH(int, acks);
    QFETCH(int, duhs);
    Receiver r;
    Dc09Panel::Options o;
    o.udp = udp;
    o.port = udp ? r.listener->udpPort() : r.listener->tcpPort();
    o.key = encrypted ? pipeline::dc09::keyFromHex(kKeyHex) : QByteArray();
    o.account = account;
    o.data = {"#1234|1130 01 001", "#1234|3130 01 001"};
    o.count = 5;
    Dc09Panel panel(o);
    QSignalSpy done(&panel, &Dc09Panel::finished);
    panel.start();
    QVERIFY(done.wait(20000));
    const Dc09Panel::Report &report = panel.report();
    QCOMPARE(report.sent, 5);
    QCOMPARE(report.acks, acks);
    QCOMPARE(report.duhs, duhs);
    QCOMPARE(report.repeats, 0);
    QCOMPARE(report.badAnswers, 0);
    QCOMPARE(int(report.latenciesUs.size()), acks);
    QCOMPARE(r.rows(), acks);
}

// The store held by another program: no answer, so the panel repeats; the
// message is stored once when the store is free, and acknowledged.
void TestDc09Sim::repeatsWhenNoAnswerComes()
{
    Receiver r;
    Dc09Panel::Options o;
    o.port = r.listener->tcpPort();
    o.count = 1;
    o.answerTimeoutMs = 300;
    o.maxRepeats = 100;
    Dc09Panel panel(o);
    QSignalSpy done(&panel, &Dc09Panel::finished);
    {
        ForeignWriteLock lock(r.store->storePath());
        QVERIFY(lock.isHeld());
        panel.start();
        QTRY_VERIFY_WITH_TIMEOUT(panel.report().repeats >= 2, 10000);
        QCOMPARE(r.rows(), 0);
    }
    QVERIFY(done.wait(20000));
    QCOMPARE(panel.report().acks, 1);
    QCOMPARE(r.rows(), 1);
}

void TestDc09Sim::programReportsAndExits()
{
    Receiver r;
    QProcess sim;
    sim.start(QStringLiteral(QUORVEL_DC09SIM_EXE),
              {u"--port"_s, QString::number(r.listener->tcpPort()), u"--count"_s, u"3"_s,
               u"--key"_s, QString::fromLatin1(kKeyHex), u"--token"_s, u"SIA-DCS"_s});
    QVERIFY(sim.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(sim.state() == QProcess::NotRunning, 20000);
    const QString output = QString::fromUtf8(sim.readAllStandardOutput());
    QCOMPARE(sim.exitCode(), 0);
    QVERIFY2(output.contains(u"messages 3, ACK 3, NAK 0, DUH 0"_s), qPrintable(output));
    QVERIFY2(output.contains(u"ACK latency p50"_s), qPrintable(output));
    QCOMPARE(r.rows(), 3);

    QProcess bad;
    bad.start(QStringLiteral(QUORVEL_DC09SIM_EXE), {u"--port"_s, u"1"_s, u"--key"_s, u"12"_s});
    QVERIFY(bad.waitForFinished(10000));
    QCOMPARE(bad.exitCode(), 2);
}

QTEST_GUILESS_MAIN(TestDc09Sim)
#include "tst_dc09sim.moc"
