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
    // As a station's database is set up: other roles of the server may not connect.
    admin.execute(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(name));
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

void createDatabase(const store::StoreLocation &location)
{
    const QString name = databaseName(location);
    store::PgEngine admin(server());
    admin.execute(QStringLiteral("CREATE DATABASE %1").arg(name));
    admin.execute(QStringLiteral("REVOKE CONNECT ON DATABASE %1 FROM PUBLIC").arg(name));
}

QString adminConnection()
{
    return server();
}

LoginRole::LoginRole()
{
    static QAtomicInt counter;
    m_name = QStringLiteral("quorvel_r%1_%2")
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1) + 1);
    store::PgEngine admin(server());
    admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_name));
    admin.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(m_name));
}

LoginRole::~LoginRole()
{
    try {
        store::PgEngine admin(server());
        admin.execute(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                     "WHERE usename = '%1'")
                          .arg(m_name));
        admin.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_name));
    } catch (const store::EStoreError &e) {
        qWarning("could not drop the test role %s: %s", qPrintable(m_name),
                 qPrintable(e.message()));
    }
}

QString LoginRole::connection(const QString &database) const
{
    return server() + QStringLiteral(" user=%1 dbname=%2").arg(m_name, database);
}

void registerLocation(const QString &storePath, const store::StoreLocation &location)
{
    registry().insert(storePath, location);
}

store::StoreLocation locationOf(const QString &storePath)
{
    return registry().value(storePath);
}

store::Statement exec(store::Database &db, const QString &sql, const QVariantList &values)
{
    static QHash<QString, QString> triggerTables;
    if (!db.isServer())
        return db.exec(sql, values);
    static const QRegularExpression create(
        QStringLiteral("^CREATE (?:TEMP )?TRIGGER (\\w+) BEFORE (INSERT|UPDATE OF \\w+) ON (\\w+)"
                       "(?: WHEN (.*?))? BEGIN SELECT RAISE\\(ABORT, '([^']*)'\\); END$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression drop(QStringLiteral("^DROP TRIGGER (?:IF EXISTS )?(\\w+)$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (const auto m = create.match(sql.trimmed()); m.hasMatch()) {
        const QString name = m.captured(1), table = m.captured(3), when = m.captured(4);
        triggerTables.insert(name.toLower(), table);
        const QString raise = QStringLiteral("RAISE EXCEPTION '%1';").arg(m.captured(5));
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION %1_refuses() RETURNS trigger LANGUAGE plpgsql "
                               "AS $$ BEGIN %2 RETURN NEW; END $$")
                    .arg(name, when.isEmpty() ? raise
                                              : QStringLiteral("IF %1 THEN %2 END IF;").arg(when, raise)));
        return db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1_refuses()")
                           .arg(name, m.captured(2), table));
    }
    if (const auto m = drop.match(sql.trimmed()); m.hasMatch()) {
        const QString name = m.captured(1);
        return db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2")
                           .arg(name, triggerTables.value(name.toLower(), QStringLiteral("Comms"))));
    }
    return db.exec(sql, values);
}

OtherConnection::OtherConnection(const QString &storePath)
{
    const store::StoreLocation server = locationOf(storePath);
    if (server.isServer())
        m_db.openServer(server, {}, {});
    else
        m_db.open(storePath);
}

OtherConnection::~OtherConnection() = default;

QVariant OtherConnection::scalar(const QString &sql)
{
    store::Statement q = m_db.exec(sql);
    return q.next() ? q.value(0) : QVariant();
}

QStringList OtherConnection::column(const QString &sql)
{
    store::Statement q = m_db.exec(sql);
    QStringList values;
    while (q.next())
        values << q.value(0).toString();
    return values;
}

} // namespace testengine
