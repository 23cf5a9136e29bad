#pragma once

#include "store/database.h"

#include <QString>

// The engine a test executable runs its stores on: SQLite files, or (with
// QUORVEL_TEST_ENGINE=postgresql) fresh databases on the throw-away server
// the test command started (QUORVEL_TEST_PG).
namespace testengine {

bool onServer();
// A new, empty database on the test server; its location names it.
store::StoreLocation newDatabase();
// Drops a database made by newDatabase(), whoever is still connected.
void dropDatabase(const store::StoreLocation &location);
// Makes the database a location names again, empty (after dropDatabase).
void createDatabase(const store::StoreLocation &location);
// The database name in a location's connection string.
QString databaseName(const store::StoreLocation &location);

// The test server's maintenance database, as its superuser.
QString adminConnection();

// A login role of its own on the test server, with no rights but those of
// PUBLIC; dropped with the object (its databases must be dropped first).
class LoginRole
{
public:
    LoginRole();
    ~LoginRole();
    LoginRole(const LoginRole &) = delete;
    LoginRole &operator=(const LoginRole &) = delete;
    const QString &name() const { return m_name; }
    // Connecting as this role to a database of the test server.
    QString connection(const QString &database) const;

private:
    QString m_name;
};

// Which location serves the store whose file would be at storePath (the
// stores of TempStore and MonitorProcess register theirs).
void registerLocation(const QString &storePath, const store::StoreLocation &location);
store::StoreLocation locationOf(const QString &storePath);

// Runs a statement of a test on the store's engine. A test's SQLite
// trigger that refuses rows ("CREATE [TEMP] TRIGGER n BEFORE INSERT ON T
// [WHEN c] BEGIN SELECT RAISE(ABORT, 'm'); END", or BEFORE UPDATE OF F),
// and its DROP TRIGGER, are written in the server's words there.
store::Statement exec(store::Database &db, const QString &sql, const QVariantList &values = {});

// A second connection to a store, as another program on the same store
// has: it sees only what has committed.
class OtherConnection
{
public:
    explicit OtherConnection(const QString &storePath);
    ~OtherConnection();
    QVariant scalar(const QString &sql);
    // The first column of every row, as text.
    QStringList column(const QString &sql);

private:
    store::Database m_db;
};

} // namespace testengine

// Skips the current test function when the suite runs on the server: the
// test is about the store file itself.
#define QUORVEL_SQLITE_ONLY(why)                                                                   \
    do {                                                                                           \
        if (testengine::onServer())                                                                \
            QSKIP("SQLite only: " why);                                                            \
    } while (false)
