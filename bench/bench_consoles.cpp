// Several consoles on one store on the server: how soon a console has in its
// queue an alarm that another program committed.
//
//   QUORVEL_TEST_ENGINE=postgresql QUORVEL_TEST_PG=<maintenance database>
//   build/bench/bench_consoles [seconds]
//
// A writer commits one Pending row per unit of work at 100 and at 1,000 rows
// a second; a console's data module, in its own thread, takes each row into
// its queue as the server announces it. Printed: from the writer's commit to
// the row in the other console's queue, p50 and p99, and the rate reached.
#include "consolethreads.h"

#include "store/schema.h"
#include "store/tdmod.h"
#include "support/testengine.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

struct Figures
{
    double rate = 0;
    double p50 = 0;
    double p99 = 0;
    int lost = 0;
};

Figures measure(int perSecond, int seconds)
{
    const store::StoreLocation location = testengine::newDatabase();
    Figures f;
    {
        QTemporaryDir folder;
        store::TDMod writer(folder.path());
        writer.setStoreLocation(location);
        writer.PrepareAlias();
        if (!writer.OpenStore())
            qFatal("cannot open the store");
        QElapsedTimer clock;
        clock.start();
        ConsoleThread console(location, clock);
        console.start();
        if (!console.waitReady(30000))
            qFatal("the console did not open the store");
        const int rows = perSecond * seconds;
        std::vector<qint64> committed;
        committed.reserve(size_t(rows));
        store::Database &db = writer.database();
        const QString insert = QStringLiteral(
            "INSERT INTO Pending (ID, DateTime, AccNo, Priority, EventDesc) VALUES (?, ?, ?, ?, ?)");
        const QString received = store::dateTimeToStored(QDateTime::currentDateTime());
        const qint64 period = 1000000000LL / perSecond;
        const qint64 start = clock.nsecsElapsed();
        for (int i = 0; i < rows; ++i) {
            while (clock.nsecsElapsed() < start + i * period) {
            }
            store::WriteScope scope(db);
            db.ensureWriteLock(50, 10);
            db.run(insert, {i + 1, received, QStringLiteral("%1").arg(1 + i % 500, 4, 10, QLatin1Char('0')),
                            2, QStringLiteral("Burglary")});
            scope.commit();
            committed.push_back(clock.nsecsElapsed());
        }
        f.rate = rows / ((committed.back() - start) / 1e9);
        QElapsedTimer waited;
        waited.start();
        while (console.rowsHeld() < rows && waited.elapsed() < 30000)
            QThread::msleep(10);
        const std::vector<qint64> arrived = console.arrivals();
        std::vector<double> latencies;
        for (size_t i = 0; i < committed.size() && i < arrived.size(); ++i)
            latencies.push_back((arrived[i] - committed[i]) / 1e6);
        f.lost = rows - int(arrived.size());
        std::sort(latencies.begin(), latencies.end());
        if (!latencies.empty()) {
            f.p50 = latencies[latencies.size() / 2];
            f.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
        }
    }
    testengine::dropDatabase(location);
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (!testengine::onServer()) {
        std::printf("needs QUORVEL_TEST_ENGINE=postgresql and QUORVEL_TEST_PG\n");
        return 1;
    }
    const int seconds = argc > 1 ? QByteArray(argv[1]).toInt() : 5;
    std::printf("%-12s %10s %10s %10s %8s\n", "rows/s asked", "reached", "p50 ms", "p99 ms", "missed");
    for (const int perSecond : {100, 1000}) {
        const Figures f = measure(perSecond, seconds);
        std::printf("%-12d %10.0f %10.2f %10.2f %8d\n", perSecond, f.rate, f.p50, f.p99, f.lost);
        std::fflush(stdout);
    }
    return 0;
}
