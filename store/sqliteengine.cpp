/*
 * Gives the store direct use of the SQLite connection that an already-open Qt SQL connection
 * holds. The constructor takes the raw sqlite3 pointer from the driver's handle, and it checks
 * that the driver runs the same engine library that this program links. prepare compiles exactly
 * one statement into a SqliteStatement, which binds, steps and reads values the same way the Qt
 * driver does. Transaction control reuses three statements that are prepared on first use and kept
 * for the engine's lifetime. Engine errors are thrown as EEngineError, with a failure kind taken
 * from sqliteFailure.
 */
#include "store/sqliteengine.h"

#include "store/errors.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>

#include <sqlite3.h>

#include <utility>

namespace store {

// Extended result codes keep the primary code in their low byte, so masking with 0xff maps, for
// example, SQLITE_CONSTRAINT_UNIQUE to Constraint. Any code not listed here maps to Other.
Failure sqliteFailure(int code)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::Busy;
    case SQLITE_FULL:
        return Failure::DiskFull;
    case SQLITE_CONSTRAINT:
        return Failure::Constraint;
    default:
        return Failure::Other;
    }
}

namespace {

// Prefers the connection's own last error text. It falls back to the generic text for the code
// when there is no connection or that text is blank.
[[noreturn]] void throwEngine(sqlite3 *db, int code)
{
    const char *message = db ? sqlite3_errmsg(db) : nullptr;
    QString text = QString::fromUtf8(message ? message : "").trimmed();
    if (text.isEmpty())
        text = QString::fromUtf8(sqlite3_errstr(code));
    throw EEngineError(text, sqliteFailure(code));
}

// The length is given in bytes, two per UTF-16 unit, so "abc" passes 6. SQLITE_TRANSIENT makes
// SQLite copy the text, so the QString may be destroyed after the call.
int bindText(sqlite3_stmt *stmt, int position, const QString &text)
{
    return sqlite3_bind_text16(stmt, position, text.utf16(), int(text.size() * sizeof(QChar)),
                               SQLITE_TRANSIENT);
}

// Binds one value the way the toolkit's driver does, so that a row stored
// through a statement reads back as one stored through a cursor.
int bindValue(sqlite3_stmt *stmt, int position, const QVariant &v)
{
    if (isNullBinding(v))
        return sqlite3_bind_null(stmt, position);
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(stmt, position, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT);
    }
    // Bool is stored as the integer 0 or 1.
    case QMetaType::Int:
    case QMetaType::Bool:
        return sqlite3_bind_int(stmt, position, v.toInt());
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, position, v.toDouble());
    // UInt goes to 64 bits because values above the int range, such as 4000000000, would not fit
    // sqlite3_bind_int.
    case QMetaType::UInt:
    case QMetaType::LongLong:
        return sqlite3_bind_int64(stmt, position, v.toLongLong());
    // The date-time is bound as ISO text with milliseconds, not as a number.
    case QMetaType::QDateTime:
        return bindText(stmt, position, v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime:
        return bindText(stmt, position, v.toTime().toString(u"hh:mm:ss.zzz"));
    case QMetaType::QString:
        // Reads the held QString directly, with no conversion.
        return bindText(stmt, position, *static_cast<const QString *>(v.constData()));
    default:
        // Any other type is bound as its toString() text.
        return bindText(stmt, position, v.toString());
    }
}

// Maps a declared column type to a QMetaType by case-insensitive exact match, or by prefix for
// numeric. For example, "INTEGER" gives qlonglong, "NUMERIC(10,2)" gives double, and "VARCHAR(20)"
// or a missing declared type (such as an expression column) gives QString.
QMetaType columnType(const char *declared)
{
    const QByteArray t = QByteArray(declared ? declared : "").toLower();
    if (t == "integer" || t == "int")
        return QMetaType::fromType<qlonglong>();
    if (t == "double" || t == "float" || t == "real" || t.startsWith("numeric"))
        return QMetaType::fromType<double>();
    if (t == "blob")
        return QMetaType::fromType<QByteArray>();
    if (t == "boolean" || t == "bool")
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

// Owns the compiled statement and finalizes it on destruction. It only borrows the connection
// pointer.
class SqliteStatement final : public EngineStatement
{
public:
    SqliteStatement(sqlite3 *db, sqlite3_stmt *stmt) : m_db(db), m_stmt(stmt) {}
    ~SqliteStatement() override { sqlite3_finalize(m_stmt); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_stmt); }
    int parameterIndex(const QString &placeholder) const override
    {
        // SQLite expects the name with its prefix character, and it returns 0 when no parameter
        // has that name.
        return sqlite3_bind_parameter_index(m_stmt, placeholder.toUtf8().constData());
    }

    bool run(const QVariantList &values) override
    {
        // Resetting first lets a statement that stopped mid-rows, or ran to the end, run again.
        // The reset does not clear bindings, so parameters beyond values.size() keep their earlier
        // values.
        sqlite3_reset(m_stmt);
        for (int i = 0; i < values.size(); ++i) {
            // Parameters are numbered from 1, so values[0] binds to position 1.
            const int rc = bindValue(m_stmt, i + 1, values[i]);
            if (rc != SQLITE_OK)
                throwEngine(m_db, rc);
        }
        return step();
    }

    // Returns true while a row is available and false once the statement is done. On any other
    // code it resets the statement before throwing, so the statement can be run again later.
    bool step() override
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE) {
            sqlite3_reset(m_stmt);
            throwEngine(m_db, rc);
        }
        return false;
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }

    // The result type follows the storage class of this row's value, not the declared column type.
    // Text is read as UTF-16, and its byte count is halved to get the QChar count.
    QVariant value(int column) const override
    {
        // The toolkit driver's types: a null reads as a null text.
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_NULL:
            return QVariant(QMetaType::fromType<QString>());
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                       sqlite3_column_bytes(m_stmt, column)));
        default:
            return QVariant(QString(static_cast<const QChar *>(sqlite3_column_text16(m_stmt, column)),
                                    sqlite3_column_bytes16(m_stmt, column) / qsizetype(sizeof(QChar))));
        }
    }

    // Field types come from the declared column types through columnType, so they can differ from
    // the types value() returns for a given row.
    QSqlRecord record() const override
    {
        QSqlRecord rec;
        for (int i = 0; i < sqlite3_column_count(m_stmt); ++i) {
            const char *name = sqlite3_column_name(m_stmt, i);
            rec.append(QSqlField(QString::fromUtf8(name ? name : ""),
                                 columnType(sqlite3_column_decltype(m_stmt, i))));
        }
        return rec;
    }

    // Both values belong to the whole connection, so they reflect the most recent statement run on
    // it by any of its users.
    qint64 lastInsertId() const override { return sqlite3_last_insert_rowid(m_db); }
    int rowsAffected() const override { return sqlite3_changes(m_db); }
    void reset() override { sqlite3_reset(m_stmt); }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt;
};

} // namespace

