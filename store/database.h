#pragma once

#include "store/coordination.h"
#include "store/engine.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;
class QSqlError;
class QTimer;

namespace store {

class Database;

// Where a station's store lives: the embedded file (no server named) or a
// PostgreSQL database.
struct StoreLocation
{
    QString server;       // a connection string (keywords or a URI); empty: the file
    QString passwordFile; // a file of passwords in ~/.pgpass form, mode 0600; optional
    bool isServer() const { return !server.trimmed().isEmpty(); }
};

// A prepared statement lent out of the store's cache. Giving it back resets
// it, so that a finished SELECT holds no read snapshot of the journal open.
// It runs on the engine directly: values are read and bound as the
// toolkit's driver does, without building a record of every row.
class Statement
{
public:
    Statement() = default;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // Binds the values in order, runs the statement; throws on failure.
    Statement &exec(const QVariantList &values);
    Statement &bind(int position, const QVariant &value);
    Statement &bind(const QString &placeholder, const QVariant &value); // ":Name"
    Statement &exec();

    // The next row; throws when the engine fails part way.
    bool next();
    QVariant value(int column) const;
    qint64 lastInsertId() const;
    int rowsAffected() const;
    QSqlRecord record() const;
    // Resets the statement now (the lease stays).
    void finish();

private:
    friend class Database;
    struct Entry
    {
        Entry() = default;
        Entry(const Entry &) = delete;
        Entry &operator=(const Entry &) = delete;
        ~Entry();
        Database *owner = nullptr;
        QString sql;
        std::unique_ptr<EngineStatement> stmt; // null once its connection has closed
        QVariantList values;                   // bound at the next run
        bool leased = false;
        bool rowWaiting = false; // the run stepped onto a first row not yet handed out
        bool onRow = false;
        int *runs = nullptr; // the store's count of statements run
    };
    explicit Statement(std::shared_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    void release();
    EngineStatement *live() const;

    std::shared_ptr<Entry> m_entry;
};

// One connection to the store: its file, or its database on a server.
// Everything runs on the UI thread, so one connection serves every table
// cursor and statement of the program.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Opens an existing store. A file that is missing, damaged, or not ours
    // throws and is left exactly as it was.
    void open(const QString &path);
    // Creates a new, empty store at path (which must not exist) with its IDs
    // row and first master operator. The file appears whole or not at all.
    static void create(const QString &path, const QString &masterName,
                       const QString &masterPassword);
    // Opens a store on a server, and on an empty database first creates the
    // tables, counters and first master operator, all at once or not at all.
    // A database that holds other tables, or ours in another shape, throws
    // and is left as it was. The connection string may name no password.
    void openServer(const StoreLocation &location, const QString &masterName,
                    const QString &masterPassword);
    void close();
    bool isOpen() const;
    QString path() const { return m_path; }
    Engine::Kind kind() const;
    bool isServer() const { return kind() == Engine::Kind::PostgreSQL; }
    // How this program agrees with the others sharing the store on who
    // does what; on a store file (or none open) everything is granted.
    Coordination &coordination()
    {
        return isServer() ? static_cast<Coordination &>(m_serverCoordination) : m_fileCoordination;
    }
    // The toolkit connection of a store file (for tools and tests that read
    // the file as SQL); throws for a store on a server.
    QSqlDatabase connection() const;

    // Prepares and runs one statement with its values bound; throws on failure.
    Statement exec(const QString &sql, const QVariantList &values = {});
    Statement exec(const QString &sql, const QVariantMap &named);

    // The statement for this text, prepared once per connection and kept.
    // While it is lent out (a caller below us in a nested event loop still
    // holds it) a second one is prepared beside it.
    Statement statement(const QString &sql);
    // Lends the statement, binds the values in order and runs it; throws.
    Statement run(const QString &sql, const QVariantList &values = {});
    // Statements prepared since the store opened (for benchmarks and tests).
    int statementsPrepared() const { return m_prepared; }
    // Statements run since the store opened, prepared afresh or not.
    int statementsRun() const { return m_runs; }

    // Takes the store's write lock unless this scope already holds it. A busy
    // store is tried again after waits of waitMs that keep dispatching events,
    // `attempts` times in all; then the last engine error propagates. Only
    // for an operator's own saves: the alarm path tries once (tryWriteLock)
    // and comes back from a timer.
    void ensureWriteLock(int attempts = 1, int waitMs = 100);
    // One attempt, no wait: false while another program holds the store.
    // The event path uses this and schedules its own retry, so that nothing
    // it holds is left below a box or a dialog.
    bool tryWriteLock();
    bool inTransaction() const { return m_begun; }
    // A unit of work is open, whether or not it has written yet: work started
    // now would commit or roll back with it.
    bool inUnitOfWork() const { return m_depth > 0; }

