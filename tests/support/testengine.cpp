#include "support/testengine.h"

#include "store/errors.h"
#include "store/pgengine.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

namespace testengine {

namespace {

QString server()
{
    const QString base = qEnvironmentVariable("QUORVEL_TEST_PG");
    if (base.isEmpty())
        qFatal("QUORVEL_TEST_ENGINE=postgresql needs QUORVEL_TEST_PG (the test command starts the server)");
    return base;
}

QHash<QString, store::StoreLocation> &registry()
{
    static QHash<QString, store::StoreLocation> r;
    return r;
}

} // namespace

bool onServer()
{
    return qEnvironmentVariable("QUORVEL_TEST_ENGINE") == QLatin1String("postgresql");
}

store::StoreLocation newDatabase()
{
    static QAtomicInt counter;
    const QString name = QStringLiteral("quorvel_t%1_%2")
                             .arg(QCoreApplication::applicationPid())
                             .arg(counter.fetchAndAddRelaxed(1) + 1);
    store::PgEngine admin(server());
    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name));
    return {server() + QStringLiteral(" dbname=") + name, {}};
}

QString databaseName(const store::StoreLocation &location)
{
    const QRegularExpression re(QStringLiteral("dbname=(\\w+)\\s*$"));
    const auto m = re.match(location.server);
    return m.hasMatch() ? m.captured(1) : QString();
}

void dropDatabase(const store::StoreLocation &location)
{
    const QString name = databaseName(location);
    if (name.isEmpty())
        return;
    try {
        store::PgEngine admin(server());
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    } catch (const store::EStoreError &e) {
        qWarning("could not drop the test database %s: %s", qPrintable(name), qPrintable(e.message()));
    }
}

void registerLocation(const QString &storePath, const store::StoreLocation &location)
{
    registry().insert(storePath, location);
}

store::StoreLocation locationOf(const QString &storePath)
{
    return registry().value(storePath);
}

} // namespace testengine