SqliteEngine::SqliteEngine(const QString &connectionName) : m_connectionName(connectionName)
{
    // Passing false fetches the named connection without opening it. The connection must already
    // be open for the handle to be valid.
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QVariant handle = db.driver()->handle();
    // The handle must be a non-null pointer of the driver's sqlite3* type. Otherwise no engine
    // calls can be made.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
        !*static_cast<sqlite3 *const *>(handle.constData()))
        throw EEngineError(QStringLiteral("The store's driver gives no engine handle"),
                           Failure::Other);
    // The handle is only usable by the same engine library the driver uses.
    QSqlQuery q(db);
    // Compares the source id that the driver's library reports with the id of the library linked
    // here. A mismatch means the pointer would be used by a different library build.
    if (!q.exec(QStringLiteral("SELECT sqlite_source_id()")) || !q.next() ||
        q.value(0).toString() != QLatin1String(sqlite3_sourceid()))
        throw EEngineError(QStringLiteral("The store's driver uses another engine library (%1) "
                                          "than this program (%2)")
                               .arg(q.value(0).toString(), QLatin1String(sqlite3_sourceid())),
                           Failure::Other);
    // The pointer is borrowed. The Qt connection still owns and closes it.
    m_handle = *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteEngine::~SqliteEngine() = default; // the kept statements go before the connection

std::unique_ptr<EngineStatement> SqliteEngine::prepare(const QString &sql)
{
    // constData() is nul-terminated, so passing size + 1 includes the terminator, as SQLite
    // accepts.
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v3(m_handle, text.constData(), int(text.size()) + 1,
                                      SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK)
        throwEngine(m_handle, rc);
    // Taken into ownership before the checks below, so the compiled statement is finalized when
    // they throw. For example, "SELECT 1; SELECT 2" leaves a non-blank tail and is refused, while
    // "SELECT 1;" is accepted.
    auto owned = std::make_unique<SqliteStatement>(m_handle, stmt);
    if (tail && !QByteArray(tail).trimmed().isEmpty())
        throw EEngineError(QStringLiteral("Unable to execute multiple statements at a time"),
                           Failure::Other);
    if (!stmt) // nothing but a comment or blanks
        throw EEngineError(QStringLiteral("No statement to run in: %1").arg(sql), Failure::Other);
    return owned;
}

// Runs SQL that needs no results, possibly several statements at once. SQLite allocates the error
// text, so it is copied into a QString before sqlite3_free releases it.
void SqliteEngine::simple(const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        QString text = QString::fromUtf8(message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        throw EEngineError(text, sqliteFailure(rc));
    }
}

void SqliteEngine::runKept(std::unique_ptr<EngineStatement> &kept, const char *sql)
{
    // Prepared once: a unit of work per event must not parse its BEGIN afresh.
    if (!kept)
        kept = prepare(QString::fromLatin1(sql));
    // If run throws, the kept statement stays prepared, and the reset at the start of the next run
    // clears its state. The reset after a successful run leaves it idle between uses.
    kept->run({});
    kept->reset();
}

void SqliteEngine::beginWrite()
{
    // IMMEDIATE takes the write lock at once, so a store busy with another writer fails here
    // rather than at the first write.
    runKept(m_begin, "BEGIN IMMEDIATE");
}

void SqliteEngine::commit()
{
    runKept(m_commit, "COMMIT");
}

void SqliteEngine::rollback()
{
    runKept(m_rollback, "ROLLBACK");
}

int SqliteEngine::schemaVersion()
{
    auto st = prepare(QStringLiteral("PRAGMA user_version"));
    return st->run({}) ? st->value(0).toInt() : 0;
}

void SqliteEngine::setSchemaVersion(int version)
{
    // The number is formatted into the SQL text, so only digits and a minus sign can appear.
    simple(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
}

QStringList SqliteEngine::columns(const QString &table)
{
    // table_info yields one row per column in declared order, with the name in column 1. A table
    // that does not exist yields no rows, so the list is empty.
    auto st = prepare(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table));
    QStringList names;
    for (bool row = st->run({}); row; row = st->step())
        names << st->value(1).toString();
    return names;
}

void SqliteEngine::checkpoint()
{
    // PASSIVE copies what it can from the write-ahead log without waiting for readers or writers.
    simple("PRAGMA wal_checkpoint(PASSIVE)");
}

} // namespace store