    // Runs fn after the outermost write scope commits (at once when none is
    // open); dropped when the scope rolls back. Once COMMIT has returned the
    // work is stored whatever a callback does: a callback that throws is
    // reported (the program's output, and one error box shown from the top
    // of the event loop) and the others still run.
    void afterCommit(std::function<void()> fn);

    // Writes the WAL back into the main file; nothing is lost if this fails.
    void checkpoint();

    // In-process record locks, so a second cursor cannot edit a row that
    // another cursor is editing.
    bool lockRow(const QString &table, qint64 rowid, const void *owner);
    void unlockRow(const QString &table, qint64 rowid, const void *owner);

    static void throwError(const QSqlError &error, const QString &context = {});

    // A store on a server whose connection was lost is reconnecting: nothing
    // is written (and nothing received acknowledged) until it is back. It
    // reconnects by itself, with a pause that grows to kMaxReconnectMs.
    bool isReconnecting() const { return m_lost; }
    static constexpr int kFirstReconnectMs = 250;
    static constexpr int kMaxReconnectMs = 8000;
    // Told, in the order added, when the store starts and stops reconnecting.
    void addReconnectListener(std::function<void(bool reconnecting)> listener);
    // One attempt now, when the pause has passed; true once connected.
    bool reconnect();

    // Changes written by other programs to a store on a server, as the
    // server announces them: one channel per table, "<I|U|D> <rowid> ...".
    struct Notice
    {
        QString channel;
        QString payload;
    };
    using NoticeListener = std::function<void(const QList<Notice> &notices)>;
    // Listens on these channels (nothing on a store file) and hands what
    // arrives to the listener from the event loop, never inside a unit of
    // work. Kept across reconnections; what was announced while the
    // connection was lost is not repeated (the reconnect listeners are told).
    void listen(const QStringList &channels, NoticeListener listener);
    // Hands out what has arrived now (tests, and before a decision that
    // should see the latest changes).
    void deliverNotices();
    // Announces on a channel to every other program listening.
    void notify(const QString &channel, const QString &payload = {});

private:
    friend class WriteScope;
    friend class Statement;
    void startListening();
    void ensureNotices();
    // Brings a store of an older layout up to date.
    void upgrade(int fromVersion);
    void checkLayout(int version);
    void createLayout(const QString &masterName, const QString &masterPassword);
    std::shared_ptr<Statement::Entry> prepareEntry(const QString &sql);
    // After an engine failure: notices a lost connection.
    void noteFailure();
    void tellReconnectListeners(bool reconnecting);
    void retireStatements();
    void runCallbacks(QList<std::function<void()>> &callbacks);
    void beginScope();
    void endScope(bool commit);

    QString m_connectionName;
    FileCoordination m_fileCoordination;
    ServerCoordination m_serverCoordination{*this};
    QString m_path;
    StoreLocation m_location;
    std::unique_ptr<Engine> m_engine;
    bool m_lost = false;
    qint64 m_nextReconnectMs = 0; // on m_clock
    QElapsedTimer m_clock;
    bool m_unitLost = false;
    int m_reconnectMs = kFirstReconnectMs;
    std::unique_ptr<QTimer> m_reconnectTimer;
    std::vector<std::function<void(bool)>> m_reconnectListeners;
    int m_depth = 0;
    bool m_begun = false;
    QList<std::function<void()>> m_afterCommit;
    QHash<QString, const void *> m_rowLocks;
    QHash<QString, std::vector<std::shared_ptr<Statement::Entry>>> m_statements;
    // Copies lent out beyond the cached ones, finalized at close if still out.
    std::vector<std::weak_ptr<Statement::Entry>> m_extraCopies;
    int m_prepared = 0;
    int m_runs = 0;
    QStringList m_channels;
    NoticeListener m_noticeListener;
    std::unique_ptr<QSocketNotifier> m_noticeSocket;
    std::unique_ptr<QTimer> m_noticePoll;
    QList<Notice> m_noticesHeld; // arrived during a unit of work
    bool m_delivering = false;
};

// A unit of work: everything written inside it commits together, or not at
// all. Scopes nest; only the outermost commits. The write lock is taken
// lazily, by the first write inside the scope.
class WriteScope
{
public:
    explicit WriteScope(Database &db);
    ~WriteScope();
    WriteScope(const WriteScope &) = delete;
    WriteScope &operator=(const WriteScope &) = delete;
    void commit();

private:
    Database &m_db;
    bool m_done = false;
};

} // namespace store
