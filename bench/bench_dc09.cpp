// DC-09 intake end to end: the real program in its own process with a DC-09
// receiver on TCP, 500 registered accounts each with an IP transmitter
// (AES-128), and simulated transmitters sending ADM-CID events (the mix of
// codes bench_events sends through the listening port), each waiting for its
// ACK. Each figure is printed beside the raw commit rate of the disk
// (one row per durable commit, WAL, synchronous FULL, in the same folder,
// just before), so runs on different machines compare.
//
//   QUORVEL_BUILD_DIR=build build/bench/bench_dc09 [messages] [mode...]
//
// modes: waiting (one transmitter), ten (ten transmitters at once).
#include "rawcommits.h"
#include "pipeline/dc09.h"
#include "pipeline/eventcatalogue.h"
#include "store/tdmod.h"
#include "store/transmitters.h"
#include "support/monitorprocess.h"
#include "tools/dc09sim/dc09panel.h"
#include "tools/rxsim/framesource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

const QByteArray kKeyHex = "00112233445566778899AABBCCDDEEFF";
constexpr int kAccounts = 500;

// Accounts 0001... with the catalogue's rules, each with transmitter
// "0#10xxxx" of the same key.
void registerAccounts(const QString &programFolder)
{
    store::TDMod dm(programFolder);
    dm.setDefaultActionsSource(pipeline::CatalogueDefaultActions);
    dm.PrepareAlias();
    if (!dm.OpenStore())
        qFatal("cannot create the store");
    store::TransmitterStore transmitters(dm.database());
    for (int i = 1; i <= kAccounts; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
        dm.tbAccounts->insert();
        dm.tbAccounts->field(QStringLiteral("AccountNo")).setValue(number);
        dm.tbAccounts->field(QStringLiteral("Name")).setValue(QStringLiteral("Site %1").arg(i));
        dm.tbAccounts->field(QStringLiteral("PanelType")).setValue(3);
        dm.tbAccounts->post();
        store::Transmitter t{0, QStringLiteral("0"), QStringLiteral("10") + number, number,
                             QString::fromLatin1(kKeyHex), false, 0};
        transmitters.insert(t);
    }
}

