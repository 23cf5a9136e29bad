// Copying a store file to the server: rows per second up to the commit, the
// read-back of both sides, and the peak memory, over a store of a million
// Comms rows (argument) with History, Accounts and Zones beside them.
// The server: QUORVEL_TEST_PG (bash scripts/pgtest.sh start DIR prints it).
#include "store/errors.h"
#include "store/pgengine.h"
#include "store/storecopy.h"
#include "store/tdmod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QByteArray peakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "?";
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed();
    }
    return "?";
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const qint64 comms = argc > 1 ? QByteArray(argv[1]).toLongLong() : 1000000;
    const QString server = qEnvironmentVariable("QUORVEL_TEST_PG");
    if (server.isEmpty()) {
        std::fprintf(stderr, "bench_storecopy needs QUORVEL_TEST_PG (bash scripts/pgtest.sh start DIR)\n");
        return 2;
    }
    QTemporaryDir dir;
    QString storePath;
    {
        store::TDMod dm(dir.path());
        dm.PrepareAlias();
        if (!dm.OpenStore())
            return 1;
        storePath = dm.storePath();
        store::Database &db = dm.database();
        store::WriteScope scope(db);
        db.ensureWriteLock();
        const auto fill = [&db](const char *sql, qint64 rows) {
            db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                   "WHERE i < %1) ").arg(rows) + QLatin1String(sql));
        };
        fill("INSERT INTO Comms (ID, DateTime, RxNo, LineNo, Protocol, Data, Processed) "
             "SELECT i, '2026-12-01 10:00:00', 1, 2, 1, printf('%04d 18113001%03d', i % 10000, i % 1000), 1 FROM n",
             comms);
        fill("INSERT INTO History (ID, DateTime, AccNo, EventCode, EventType, EventDesc, OpAction, Operator, "
             "Comments, EventGroup, TimeActioned) SELECT i, '2026-12-01 10:00:00', printf('%04d', i % 10000), "
             "130, 1, 'Burglary zone 3, Front door', 2, 'Master', 'Police called', 1, '2026-12-01 10:05:00' FROM n",
             comms / 5);
        fill("INSERT INTO Accounts (AccountNo, Name, Address1, PanelType, NoSigTime, LastSignal, EngOnSite) "
             "SELECT printf('%04d', i), 'Customer ' || i, 'Street ' || i, 7, 24, '2026-12-01 10:00:00', 0 FROM n",
             10000);
        fill("INSERT INTO Zones (AccountNo, ZoneID, ZoneText) SELECT printf('%04d', i % 10000), i % 100, "
             "'Zone text ' || i FROM n",
             100000);
        scope.commit();
    }
    const QString name = QStringLiteral("quorvel_bench_copy_%1").arg(QCoreApplication::applicationPid());
    store::PgEngine admin(server);
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name));
    admin.execute(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(name));

    QElapsedTimer t;
    qint64 committedMs = 0;
    store::StoreCopy copy(storePath, {server + QStringLiteral(" dbname=") + name, {}});
    copy.setNotice([&](const QString &text) {
        if (text.contains(QLatin1String("committed")))
            committedMs = t.elapsed();
    });
    int rc = 0;
    t.start();
    try {
        const store::CopyResult result = copy.run();
        const double all = t.elapsed() / 1000.0, copied = committedMs / 1000.0;
        std::printf("%lld rows (%lld Comms) copied and committed in %.1f s = %.0f rows/s; read back and "
                    "compared in %.1f s; %s; peak memory %s\n",
                    result.rows, comms, copied, result.rows / copied, all - copied,
                    result.verified() ? "all tables match" : "TABLES DIFFER", peakMemory().constData());
        rc = result.verified() ? 0 : 1;
    } catch (const store::EStoreError &e) {
        std::fprintf(stderr, "copy failed: %s\n", qPrintable(e.message()));
        rc = 1;
    }
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    return rc;
}
