#pragma once

#include "store/engine.h"
#include "store/errors.h"

#include <QList>
#include <QString>
#include <QStringList>

typedef struct pg_conn PGconn;

namespace store {

// Login roles other than the station's own may connect to the store's
// database: such a role could hold the locks the consoles share and speak on
// their channels, so the store is not used there.
class EOtherRoles : public EStoreError
{
public:
    EOtherRoles(const QString &database, const QStringList &roles, int more);
    // The text in the language in use, with the fix spelled out.
    static QString text(const QString &database, const QStringList &roles, int more);
    const QString &database() const { return m_database; }
    const QStringList &roles() const { return m_roles; }
    int more() const { return m_more; }

private:
    QString m_database;
    QStringList m_roles;
    int m_more;
};

// The server engine: one connection to a PostgreSQL database, its
// statements prepared on the server once per connection.
class PgEngine final : public Engine
{
public:
    // Connects (throws with the server's words when it cannot).
    explicit PgEngine(const QString &connection, const QString &passwordFile = {});
    ~PgEngine() override;

    Kind kind() const override { return Kind::PostgreSQL; }
    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    QStringList columns(const QString &table) override;
    bool isConnected() const override;

    // Runs one statement without a result (set-up, DDL); throws.
    void execute(const QString &sql);
    // Runs one statement and gives the first value of its first row as the
    // server writes it ("t" for true); empty when no row comes back. Throws.
    QString scalar(const QString &sql);
    // Whether the station's schema holds no tables or other relations yet,
    // whoever owns them.
    bool isEmpty();
    // Throws EOtherRoles when a login role that is neither a superuser nor
    // this role (or a member of it) may connect to the database.
    void refuseOtherRoles();
    // The database and server named, for messages (never a password).
    static QString describe(const QString &connection);
    // A connection string that names no password and, when a password file
    // is given, that file; throws with a message that says what is wrong.
    // Every other place libpq takes a password from is held to the same
    // rule: a service file's entry, PGPASSWORD, and a password file that is
    // no plain file or may be read by others.
    static QString checkedConnection(const QString &connection, const QString &passwordFile);

    PGconn *handle() const { return m_conn; }

    // Changes announced by other programs on the channels listened to.
    struct Notice
    {
        QString channel;
        QString payload;
    };
    void listen(const QStringList &channels);
    // The connection's socket, readable when the server has sent something.
    int socket() const;
    // Reads what the server has sent and hands out the notices queued,
    // leaving out those of this connection's own writes.
    QList<Notice> takeNotices();
    // Counts the connections made, so that statements of a lost one are
    // prepared again on the next.
    int generation() const { return m_generation; }

private:
    PGconn *m_conn = nullptr;
    int m_nextName = 0;
    int m_generation = 1;
};

} // namespace store