struct Result
{
    double eventsPerSecond = 0;
    double p50 = 0, p99 = 0;
    bool ok = false;
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

Result run(const QString &mode, int messages)
{
    Result result;
    MonitorProcess monitor;
    registerAccounts(monitor.programFolder());
    const quint16 port = MonitorProcess::freePort();
    {
        QFile ini(monitor.configFolder() + QStringLiteral("/Quorvel.ini"));
        if (!ini.open(QIODevice::Append))
            qFatal("cannot write the settings");
        ini.write(QStringLiteral("[Receiver Links]\nsize=1\n1\\Kind=dc09\n1\\TCP Port=%1\n"
                                 "1\\Listen Address=127.0.0.1\n")
                      .arg(port)
                      .toUtf8());
    }
    if (!monitor.start(60000))
        qFatal("the monitor did not start: %s", monitor.output().constData());
    const int transmitters = mode == QLatin1String("ten") ? 10 : 1;
    std::vector<std::unique_ptr<dc09sim::Dc09Panel>> panels;
    for (int p = 0; p < transmitters; ++p) {
        dc09sim::Dc09Panel::Options o;
        o.port = port;
        o.key = pipeline::dc09::keyFromHex(kKeyHex);
        o.count = messages / transmitters;
        o.maxRepeats = 1000;
        const int account = 1 + p * (kAccounts / transmitters);
        o.account = "10" + QByteArray::number(account).rightJustified(4, '0');
        // The day's mix of events the listening port's benchmark sends (test
        // calls, openings, alarms and their restores), as ADM-CID data.
        rxsim::GeneratorOptions g;
        g.count = o.count;
        g.accounts = 1;
        g.firstAccount = account;
        g.seed = 1 + p;
        for (const QByteArray &frame : rxsim::generateEventFrames(g)) {
            // "5RRL 18AAAAQCCCGGZZZ": qualifier, code, group, number.
            const QByteArray event = frame.right(9);
            const char qualifier = event[0] == 'E' ? '1' : event[0] == 'R' ? '3' : '6';
            o.data << "#" + o.account + "|" + qualifier + event.mid(1, 3) + " " + event.mid(4, 2) +
                          " " + event.mid(6, 3);
        }
        panels.push_back(std::make_unique<dc09sim::Dc09Panel>(o));
    }
    // The receiver is up once a link test is answered.
    {
        dc09sim::Dc09Panel::Options o;
        o.port = port;
        o.key = pipeline::dc09::keyFromHex(kKeyHex);
        o.token = "NULL";
        o.account = "100001";
        o.maxRepeats = 100;
        o.answerTimeoutMs = 500;
        dc09sim::Dc09Panel probe(o);
        QEventLoop wait;
        QObject::connect(&probe, &dc09sim::Dc09Panel::finished, &wait, &QEventLoop::quit);
        probe.start();
        wait.exec();
        if (probe.report().acks != 1)
            qFatal("the DC-09 receiver does not answer");
    }
    QElapsedTimer t;
    t.start();
    int running = int(panels.size());
    QEventLoop loop;
    for (auto &p : panels)
        QObject::connect(p.get(), &dc09sim::Dc09Panel::finished, &loop, [&] {
            if (--running == 0)
                loop.quit();
        });
    for (auto &p : panels)
        p->start();
    loop.exec();
    int total = 0;
    std::vector<double> latencies;
    for (auto &p : panels) {
        const auto &r = p->report();
        if (r.acks != r.sent) {
            std::printf("%s: a transmitter got %d ACKs for %d messages (NAK %d, DUH %d)\n",
                        qPrintable(mode), r.acks, r.sent, r.naks, r.duhs);
            monitor.terminate();
            return result;
        }
        total += r.acks;
        for (qint64 us : r.latenciesUs)
            latencies.push_back(double(us) / 1000.0);
    }
    while (monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms WHERE Processed IS NULL")).toInt() > 0 ||
           monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt() < total)
        QThread::msleep(2);
    result.eventsPerSecond = total / (t.nsecsElapsed() / 1e9);
    std::sort(latencies.begin(), latencies.end());
    result.p50 = latencies[latencies.size() / 2];
    result.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    result.ok = true;
    monitor.terminate();
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int messages = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    QStringList modes;
    for (int i = 2; i < argc; ++i)
        modes << QString::fromLocal8Bit(argv[i]);
    if (modes.isEmpty())
        modes = {QStringLiteral("waiting"), QStringLiteral("ten")};
    const int runs = qEnvironmentVariableIntValue("BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("BENCH_RUNS")
                         : 3;
    QTemporaryDir scratch;
    std::printf("DC-09 over TCP, AES-128, ADM-CID, %d messages, %d runs (medians)\n", messages, runs);
    std::printf("%-10s %10s %10s %7s %8s %8s\n", "mode", "events/s", "raw c/s", "ratio",
                "p50 ms", "p99 ms");
    for (const QString &mode : modes) {
        std::vector<double> rates, raws, ratios, p50s, p99s;
        for (int r = 0; r < runs; ++r) {
            const double raw = rawCommitRate(scratch.path());
            const Result res = run(mode, messages);
            if (!res.ok)
                return 1;
            rates.push_back(res.eventsPerSecond);
            raws.push_back(raw);
            ratios.push_back(res.eventsPerSecond / raw);
            p50s.push_back(res.p50);
            p99s.push_back(res.p99);
        }
        std::printf("%-10s %10.0f %10.0f %7.2f %8.2f %8.2f\n", qPrintable(mode), median(rates),
                    median(raws), median(ratios), median(p50s), median(p99s));
        std::fflush(stdout);
    }
    return 0;
}
