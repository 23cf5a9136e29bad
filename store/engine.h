#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace store {

// Null as the toolkit's driver binds it: no value, or a null value of a type
// that has one. Both engines bind nulls alike.
bool isNullBinding(const QVariant &v);

// One prepared statement of an engine. Values are bound in order at each
// run; rows are read one at a time.
class EngineStatement
{
public:
    virtual ~EngineStatement() = default;
    virtual int parameterCount() const = 0;
    // The 1-based place of a named parameter (":Name"); 0 when absent.
    virtual int parameterIndex(const QString &placeholder) const = 0;
    // Runs with these values (one per place); true when a first row waits.
    virtual bool run(const QVariantList &values) = 0;
    // Steps onto the next row; false at the end.
    virtual bool step() = 0;
    virtual int columnCount() const = 0;
    virtual QVariant value(int column) const = 0;
    virtual QSqlRecord record() const = 0;
    virtual qint64 lastInsertId() const = 0;
    virtual int rowsAffected() const = 0;
    // Lets go of the last result (and of any read snapshot it holds).
    virtual void reset() = 0;
};

// What the store needs of an engine beyond statements. Transactions,
// savepoints and the rest are plain statements, in each engine's words.
class Engine
{
public:
    enum class Kind { SQLite, PostgreSQL };
    virtual ~Engine() = default;
    virtual Kind kind() const = 0;
    virtual std::unique_ptr<EngineStatement> prepare(const QString &sql) = 0;
    // Starts the one writer's unit of work; throws a busy error when another
    // program writes.
    virtual void beginWrite() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    // The layout version kept in the store.
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;
    // The columns of a table in order; empty when it does not exist.
    virtual QStringList columns(const QString &table) = 0;
    // Housekeeping at a quiet moment (SQLite writes its journal back).
    virtual void checkpoint() {}
    // False once the connection to a server is lost.
    virtual bool isConnected() const { return true; }
};

} // namespace store
