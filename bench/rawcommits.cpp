/*
 * Measures a baseline of durable single-row commits per second, once in a local SQLite file and
 * once on a PostgreSQL server. Each loop runs BEGIN, one prepared INSERT and COMMIT for two
 * seconds. It divides the count by the exact elapsed time, then removes what it created.
 */
#include "rawcommits.h"

#include "store/errors.h"
#include "store/pgengine.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

double rawCommitRate(const QString &folder)
{
    // Each call registers a connection of its own under a fresh name.
    const QString name = QUuid::createUuid().toString();
    double rate = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(folder + QStringLiteral("/rawcommits.db"));
        if (!db.open())
            qFatal("raw commit loop: %s", qPrintable(db.lastError().text()));
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        q.exec(QStringLiteral("PRAGMA synchronous=FULL"));
        q.exec(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
        QSqlQuery begin(db), insert(db), commit(db);
        begin.prepare(QStringLiteral("BEGIN IMMEDIATE"));
        insert.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)"));
        commit.prepare(QStringLiteral("COMMIT"));
        QElapsedTimer t;
        t.start();
        int n = 0;
        while (t.elapsed() < 2000) {
            begin.exec();
            insert.addBindValue(QStringLiteral("5011 181234E13001015"));
            insert.exec();
            commit.exec();
            ++n;
        }
        // Divides by nanoseconds, not by the loop's millisecond test: e.g. 3000 commits in 2.004 s
        // give about 1497 per second.
        rate = n / (t.nsecsElapsed() / 1e9);
        // Every query and then the handle are released inside the scope, so removeDatabase() below
        // finds the connection unused.
        begin = QSqlQuery();
        insert = QSqlQuery();
        commit = QSqlQuery();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    // WAL mode leaves -wal and -shm files beside the database, and all three are removed.
    QFile::remove(folder + QStringLiteral("/rawcommits.db"));
    QFile::remove(folder + QStringLiteral("/rawcommits.db-wal"));
    QFile::remove(folder + QStringLiteral("/rawcommits.db-shm"));
    return rate;
}

double rawServerCommitRate(const QString &connection)
{
    try {
        store::PgEngine pg(connection);
        pg.execute(QStringLiteral("CREATE TABLE rawcommits (id BIGSERIAL PRIMARY KEY, v TEXT)"));
        auto insert = pg.prepare(QStringLiteral("INSERT INTO rawcommits (v) VALUES (?)"));
        const QVariantList values{QStringLiteral("5011 181234E13001015")};
        QElapsedTimer t;
        t.start();
        int n = 0;
        while (t.elapsed() < 2000) {
            pg.execute(QStringLiteral("BEGIN"));
            insert->run(values);
            pg.execute(QStringLiteral("COMMIT"));
            ++n;
        }
        const double rate = n / (t.nsecsElapsed() / 1e9);
        // The prepared statement is released before the table it refers to is dropped.
        insert.reset();
        pg.execute(QStringLiteral("DROP TABLE rawcommits"));
        return rate;
    } catch (const store::EStoreError &e) {
        qFatal("raw commit loop on the server: %s", qPrintable(e.message()));
    }
}
