/*
 * Opens a store either as a SQLite file or on a PostgreSQL server, and runs every statement,
 * transaction and change notice for it. A file is checked read-only before it is opened for
 * writing and upgraded in one transaction. A server database is laid out if empty, then checked,
 * upgraded and given its notice triggers. Statements are prepared into shared entries; statement()
 * keeps up to four copies per SQL text and lends them out one at a time. WriteScope nests units of
 * work: only the outermost end commits or rolls back, then runs the afterCommit callbacks. When a
 * server call fails on a dropped connection, noteFailure marks the store lost, and reconnect,
 * driven by a single-shot timer with doubling waits, builds a fresh engine, prepares every cached
 * entry again and listens again.
 */
#include "store/database.h"

#include "core/notices.h"
#include "core/wait.h"
#include "localization/texts.h"
#include "store/coordination.h"
#include "store/dialect.h"
#include "store/errors.h"
#include "store/pgengine.h"
#include "store/schema.h"
#include "store/sqliteengine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QUuid>


namespace store {

namespace {

// Runs fn in one transaction of the engine's writer: committed whole, or
// rolled back and the failure passed on.
void inOneTransaction(Engine &engine, const std::function<void()> &fn)
{
    // The transaction is begun outside the try: if beginning fails there is nothing to roll back,
    // and the exception goes straight out.
    engine.beginWrite();
    try {
        fn();
        engine.commit();
    } catch (...) {
        // A failing rollback is swallowed so that the exception rethrown is fn's own, not the
        // rollback's.
        try {
            engine.rollback();
        } catch (...) {
        }
        throw;
    }
}

// A fresh name on each call, so every connection registered with QSqlDatabase is distinct and can
// be removed on its own.
QString newConnectionName()
{
    return QStringLiteral("quorvel-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Only registers and configures the connection; the caller opens it. With a busy timeout of 0,
// SQLite reports busy at once instead of blocking.
QSqlDatabase openConnection(const QString &name, const QString &path, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    // Our own retry loops do the waiting, so that events keep being dispatched.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=0");
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    return db;
}

// Checks that the file holds our tables with their fields in order, for its
// layout version, and returns that version. Reads only: a file that fails
// the check is not touched.
int verifyStore(const QString &path)
{
    int version = 0;
    // Reading a WAL store makes SQLite create its side files; take away again
    // the empty ones this check made, so a refused file is left as it was.
    const QString wal = path + QStringLiteral("-wal"), shm = path + QStringLiteral("-shm");
    // Recorded before anything is opened, so the guard removes only side files this check itself
    // created.
    const bool hadWal = QFileInfo::exists(wal), hadShm = QFileInfo::exists(shm);
    auto tidy = qScopeGuard([&] {
        // The journal is removed only if this check made it and it is still empty; the
        // shared-memory file only goes with it, and only if it was not there before.
        if (!hadWal && QFileInfo::exists(wal) && QFileInfo(wal).size() == 0) {
            QFile::remove(wal);
            if (!hadShm)
                QFile::remove(shm);
        }
    });
    const QString name = newConnectionName();
    {
        QSqlDatabase db = openConnection(name, path, true);
        if (!db.open()) {
            // The error is copied out before the connection is removed, then raised as an
            // EEngineError by throwError.
            const QSqlError e = db.lastError();
            QSqlDatabase::removeDatabase(name);
            Database::throwError(e);
        }
        auto check = [&]() {
            QSqlQuery q(db);
            if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
                Database::throwError(q.lastError());
            version = q.value(0).toInt();
            // A version outside the supported range is refused before any table is read.
            if (version < kOldestSchemaVersion || version > kSchemaVersion) {
                throw EEngineError(
                    QStringLiteral("%1 is not a Quorvel store (layout version %2, expected %3)")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(version)
                        .arg(kSchemaVersion),
                    Failure::Other);
            }
            // Each table's column names must match the layout's fields exactly and in order; a
            // missing table gives an empty list, hence the "does not exist" message.
            for (const TableDef &def : tablesOf(version)) {
                QSqlQuery info(db);
                if (!info.exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(def.name)))
                    Database::throwError(info.lastError());
                QStringList columns;
                while (info.next())
                    columns << info.value(1).toString();
                QStringList expected;
                for (const FieldDef &f : def.fields)
                    expected << f.name;
                if (columns != expected) {
                    throw EEngineError(
                        columns.isEmpty()
                            ? QStringLiteral("Table does not exist: %1").arg(def.fileName)
                            : QStringLiteral("Table %1 has an unexpected structure")
                                  .arg(def.fileName),
                        Failure::Other);
                }
            }
            // IDs holds the counters, one row of them; zero rows or two are both refused.
            QSqlQuery ids(db);
            if (!ids.exec(QStringLiteral("SELECT COUNT(*) FROM IDs")) || !ids.next())
                Database::throwError(ids.lastError());
            if (ids.value(0).toInt() != 1)
                throw EEngineError(QStringLiteral("Table IDs.DB must hold exactly one row"),
                                   Failure::Other);
        };
        // On failure the handle is closed and emptied first, so removeDatabase finds no copy of
        // the connection still in use, then the failure goes on.
        try {
            check();
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        db.close();
    }
    // The handle went out of scope with the block above, so the connection is removed with nothing
    // still using it.
    QSqlDatabase::removeDatabase(name);
    return version;
}

} // namespace

Database::Database() : m_connectionName(newConnectionName())
{
    m_clock.start();
}

Database::~Database()
{
    close();
}

void Database::open(const QString &path)
{
    // Closing first clears every piece of state the previous store left, even when the new path
    // then turns out to be refused.
    close();
    if (!QFileInfo::exists(path))
        throw EEngineError(QStringLiteral("%1 does not exist").arg(QDir::toNativeSeparators(path)),
                           Failure::Other);
    // Checked before the read-write open, so a file that is not a store is never written to.
    const int version = verifyStore(path);
    {
        // Only whether the file opens is tested here; the handle ends with the block, and the
        // engine is built from the connection name.
        QSqlDatabase db = openConnection(m_connectionName, path, false);
        if (!db.open()) {
            const QSqlError e = db.lastError();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connectionName);
            throwError(e);
        }
    }
    m_path = path;
    // Any failure from here on closes the store again, so a half-opened store is never left
    // behind.
    try {
        m_engine = std::make_unique<SqliteEngine>(m_connectionName);
        // WAL with full synchronous commits: a committed row survives a power cut.
        exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        if (version < kSchemaVersion)
            upgrade(version);
    } catch (...) {
        close();
        throw;
    }
}

void Database::upgrade(int fromVersion)
{
    // Every missing step in one unit of work: the store is either brought
    // up to date or left exactly as it was.
    inOneTransaction(*m_engine, [&] {
        // Steps at or below the store's version are skipped; from version 3, say, only the steps
        // numbered 4 and up run, in the order schemaSteps gives them.
        for (const SchemaStep &step : schemaSteps()) {
            if (step.version <= fromVersion)
                continue;
            for (const TableDef &def : step.tables) {
                for (const QString &sql : dialect::createStatements(def, m_engine->kind()))
                    exec(sql);
            }
        }
        // Set inside the same transaction as the steps, so the stored version never claims tables
        // that a rollback took away.
        m_engine->setSchemaVersion(kSchemaVersion);
    });
}

void Database::checkLayout(int version)
{
    // The same range check as for a file, made on the version the engine reports.
    if (version < kOldestSchemaVersion || version > kSchemaVersion) {
        throw EEngineError(
            QStringLiteral("%1 is not a Quorvel store (layout version %2, expected %3)")
                .arg(m_path)
                .arg(version)
                .arg(kSchemaVersion),
            Failure::Other);
    }
    // Unlike the file check, the names are compared as comma-joined text ignoring case, so
    // "UserName,Password" matches "username,password".
    for (const TableDef &def : tablesOf(version)) {
        const QStringList columns = m_engine->columns(def.name);
        QStringList expected;
        for (const FieldDef &f : def.fields)
            expected << f.name;
        if (columns.join(QLatin1Char(',')).compare(expected.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0) {
            throw EEngineError(
                columns.isEmpty()
                    ? QStringLiteral("Table does not exist: %1").arg(def.fileName)
                    : QStringLiteral("Table %1 has an unexpected structure").arg(def.fileName),
                Failure::Other);
        }
    }
    // Read through exec, so the count uses the engine's own connection like the rest of the layout
    // check.
    Statement ids = exec(QStringLiteral("SELECT COUNT(*) FROM IDs"));
    if (!ids.next() || ids.value(0).toInt() != 1)
        throw EEngineError(QStringLiteral("Table IDs.DB must hold exactly one row"),
                           Failure::Other);
}

void Database::createLayout(const QString &masterName, const QString &masterPassword)
{
    // The cast holds because only openServer calls this, after it has put a PgEngine into
    // m_engine.
    auto *server = static_cast<PgEngine *>(m_engine.get());
    inOneTransaction(*server, [&] {
        // A second program that found the same empty database waits here,
        // then finds it made.
        ServerCoordination::takeLayoutTurn(*server);
        // Tested again under the turn: a program that waited behind another finds the tables made
        // and adds nothing.
        if (server->isEmpty()) {
            // The layout table starts at version 0 and is raised to kSchemaVersion only as the
            // last step, inside the same transaction.
            server->execute(QStringLiteral("CREATE TABLE quorvel_layout (version INTEGER NOT NULL)"));
            server->execute(QStringLiteral("INSERT INTO quorvel_layout VALUES (0)"));
            for (const QString &sql : dialect::serverFunctions())
                server->execute(sql);
            for (const TableDef &def : tablesOf(kSchemaVersion)) {
                for (const QString &sql : dialect::createStatements(def, Engine::Kind::PostgreSQL))
                    server->execute(sql);
            }
            for (const QString &sql : dialect::serverNotices())
                server->execute(sql);
            // One counter row, every ID starting at 1, and the master operator with every right,
            // as a file store gets in create().
            exec(QStringLiteral("INSERT INTO IDs (ActionsID, CommsID, HistoryID, PendingID, OutboxID) "
                                "VALUES (1, 1, 1, 1, 1)"));
            exec(QStringLiteral("INSERT INTO Operators (UserName, Password, Master, EditRecords, "
                                "PrintReports, AddRecords, DeleteRecords, SetupComms) "
                                "VALUES (?, ?, 1, 1, 1, 1, 1, 1)"),
                 QVariantList{masterName, masterPassword});
            server->setSchemaVersion(kSchemaVersion);
        }
    });
}

void Database::openServer(const StoreLocation &location, const QString &masterName,
                          const QString &masterPassword)
{
    close();
    m_location = location;
    // The server's description stands in m_path for the messages that name the store.
    m_path = PgEngine::describe(location.server);
    try {
        auto server = std::make_unique<PgEngine>(location.server, location.passwordFile);
        server->refuseOtherRoles();
        // Read before the engine is moved into m_engine, after which server is empty.
        const bool empty = server->isEmpty();
        m_engine = std::move(server);
        if (empty)
            createLayout(masterName, masterPassword);
        int version = 0;
        // A database that is not empty but has no layout version to read is taken to hold another
        // program's tables.
        try {
            version = m_engine->schemaVersion();
        } catch (const EEngineError &) {
            throw EEngineError(
                QStringLiteral("%1 is not a Quorvel store: it holds other tables").arg(m_path),
                Failure::Other);
        }
        checkLayout(version);
        if (version < kSchemaVersion)
            upgrade(version);
        // Run last, so it sees the tables laid out or upgraded above.
        ensureNotices();
    } catch (...) {
        close();
        throw;
    }
}

void Database::ensureNotices()
{
    // Only called from openServer, where the engine is a PgEngine.
    auto *server = static_cast<PgEngine *>(m_engine.get());
    // A station laid out before its tables announced their changes (or
    // copied onto the server) gets the triggers once, under the layout lock.
    Statement have = exec(QStringLiteral(
        "SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
        "WHERE t.tgname = 'quorvel_notice' AND c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"));
    // The triggers are counted in the current schema only; when there are as many as there are
    // notice tables, nothing is done.
    const int tables = int(dialect::noticeTables().size());
    if (have.next() && have.value(0).toInt() == tables)
        return;
    // The count's statement is finished before the transaction begins, so it does not stay open
    // inside it.
    have.finish();
    inOneTransaction(*server, [&] {
        ServerCoordination::takeLayoutTurn(*server);
        for (const QString &sql : dialect::serverNotices())
            server->execute(sql);
    });
}

Engine::Kind Database::kind() const
{
    // A closed store answers SQLite.
    return m_engine ? m_engine->kind() : Engine::Kind::SQLite;
}

void Database::create(const QString &path, const QString &masterName,
                      const QString &masterPassword)
{
    if (QFileInfo::exists(path))
        throw EStoreError(QStringLiteral("%1 already exists").arg(QDir::toNativeSeparators(path)));
    // The store is built under a temporary name and moved into place only once complete, so path
    // never holds a half-made store.
    const QString temp = path + QStringLiteral(".new");
    // Leftovers of an earlier attempt that failed are cleared before the file is made again.
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-wal"));
    QFile::remove(temp + QStringLiteral("-shm"));
    const QString name = newConnectionName();
    bool ok = false;
    QString failure;
    {
        // Made readable by this user only before anything is written to it;
        // the engine gives its journal files the same mode.
        QFile empty(temp);
        if (empty.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            empty.close();
        QSqlDatabase db = openConnection(name, temp, false);
        if (db.open()) {
            QSqlQuery q(db);
            auto run = [&](const QString &sql, const QVariantList &values = {}) {
                if (!q.prepare(sql))
                    return false;
                for (const QVariant &v : values)
                    q.addBindValue(v);
                return q.exec();
            };
            // Each step runs only if all before it succeeded; after the first failure, the rest
            // are skipped and ok stays false.
            ok = run(QStringLiteral("PRAGMA journal_mode=WAL")) && db.transaction();
            for (const TableDef &def : tablesOf(kSchemaVersion)) {
                for (const QString &sql : createStatements(def))
                    ok = ok && run(sql);
            }
            ok = ok && run(QStringLiteral("INSERT INTO IDs (ActionsID, CommsID, HistoryID, "
                                          "PendingID, OutboxID) VALUES (1, 1, 1, 1, 1)"));
            ok = ok && run(QStringLiteral("INSERT INTO Operators (UserName, Password, Master, "
                                          "EditRecords, PrintReports, AddRecords, DeleteRecords, "
                                          "SetupComms) VALUES (?, ?, 1, 1, 1, 1, 1, 1)"),
                           {masterName, masterPassword});
            ok = ok && run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
            ok = ok && db.commit();
            // The checkpoint after the commit moves the journal into the main file, so removing
            // the side files below loses nothing.
            if (ok)
                ok = run(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
            if (!ok)
                failure = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
            // The query is dropped before the connection is closed.
            q = QSqlQuery();
            db.close();
        } else {
            failure = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    QFile::remove(temp + QStringLiteral("-wal"));
    QFile::remove(temp + QStringLiteral("-shm"));
    // A journal left behind by a store that was removed would be replayed
    // into the new one. It is kept aside, never deleted: it may hold rows.
    const QString staleWal = path + QStringLiteral("-wal");
    // The old journal is renamed with the current local time, to the second, appended, and the
    // creation fails if it cannot be moved.
    if (ok && QFileInfo::exists(staleWal)) {
        const QString aside = staleWal + QStringLiteral(".orphaned-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
        if (!QFile::rename(staleWal, aside)) {
            ok = false;
            failure = QStringLiteral("cannot move the journal %1 aside")
                          .arg(QDir::toNativeSeparators(staleWal));
        }
    }
    // The stale shared-memory file belongs to the journal just moved aside.
    if (ok)
        QFile::remove(path + QStringLiteral("-shm"));
    // rename() never replaces an existing file, so a store that appeared in
    // the meantime is left alone.
    if (ok && !QFile::rename(temp, path)) {
        ok = false;
        failure = QStringLiteral("cannot move the new store into place");
    }
    // Any failure removes the temporary file, so a retry starts clean.
    if (!ok) {
        QFile::remove(temp);
        throw EEngineError(
            QStringLiteral("Cannot create %1: %2").arg(QDir::toNativeSeparators(path), failure),
            Failure::Other);
    }
}

// Called before the engine goes, so no prepared statement outlives its connection.
void Database::retireStatements()
{
    // The cached statements go before their connection; one still lent out
    // refuses to run from now on.
    for (auto &copies : m_statements) {
        for (auto &entry : copies) {
            entry->stmt.reset();
            // A null owner stops a retired entry from reporting failures to this Database.
            entry->owner = nullptr;
        }
    }
    m_statements.clear();
    // Extra copies are held here only weakly; those whose Statement has already gone are skipped.
    for (const auto &weak : m_extraCopies) {
        if (const auto entry = weak.lock()) {
            entry->stmt.reset();
            entry->owner = nullptr;
        }
    }
    m_extraCopies.clear();
}

void Database::close()
{
    retireStatements();
    // The prepare and run counters start again at zero for the next store.
    m_prepared = m_runs = 0;
    // An open write is rolled back before the engine is dropped; a failure there is ignored, since
    // the connection is going anyway.
    if (m_engine && m_begun) {
        try {
            m_engine->rollback();
        } catch (...) {
        }
    }
    // The notifier and poll timer go before the engine whose socket they watch.
    m_noticeSocket.reset();
    m_noticePoll.reset();
    m_noticesHeld.clear();
    m_engine.reset();
    m_reconnectTimer.reset();
    m_lost = m_unitLost = false;
    // Only a file store registered a connection under this name; the inner block ends the handle
    // before the connection is removed.
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_depth = 0;
    m_begun = false;
    m_afterCommit.clear();
    m_rowLocks.clear();
    m_path.clear();
}

bool Database::isOpen() const
{
    return m_engine != nullptr;
}

QSqlDatabase Database::connection() const
{
    // A server store registers no SQLite connection under this name, so it is refused here.
    if (!QSqlDatabase::contains(m_connectionName))
        throw EEngineError(QStringLiteral("The store is not open as a file"), Failure::Other);
    return QSqlDatabase::database(m_connectionName, false);
}

Statement Database::exec(const QString &sql, const QVariantList &values)
{
    // Not cached: each call prepares a fresh entry, which is released when the returned Statement
    // goes.
    Statement st(prepareEntry(sql));
    st.exec(values);
    return st;
}

Statement Database::exec(const QString &sql, const QVariantMap &named)
{
    Statement st(prepareEntry(sql));
    for (auto it = named.cbegin(); it != named.cend(); ++it)
        st.bind(QLatin1Char(':') + it.key(), it.value());
    st.exec();
    return st;
}

// ---- Statement cache -------------------------------------------------------

namespace {

// Copies of one text kept for nested callers; beyond this they are made afresh.
constexpr std::size_t kCopiesPerText = 4;

} // namespace

std::shared_ptr<Statement::Entry> Database::prepareEntry(const QString &sql)
{
    if (!m_engine)
        throw EEngineError(QStringLiteral("The store is not open"), Failure::Other);
    // A lost store tries to reconnect on use; while the wait between attempts has not run out,
    // this throws ConnectionLost.
    if (m_lost && !reconnect())
        throw EEngineError(QStringLiteral("The store's server cannot be reached; reconnecting"),
                           Failure::ConnectionLost);
    auto entry = std::make_shared<Statement::Entry>();
    ++m_prepared;
    try {
        entry->stmt = m_engine->prepare(sql);
    } catch (const EEngineError &) {
        // A failed prepare may be the first sign that the server has gone.
        noteFailure();
        throw;
    }
    entry->owner = this;
    entry->sql = sql;
    // One slot per parameter, all null until bound.
    entry->values.resize(entry->stmt->parameterCount());
    entry->leased = true;
    // Points at the Database's counter, so runs of the statement are counted there.
    entry->runs = &m_runs;
    return entry;
}

Statement Database::statement(const QString &sql)
{
    if (!m_engine)
        throw EEngineError(QStringLiteral("The store is not open"), Failure::Other);
    if (m_lost && !reconnect())
        throw EEngineError(QStringLiteral("The store's server cannot be reached; reconnecting"),
                           Failure::ConnectionLost);
    // The lookup creates an empty list for a new text; it is removed again below if nothing could
    // be prepared for it.
    auto &copies = m_statements[sql];
    // The first copy not lent out is lent again, with its bindings as the last user left them.
    for (const auto &entry : copies) {
        if (!entry->leased) {
            entry->leased = true;
            return Statement(entry);
        }
    }
    std::shared_ptr<Statement::Entry> entry;
    try {
        entry = prepareEntry(sql);
    } catch (...) {
        if (copies.empty())
            m_statements.remove(sql);
        throw;
    }
    // Four copies are kept for reuse; a fifth concurrent user gets one held only weakly, which
    // lives as long as its Statement and is listed so that close and reconnect can reach it.
    if (copies.size() < kCopiesPerText) {
        copies.push_back(entry);
    } else {
        // Expired entries are pruned here, so the list holds only copies still in use.
        std::erase_if(m_extraCopies, [](const auto &weak) { return weak.expired(); });
        m_extraCopies.push_back(entry);
    }
    return Statement(entry);
}

// The cached counterpart of exec: the statement is lent from the cache and not prepared again.
Statement Database::run(const QString &sql, const QVariantList &values)
{
    Statement st = statement(sql);
    st.exec(values);
    return st;
}

void Database::noteFailure()
{
    // Acts only on the first failure after the connection really dropped; an engine still
    // connected means the error was something else.
    if (!m_engine || m_lost || m_engine->isConnected())
        return;
    // The server went away: whatever was open is gone with it.
    m_lost = true;
    if (m_noticeSocket)
        m_noticeSocket->setEnabled(false); // its socket is closed; a new one comes with the connection
    // A unit of work that had written is gone with the connection: its
    // commit must fail, whatever its caller caught on the way.
    m_unitLost = m_begun;
    m_begun = false;
    m_reconnectMs = kFirstReconnectMs;
    m_nextReconnectMs = 0;
    qWarning("Store: the connection to the server was lost; reconnecting");
    if (!m_reconnectTimer) {
        m_reconnectTimer = std::make_unique<QTimer>();
        m_reconnectTimer->setSingleShot(true);
        // Created once and single-shot; each attempt that fails restarts it itself.
        QObject::connect(m_reconnectTimer.get(), &QTimer::timeout, [this] { reconnect(); });
    }
    m_reconnectTimer->start(kFirstReconnectMs);
    tellReconnectListeners(true);
}

bool Database::reconnect()
{
    // Already connected: nothing to do.
    if (!m_lost)
        return true;
    // While any WriteScope of the lost connection is still open, no new connection is made; the
    // timer tries again later.
    if (m_depth > 0) {
        // A unit of work of the lost connection is still unwinding: nothing
        // of it may go on in a new one.
        if (m_reconnectTimer)
            m_reconnectTimer->start(kFirstReconnectMs);
        return false;
    }
    const qint64 now = m_clock.elapsed();
    // m_nextReconnectMs is the earliest time the next attempt may run; an early call only rearms
    // the timer.
    if (now < m_nextReconnectMs) {
        // The timer may fire a little early: it waits for the rest, or an
        // idle console would never try again.
        if (m_reconnectTimer && !m_reconnectTimer->isActive())
            m_reconnectTimer->start(int(m_nextReconnectMs - now));
        return false;
    }
    std::unique_ptr<PgEngine> fresh;
    try {
        fresh = std::make_unique<PgEngine>(m_location.server, m_location.passwordFile);
        fresh->refuseOtherRoles();
    } catch (const EStoreError &e) {
        // Granted to another role meanwhile: not connected, until revoked.
        if (const auto *other = dynamic_cast<const EOtherRoles *>(&e)) {
            const QString database = other->database();
            const QStringList roles = other->roles();
            const int more = other->more();
            core::notices().raise(QStringLiteral("store.otherroles"), QString(),
                                  core::NoticeLevel::Alarm,
                                  [=] { return EOtherRoles::text(database, roles, more); });
        }
        // The wait doubles after each failed attempt, from kFirstReconnectMs to 2x, 4x and so on,
        // never beyond kMaxReconnectMs.
        m_nextReconnectMs = now + m_reconnectMs;
        if (m_reconnectTimer)
            m_reconnectTimer->start(m_reconnectMs);
        m_reconnectMs = std::min(m_reconnectMs * 2, kMaxReconnectMs);
        qWarning("Store: reconnecting failed: %s", qUtf8Printable(e.message()));
        return false;
    }
    // Every cached statement is prepared again on the new connection; one
    // that cannot be refuses to run, as after a close.
    const auto renew = [&fresh](Statement::Entry &entry) {
        try {
            entry.stmt = fresh->prepare(entry.sql);
        } catch (const EStoreError &) {
            entry.stmt.reset();
        }
        entry.rowWaiting = entry.onRow = false;
    };
    for (auto &copies : m_statements) {
        for (auto &entry : copies)
            renew(*entry);
    }
    for (const auto &weak : m_extraCopies) {
        if (const auto entry = weak.lock())
            renew(*entry);
    }
    core::notices().resolve(QStringLiteral("store.otherroles"));
    // The old engine is released only now, after every entry has been prepared on the new one.
    m_engine = std::move(fresh);
    m_lost = false;
    m_reconnectMs = kFirstReconnectMs;
    // Listening is restarted only when listen() had been called before the connection dropped.
    if (!m_channels.isEmpty()) {
        try {
            startListening();
        } catch (const EStoreError &e) {
            // Lost again at once: the next failure starts over.
            qWarning("Store: listening for changes failed: %s", qUtf8Printable(e.message()));
        }
    }
    if (m_reconnectTimer)
        m_reconnectTimer->stop();
    qWarning("Store: connected to the server again");
    tellReconnectListeners(false);
    return true;
}

void Database::listen(const QStringList &channels, NoticeListener listener)
{
    // A file store has no other programs to hear from, so this does nothing.
    if (!isServer())
        return;
    m_channels = channels;
    m_noticeListener = std::move(listener);
    startListening();
    if (!m_noticePoll) {
        // Notices that arrive while a statement runs are read with its
        // result, and the socket says nothing more of them.
        m_noticePoll = std::make_unique<QTimer>();
        // Besides the socket, notices are polled every 100 ms.
        m_noticePoll->setInterval(100);
        QObject::connect(m_noticePoll.get(), &QTimer::timeout, [this] { deliverNotices(); });
        m_noticePoll->start();
    }
}

void Database::startListening()
{
    auto *server = static_cast<PgEngine *>(m_engine.get());
    // The old notifier goes first, so it never watches a socket that is about to change.
    m_noticeSocket.reset();
    server->listen(m_channels);
    const int fd = server->socket();
    // Without a socket to watch, only the poll timer delivers notices.
    if (fd < 0)
        return;
    m_noticeSocket = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(m_noticeSocket.get(), &QSocketNotifier::activated, [this] { deliverNotices(); });
}

void Database::deliverNotices()
{
    // m_delivering stops a listener that makes delivery run again from being called inside itself.
    if (!isServer() || m_lost || m_delivering)
        return;
    auto *server = static_cast<PgEngine *>(m_engine.get());
    // Notices are taken before the connection is checked, so those already read are kept even when
    // it has dropped.
    for (const PgEngine::Notice &n : server->takeNotices())
        m_noticesHeld.append({n.channel, n.payload});
    if (!server->isConnected()) {
        // An idle console learns here that the server has gone.
        noteFailure();
        return;
    }
    // The cursors are not touched while a unit of work is open below us.
    if (m_noticesHeld.isEmpty() || m_depth > 0 || !m_noticeListener)
        return;
    m_delivering = true;
    const auto done = qScopeGuard([this] { m_delivering = false; });
    // The held list is emptied before the call, so notices arriving during the listener are kept
    // for the next delivery.
    const QList<Notice> notices = std::exchange(m_noticesHeld, {});
    try {
        m_noticeListener(notices);
    } catch (const std::exception &e) {
        // A listener failure is logged and not passed on, so polling goes on.
        qWarning("Store: following the changes of other programs failed: %s", e.what());
    }
}

void Database::notify(const QString &channel, const QString &payload)
{
    if (!isServer())
        return;
    // Sent inside an open transaction, PostgreSQL delivers the notice only when it commits.
    run(QStringLiteral("SELECT pg_notify(?, ?)"), {channel, payload});
}

void Database::addReconnectListener(std::function<void(bool)> listener)
{
    m_reconnectListeners.push_back(std::move(listener));
}

void Database::tellReconnectListeners(bool reconnecting)
{
    // A listener may add another; the ones added now hear the next change.
    const auto listeners = m_reconnectListeners;
    for (const auto &listener : listeners)
        listener(reconnecting);
}

Statement::Entry::~Entry() = default;

Statement::Statement(Statement &&other) noexcept : m_entry(std::move(other.m_entry)) {}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The entry this Statement already holds is released first, so its lease ends before the
        // other's entry is taken.
        release();
        m_entry = std::move(other.m_entry);
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release()
{
    if (!m_entry)
        return;
    // Finishing resets the engine statement, then the lease ends, so statement() may lend the
    // entry again.
    finish();
    m_entry->leased = false;
    m_entry.reset();
}

EngineStatement *Statement::live() const
{
    // An entry retired by close, or one that could not be prepared again after a reconnect,
    // refuses every use.
    if (!m_entry || !m_entry->stmt)
        throw EEngineError(QStringLiteral("The statement's store has been closed"), Failure::Other);
    return m_entry->stmt.get();
}

Statement &Statement::bind(int position, const QVariant &value)
{
    live();
    // Positions start at 0; one out of range is ignored.
    if (position >= 0 && position < m_entry->values.size())
        m_entry->values[position] = value;
    return *this;
}

Statement &Statement::bind(const QString &placeholder, const QVariant &value)
{
    // Placeholder indexes start at 1; 0 or less means the name is unknown, and the value is
    // ignored.
    const int index = live()->parameterIndex(placeholder);
    if (index > 0)
        m_entry->values[index - 1] = value;
    return *this;
}

Statement &Statement::exec()
{
    EngineStatement *stmt = live();
    if (m_entry->runs)
        ++*m_entry->runs;
    // run returns whether a first row is ready; next() hands that row out without stepping.
    m_entry->rowWaiting = m_entry->onRow = false;
    try {
        m_entry->rowWaiting = stmt->run(m_entry->values);
    } catch (const EEngineError &) {
        if (m_entry->owner)
            m_entry->owner->noteFailure();
        throw;
    }
    return *this;
}

Statement &Statement::exec(const QVariantList &values)
{
    live();
    // An empty list keeps the bindings already made; otherwise the count must match exactly, e.g.
    // 2 values for 3 places throws.
    if (!values.isEmpty() && values.size() != m_entry->values.size())
        throw EEngineError(QStringLiteral("Parameter count mismatch: %1 values for %2 places")
                               .arg(values.size())
                               .arg(m_entry->values.size()),
                           Failure::Other);
    for (int i = 0; i < values.size(); ++i)
        m_entry->values[i] = values[i];
    return exec();
}

bool Statement::next()
{
    EngineStatement *stmt = live();
    // The first next() after exec returns the row run already fetched.
    if (std::exchange(m_entry->rowWaiting, false)) {
        m_entry->onRow = true;
        return true;
    }
    // Not on a row means the result is used up or was never run: false without stepping.
    if (!m_entry->onRow)
        return false;
    bool row = false;
    try {
        row = stmt->step();
    } catch (const EEngineError &) {
        m_entry->onRow = false;
        if (m_entry->owner)
            m_entry->owner->noteFailure();
        throw;
    }
    if (!row)
        m_entry->onRow = false;
    return row;
}

QVariant Statement::value(int column) const
{
    // Out-of-range columns, and calls made off a row, give a null QVariant rather than an error.
    if (!m_entry || !m_entry->stmt || !m_entry->onRow || column < 0 ||
        column >= m_entry->stmt->columnCount())
        return {};
    return m_entry->stmt->value(column);
}

qint64 Statement::lastInsertId() const
{
    return live()->lastInsertId(); // the connection is gone once the store has closed
}

int Statement::rowsAffected() const
{
    return live()->rowsAffected();
}

QSqlRecord Statement::record() const
{
    return live()->record();
}

void Statement::finish()
{
    if (!m_entry)
        return;
    // The engine statement may be gone after a close; the row flags are cleared either way.
    if (m_entry->stmt)
        m_entry->stmt->reset();
    m_entry->rowWaiting = m_entry->onRow = false;
}

void Database::ensureWriteLock(int attempts, int waitMs)
{
    // Once a unit of work holds the write, nested calls join it.
    if (m_begun)
        return;
    // Only busy failures are retried, waitMs apart, up to attempts tries; any other failure, or
    // the last busy one, is thrown.
    for (int attempt = 1;; ++attempt) {
        try {
            if (!m_engine)
                throw EEngineError(QStringLiteral("The store is not open"), Failure::Other);
            if (m_lost && !reconnect())
                throw EEngineError(
                    QStringLiteral("The store's server cannot be reached; reconnecting"),
                    Failure::ConnectionLost);
            ++m_runs;
            m_engine->beginWrite();
            m_begun = true;
            return;
        } catch (const EEngineError &e) {
            noteFailure();
            if (!e.isBusy() || attempt >= attempts)
                throw;
        }
        // Handlers that run during the wait are units of work of their own:
        // they must neither join nor be rolled back with this one.
        const int depth = m_depth;
        auto pending = std::move(m_afterCommit);
        m_depth = 0;
        m_afterCommit.clear();
        core::waitDispatching(waitMs);
        m_depth = depth;
        m_afterCommit = std::move(pending);
        // If something run during the wait left a write begun, this unit goes on in it instead of
        // beginning another.
        if (m_begun)
            return;
    }
}

bool Database::tryWriteLock()
{
    try {
        // One attempt with no wait: busy gives false, any other failure is thrown.
        ensureWriteLock(1, 0);
        return true;
    } catch (const EEngineError &e) {
        if (e.isBusy())
            return false;
        throw;
    }
}

void Database::afterCommit(std::function<void()> fn)
{
    // Outside a unit of work the callback runs at once, with the same failure handling as after a
    // commit.
    if (m_depth == 0) {
        QList<std::function<void()>> one{std::move(fn)};
        runCallbacks(one);
    } else {
        m_afterCommit.append(std::move(fn));
    }
}

void Database::runCallbacks(QList<std::function<void()>> &callbacks)
{
    // What they follow is stored: each runs, whatever the one before it did.
    for (auto &fn : callbacks) {
        QString failure;
        try {
            fn();
        } catch (const EAbort &) {
        } catch (const core::Error &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromLocal8Bit(e.what());
        } catch (...) {
            failure = loc::text("An unexpected error has occurred.");
        }
        if (failure.isEmpty())
            continue;
        qWarning("Store: a step after a commit failed: %s", qUtf8Printable(failure));
        core::notices().raise(QStringLiteral("store.aftercommit"), QString(),
                              core::NoticeLevel::Warning, [failure] { return failure; });
    }
}

void Database::checkpoint()
{
    // Skipped while a write is open or the server cannot be reached.
    if (!isOpen() || m_begun || m_lost)
        return;
    try {
        m_engine->checkpoint();
    } catch (const EStoreError &) {
        // A checkpoint that cannot run now runs at the next flush.
    }
}

bool Database::lockRow(const QString &table, qint64 rowid, const void *owner)
{
    // The key joins table and row id, e.g. "Pending#42"; the map lives in this Database only and
    // is emptied by close.
    const QString key = table + QLatin1Char('#') + QString::number(rowid);
    auto it = m_rowLocks.constFind(key);
    // The owner that holds the row may lock it again; any other owner is refused.
    if (it != m_rowLocks.cend() && it.value() != owner)
        return false;
    m_rowLocks.insert(key, owner);
    return true;
}

void Database::unlockRow(const QString &table, qint64 rowid, const void *owner)
{
    const QString key = table + QLatin1Char('#') + QString::number(rowid);
    auto it = m_rowLocks.find(key);
    // Only the owner that took the lock can let it go; others change nothing.
    if (it != m_rowLocks.end() && it.value() == owner)
        m_rowLocks.erase(it);
}

void Database::throwError(const QSqlError &error, const QString &context)
{
    bool ok = false;
    // A numeric native code is mapped through sqliteFailure; without one the failure is Other.
    const int code = error.nativeErrorCode().toInt(&ok);
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown engine failure");
    Q_UNUSED(context);
    throw EEngineError(text, ok ? sqliteFailure(code) : Failure::Other);
}

void Database::beginScope()
{
    ++m_depth;
}

void Database::endScope(bool commit)
{
    if (m_depth <= 0)
        return;
    // Only the outermost scope commits or rolls back; inner ones only count down.
    if (--m_depth > 0)
        return;
    // The callbacks are taken before anything can throw, so a failed commit drops them unrun.
    auto callbacks = std::move(m_afterCommit);
    m_afterCommit.clear();
    // A unit that lost its connection cannot commit; a rollback of it just clears the mark.
    if (std::exchange(m_unitLost, false) && commit)
        throw EEngineError(
            QStringLiteral("The connection to the store's server was lost before the "
                           "commit; nothing of this unit of work was stored"),
            Failure::ConnectionLost);
    // m_begun is cleared before the engine call, so a failing commit leaves no write marked as
    // open.
    if (m_begun) {
        m_begun = false;
        if (commit) {
            try {
                ++m_runs;
                m_engine->commit();
            } catch (const EEngineError &) {
                noteFailure();
                // Rolled back only while the connection is still there; a dropped one took the
                // transaction with it.
                try {
                    if (!m_lost)
                        m_engine->rollback();
                } catch (...) {
                }
                throw;
            }
        } else if (!m_lost) {
            try {
                ++m_runs;
                m_engine->rollback();
            } catch (const EEngineError &) {
                noteFailure();
            }
        }
    }
    // Callbacks run only after a commit that succeeded.
    if (commit)
        runCallbacks(callbacks);
}

WriteScope::WriteScope(Database &db) : m_db(db)
{
    m_db.beginScope();
}

WriteScope::~WriteScope()
{
    // A scope left without commit rolls back; a failure there is swallowed, as a destructor cannot
    // throw.
    if (!m_done) {
        try {
            m_db.endScope(false);
        } catch (...) {
        }
    }
}

void WriteScope::commit()
{
    // Marked done first, so the destructor never ends the scope a second time, even when the
    // commit throws.
    m_done = true;
    m_db.endScope(true);
}

} // namespace store
