#pragma once

#include "store/engine.h"
#include "store/errors.h"

#include <QSqlDatabase>

struct sqlite3;

namespace store {

// The embedded engine: one store file, reached through the toolkit's
// connection (which the program's other SQL users share) and, for the
// statements, through that connection's own engine handle.
// An engine result code (primary or extended) as the store's failure kind.
Failure sqliteFailure(int code);

class SqliteEngine final : public Engine
{
public:
    // Takes over an open connection of the toolkit's SQLite driver.
    explicit SqliteEngine(const QString &connectionName);
    ~SqliteEngine() override;

    Kind kind() const override { return Kind::SQLite; }
    std::unique_ptr<EngineStatement> prepare(const QString &sql) override;
    void beginWrite() override;
    void commit() override;
    void rollback() override;
    int schemaVersion() override;
    void setSchemaVersion(int version) override;
    QStringList columns(const QString &table) override;
    void checkpoint() override;

    sqlite3 *handle() const { return m_handle; }

private:
    void simple(const char *sql);
    void runKept(std::unique_ptr<EngineStatement> &kept, const char *sql);
    QString m_connectionName;
    sqlite3 *m_handle = nullptr;
    std::unique_ptr<EngineStatement> m_begin, m_commit, m_rollback;
};

} // namespace store
