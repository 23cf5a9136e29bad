// Frames over a serial line into the running program: a pseudo-terminal pair
// from socat set to 115,200 baud, one receiver waiting for each ACK. Printed
// beside the line's own limit (its bytes per second over the bytes of a
// frame), and beside the same stream over the listening port.
//
//   QUORVEL_BUILD_DIR=build build/bench/bench_serial [frames] [accounts]
//
// A pseudo-terminal carries bytes at the speed of memory whatever its baud
// rate: the figure is the program's own, the limit is what a real line at
// that speed allows.
#include "support/monitorprocess.h"
#include "support/ptypair.h"
#include "tools/rxsim/framesource.h"
#include "tools/rxsim/rxsimulator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>

namespace {

constexpr int kBaud = 115200;

struct Result
{
    double framesPerSecond = 0;
    double p50 = 0, p99 = 0;
    double frameBytes = 0;
};

Result run(bool serial, int frames, int accounts)
{
    MonitorProcess monitor;
    PtyPair line(monitor.workFolder());
    if (serial) {
        if (!line.open())
            qFatal("socat could not make the serial line");
        line.addToSettings(QDir(monitor.configFolder()).filePath(QStringLiteral("Quorvel.ini")),
                           kBaud);
    }
    if (!monitor.start(60000))
        qFatal("the monitor did not start: %s", monitor.output().constData());
    // Each event logged once to History (accounts without rules).
    if (!monitor.registerAccounts(accounts))
        qFatal("the accounts could not be registered");
    rxsim::GeneratorOptions g;
    g.count = frames;
    g.accounts = accounts;
    const QList<QByteArray> list = rxsim::generateEventFrames(g);
    rxsim::SimulatorOptions o;
    o.port = monitor.port();
    o.maxRepeats = 1000;
    if (serial) {
        o.serialDevice = line.receiverEnd();
        o.baudRate = kBaud;
    }
    rxsim::RxSimulator sim(o, list);
    QElapsedTimer t;
    t.start();
    const rxsim::RunSummary s = sim.run();
    if (!s.allAcknowledged())
        qFatal("the receiver stopped early:\n%s",
               qPrintable(sim.summaryLines().join(QLatin1Char('\n'))));
    while (monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms WHERE Processed IS NULL")).toInt() > 0 ||
           monitor.scalar(QStringLiteral("SELECT COUNT(*) FROM Comms")).toInt() < frames)
        QThread::msleep(2);
    Result r;
    r.framesPerSecond = frames / (t.nsecsElapsed() / 1e9);
    r.p50 = s.p50Ms;
    r.p99 = s.p99Ms;
    qint64 bytes = 0;
    for (const QByteArray &f : list)
        bytes += f.size() + 1; // the DC4
    r.frameBytes = double(bytes) / frames;
    monitor.terminate();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int frames = args.size() > 1 ? args[1].toInt() : 2000;
    const int accounts = args.size() > 2 ? args[2].toInt() : 500;
    if (!PtyPair::available())
        qFatal("socat is needed (scripts/deps.sh --test installs it)");
    const Result serial = run(true, frames, accounts);
    const Result port = run(false, frames, accounts);
    // 10 bits a byte on the line (start, 8 data, stop).
    const double lineLimit = kBaud / 10.0 / serial.frameBytes;
    std::printf("frames: %d, accounts: %d, frame length %.1f bytes with its DC4\n", frames,
                accounts, serial.frameBytes);
    std::printf("serial line limit at %d baud:      %8.1f frames/s\n", kBaud, lineLimit);
    std::printf("serial line (pty), waiting:         %8.1f frames/s  ACK p50 %.2f ms  p99 %.2f ms"
                "  (%.0f%% of the line limit)\n",
                serial.framesPerSecond, serial.p50, serial.p99,
                100.0 * serial.framesPerSecond / lineLimit);
    std::printf("listening port, waiting:            %8.1f frames/s  ACK p50 %.2f ms  p99 %.2f ms\n",
                port.framesPerSecond, port.p50, port.p99);
    return 0;
}
