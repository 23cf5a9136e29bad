/*
 * Copies an SQLite store file into an empty PostgreSQL database and then proves the copy matches.
 * StoreCopy::run reads the file through Source, which holds one read-only view for the whole run.
 * Within one server transaction it takes the layout lock, makes sure the role owns the target
 * schema and that the schema is empty, and creates the tables. It then streams each table's rows
 * through CopyIn in COPY text format, adds the indexes, and commits only if the file did not
 * change meanwhile. Afterwards both sides are read back, each value is turned into canonical text
 * by the same function, and the rows are hashed into per-table SHA-256 sums held in CopyResult.
 * runCopyCommand drives this from the command line, printing progress, a comparison table and an
 * exit status.
 */
#include "store/storecopy.h"

#include "localization/format.h"
#include "localization/texts.h"
#include "store/coordination.h"
#include "store/dialect.h"
#include "store/errors.h"
#include "store/pgengine.h"
#include "store/schema.h"
#include "store/sqliteengine.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTextStream>
#include <QUrl>
#include <QUuid>

#include <libpq-fe.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <optional>

namespace store {

namespace {

// Wraps the name in double quotes without doubling any quote inside it. It is used here for table
// and field names from the schema definitions.
QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// Keeps the definition's field order, so in "SELECT rowid, <list>" result column i + 1 is
// fields[i]. Fields a and b give "\"a\", \"b\"".
QString fieldList(const TableDef &def)
{
    QStringList names;
    for (const FieldDef &f : def.fields)
        names << quoted(f.name);
    return names.join(QStringLiteral(", "));
}

// Also counts a variant holding a null QString or null QByteArray as null, which covers the null
// text that a SQL NULL reads as.
bool isNullValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return static_cast<const QString *>(v.constData())->isNull();
    if (v.typeId() == QMetaType::QByteArray)
        return static_cast<const QByteArray *>(v.constData())->isNull();
    return false;
}

// For messages: the value is quoted and cut to 40 characters plus "...", so a 50-character text
// shows its first 40. Bytes are decoded as UTF-8.
QString shown(const QVariant &v)
{
    QString text = v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                       : v.toString();
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("...");
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Why a value cannot be kept as it is.
struct Unkeepable
{
    // A phrase that is appended after the field name in the error message.
    QString why;
};

// A value as both engines keep it, in its text form: null as nullopt. The
// field's type decides, not how SQLite happened to store the value, so that
// a number column holding the text "007" (or the bytes of it) is the number
// 7, and a date-time column holding 20240101 is that text. A value the server
// column cannot hold unchanged throws, with a reason.
std::optional<QByteArray> canonical(const FieldDef &field, const QVariant &v)
{
    if (isNullValue(v))
        return std::nullopt;
    const int type = v.typeId();
    // Bytes count as text only if decoding and re-encoding UTF-8 gives them back unchanged, so an
    // invalid UTF-8 sequence throws. Doubles use the shortest form that reads back exactly, so 0.1
    // becomes "0.1".
    const auto asText = [&]() {
        switch (type) {
        case QMetaType::QByteArray: {
            const QByteArray bytes = v.toByteArray();
            if (QString::fromUtf8(bytes).toUtf8() != bytes)
                throw Unkeepable{QStringLiteral("holds bytes that are not text")};
            return QString::fromUtf8(bytes);
        }
        case QMetaType::Double:
            return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        default:
            return v.toString();
        }
    };
    switch (field.type) {
    case FieldType::Small:
    case FieldType::Integer:
    // Logical values go through the same path as Small, including the 16-bit range check below.
    case FieldType::Logical: {
        qint64 n = 0;
        if (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Bool) {
            n = v.toLongLong();
        } else if (type == QMetaType::Double) {
            const double d = v.toDouble();
            // Rejects NaN, infinity, fractions, and magnitudes above 9e18, which keeps the value
            // inside the qint64 range. For example, 7.0 becomes 7, while 7.5 throws.
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.0e18)
                throw Unkeepable{QStringLiteral("holds %1, which is not a whole number").arg(shown(v))};
            n = qint64(d);
        } else {
            bool ok = false;
            // Text is trimmed and parsed in base 10, so " 007 " becomes 7, while "0x7" or "7a"
            // throw.
            n = asText().trimmed().toLongLong(&ok, 10);
            if (!ok)
                throw Unkeepable{QStringLiteral("holds %1, which is not a whole number").arg(shown(v))};
        }
        // Small and Logical must fit in 16 bits, so 40000 throws, while Integer takes any 64-bit
        // value.
        if (field.type != FieldType::Integer && (n < -32768 || n > 32767))
            throw Unkeepable{QStringLiteral("holds %1, too large for a small number").arg(n)};
        return QByteArray::number(n);
    }
    case FieldType::Float: {
        double d = 0;
        if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int) {
            d = v.toDouble();
        } else {
            bool ok = false;
            d = asText().trimmed().toDouble(&ok);
            if (!ok)
                throw Unkeepable{QStringLiteral("holds %1, which is not a number").arg(shown(v))};
        }
        // NaN and the infinities are written in the spellings that PostgreSQL's float input
        // accepts.
        if (std::isnan(d))
            return QByteArrayLiteral("NaN");
        if (std::isinf(d))
            return d > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
        // Seventeen significant digits are enough for any double to read back identically. For
        // example, 0.1 becomes "0.10000000000000001".
        return QByteArray::number(d, 'g', 17);
    }
    case FieldType::DateTime:
    case FieldType::Time:
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = asText();
        // PostgreSQL text cannot hold a zero character, so such a value is refused here rather
        // than by the COPY.
        if (text.contains(QChar(0)))
            throw Unkeepable{QStringLiteral("holds a text with a zero character, which the server refuses")};
        return text.toUtf8();
    }
    }
    // Reached only for a field type that the switch above does not list.
    return v.toString().toUtf8();
}

// One row's canonical text: its number and each value, length-prefixed, so
// that no two different rows read the same.
void addRow(QCryptographicHash &sum, qint64 rowid, const QList<std::optional<QByteArray>> &values)
{
    // For rowid 5 with values "ab" and null, the row text is "5|2:ab|N\n". Because of the length
    // prefix, a value containing "|" cannot imitate a field boundary.
    QByteArray row = QByteArray::number(rowid);
    for (const auto &value : values) {
        if (!value) {
            row += "|N";
        } else {
            row += '|';
            row += QByteArray::number(value->size());
            row += ':';
            row += *value;
        }
    }
    row += '\n';
    sum.addData(row);
}

// Escapes the characters that COPY text format treats specially. A tab inside a value becomes the
// two characters backslash and t, so it does not split the column. Nulls are written separately as
// \N, and a value that is literally \N becomes \\N, so it stays text.
void appendCopyText(QByteArray &out, const QByteArray &value)
{
    for (const char c : value) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
}

// Default-constructed, it means the file is absent. Equality compares all four members, so any
// change in size, modification time or inode counts as a different file.
struct FileIdentity
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity &) const = default;
};

// A failed stat gives the absent identity. The modification time is folded into nanoseconds as
// seconds × 1000000000 + nanoseconds.
FileIdentity identityOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            quint64(st.st_ino)};
}

// The store file, read-only. Without a journal beside it the file is read
// as it lies, taking no locks and making no side files; a program that
// starts on it meanwhile is noticed before the copy commits. With a journal
// (the monitor runs, or stopped without closing the store) the engine reads
// it the usual way, in one read transaction, which sees every row committed
// before the copy began and nothing after.
class Source
{
public:
    // The connection name gets a fresh UUID, so it cannot clash with any other Qt SQL connection
    // in the process.
    explicit Source(const QString &path)
        : m_path(QFileInfo(path).absoluteFilePath()),
          m_name(QStringLiteral("quorvel-copy-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        const QString shown = QDir::toNativeSeparators(m_path);
        const QFileInfo info(m_path);
        if (!info.exists())
            throw EStoreError(QStringLiteral("The store file %1 does not exist").arg(shown));
        if (!info.isFile())
            throw EStoreError(QStringLiteral("%1 is not a store file").arg(shown));
        // A rollback journal beside the file means a write did not finish, so the file alone may
        // be inconsistent.
        if (QFileInfo::exists(m_path + QStringLiteral("-journal")))
            throw EStoreError(QStringLiteral("%1 has an unfinished journal beside it: start the monitor on "
                                             "it once and close it, then copy again")
                                  .arg(shown));
        const bool wal = QFileInfo::exists(m_path + QStringLiteral("-wal"));
        const bool shm = QFileInfo::exists(m_path + QStringLiteral("-shm"));
        // A write-ahead log without its shared-memory index is refused for the same reason: the
        // engine needs to recover it first.
        if (wal && !shm)
            throw EStoreError(QStringLiteral("%1 has a journal beside it without its index: start the "
                                             "monitor on it once and close it, then copy again")
                                  .arg(shown));
        // Without a write-ahead log the file is opened with immutable=1, which makes SQLite take
        // no locks and assume nothing changes it. That is why checkUnchanged exists. With a log,
        // mode=ro reads through it normally.
        m_asItLies = !wal;
        m_identity = identityOf(m_path);
        const QString uri = QStringLiteral("file:") +
                            QString::fromLatin1(QUrl::toPercentEncoding(m_path, "/")) +
                            (m_asItLies ? QStringLiteral("?immutable=1") : QStringLiteral("?mode=ro"));
        {
            // The database handle is scoped to this block so that, on failure, no copy of it is
            // alive when removeDatabase runs.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
            db.setDatabaseName(uri);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
            if (!db.open()) {
                const QString why = db.lastError().text();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(m_name);
                throw EStoreError(QStringLiteral("Cannot read %1: %2").arg(shown, why));
            }
        }
        try {
            m_engine = std::make_unique<SqliteEngine>(m_name);
            // One explicit transaction for the whole copy, so counts, rows and the later read-back
            // all see the same committed state. checkLayout reads at once, inside it.
            m_engine->prepare(QStringLiteral("BEGIN"))->run({});
            m_inRead = true;
            checkLayout();
        } catch (const EStoreError &e) {
            // Ends the read and removes the connection before rethrowing with the file's path.
            close();
            throw EStoreError(QStringLiteral("Cannot copy %1: %2").arg(shown, e.message()));
        }
    }

    ~Source() { close(); }
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    int version() const { return m_version; }
    bool readsAsItLies() const { return m_asItLies; }
    SqliteEngine &engine() { return *m_engine; }
    QString path() const { return m_path; }

    // Throws when the file may have changed since it was opened as it lay.
    void checkUnchanged() const
    {
        // Only an immutable open needs this. With a log, the read transaction already isolates the
        // copy from later writes.
        if (!m_asItLies)
            return;
        // A changed size, time or inode, or a log that has appeared, means a program may have
        // written while the rows were being read.
        if (identityOf(m_path) != m_identity || QFileInfo::exists(m_path + QStringLiteral("-wal")))
            throw EStoreError(QStringLiteral("%1 changed while it was being copied (is the monitor "
                                             "running on it?); stop the monitor and copy again")
                                  .arg(QDir::toNativeSeparators(m_path)));
    }

private:
    // The version must lie within the range this program knows, each table must have exactly the
    // expected column names in order, and IDs must hold exactly one row. A table with no columns
    // is reported as missing.
    void checkLayout()
    {
        m_version = m_engine->schemaVersion();
        if (m_version < kOldestSchemaVersion || m_version > kSchemaVersion)
            throw EStoreError(QStringLiteral("it is not a store of this program (layout version %1, "
                                             "this program knows %2 to %3)")
                                  .arg(m_version)
                                  .arg(kOldestSchemaVersion)
                                  .arg(kSchemaVersion));
        for (const TableDef &def : tablesOf(m_version)) {
            QStringList expected;
            for (const FieldDef &f : def.fields)
                expected << f.name;
            const QStringList columns = m_engine->columns(def.name);
            if (columns != expected)
                throw EStoreError(columns.isEmpty()
                                      ? QStringLiteral("its table %1 is missing").arg(def.name)
                                      : QStringLiteral("its table %1 has an unexpected structure").arg(def.name));
        }
        auto ids = m_engine->prepare(QStringLiteral("SELECT COUNT(*) FROM IDs"));
        if (!ids->run({}) || ids->value(0).toLongLong() != 1)
            throw EStoreError(QStringLiteral("its table IDs must hold exactly one row"));
    }

    void close()
    {
        if (m_engine && m_inRead) {
            try {
                // Ends the read transaction. A failure here is ignored, since the connection is
                // closed next anyway.
                m_engine->prepare(QStringLiteral("ROLLBACK"))->run({});
            } catch (const EStoreError &) {
            }
        }
        m_inRead = false;
        // The engine is destroyed before the connection is closed and removed, so its kept
        // statements are finalized while the handle is still open.
        m_engine.reset();
        if (QSqlDatabase::contains(m_name)) {
            {
                QSqlDatabase db = QSqlDatabase::database(m_name, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(m_name);
        }
    }

    QString m_path;
    QString m_name;
    bool m_asItLies = true;
    bool m_inRead = false;
    FileIdentity m_identity;
    int m_version = 0;
    std::unique_ptr<SqliteEngine> m_engine;
};

// One COPY FROM STDIN on the server; ended with a failure unless finished.
class CopyIn
{
public:
    // PQexec must answer with PGRES_COPY_IN for the server to be waiting for rows. The reason is
    // read from the result when there is one, and from the connection otherwise.
    CopyIn(PGconn *conn, const QString &sql) : m_conn(conn)
    {
        PGresult *res = PQexec(m_conn, sql.toUtf8().constData());
        const bool ok = res && PQresultStatus(res) == PGRES_COPY_IN;
        const QString why = QString::fromUtf8(res ? PQresultErrorMessage(res) : PQerrorMessage(m_conn)).trimmed();
        PQclear(res);
        if (!ok)
            throw EEngineError(why.isEmpty() ? QStringLiteral("the server did not take the rows")
                                             : why,
                               Failure::Other);
        m_open = true;
    }
    ~CopyIn()
    {
        // A COPY that was never finished is ended with an error message, which makes the server
        // fail it. The results are then drained, so the connection can still run the rollback.
        if (m_open) {
            PQputCopyEnd(m_conn, "copy stopped");
            drain();
        }
    }
    CopyIn(const CopyIn &) = delete;
    CopyIn &operator=(const CopyIn &) = delete;

    // Empty blocks are skipped. The caller's buffer is cleared only after libpq has accepted it,
    // so it can be refilled for the next block.
    void send(QByteArray &data)
    {
        if (data.isEmpty())
            return;
        if (PQputCopyData(m_conn, data.constData(), int(data.size())) != 1)
            fail();
        data.clear();
    }

    void finish()
    {
        // Marked closed first, so the destructor does not end the COPY a second time if this
        // throws.
        m_open = false;
        if (PQputCopyEnd(m_conn, nullptr) != 1)
            fail();
        const QString why = drain();
        if (!why.isEmpty())
            throw EEngineError(why, Failure::Other);
    }

private:
    [[noreturn]] void fail()
    {
        const QString why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        throw EEngineError(why.isEmpty() ? QStringLiteral("the connection to the server was lost")
                                         : why,
                           Failure::ConnectionLost);
    }
    // Reads the results of the COPY; returns the server's complaint, if any.
    QString drain()
    {
        QString why;
        while (PGresult *res = PQgetResult(m_conn)) {
            if (PQresultStatus(res) != PGRES_COMMAND_OK && why.isEmpty())
                why = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
            PQclear(res);
            if (PQstatus(m_conn) != CONNECTION_OK)
                break;
        }
        if (why.isEmpty() && PQstatus(m_conn) != CONNECTION_OK)
            why = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        return why;
    }

    PGconn *m_conn;
    bool m_open = false;
};

// Relation kinds r, p, v, m and f cover ordinary and partitioned tables, views, materialized views
// and foreign tables, so any of them makes the schema count as not empty.
QStringList serverTables(PgEngine &server)
{
    // From the catalogue, which also lists tables this user may not read.
    auto q = server.prepare(QStringLiteral("SELECT c.relname FROM pg_class c JOIN pg_namespace n "
                                           "ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
                                           "AND c.relkind IN ('r', 'p', 'v', 'm', 'f') ORDER BY c.relname"));
    QStringList names;
    for (bool row = q->run({}); row; row = q->step())
        names << q->value(0).toString();
    return names;
}

// Makes sure the copy goes into a schema the station's role owns (another
// role could drop the tables of its own schema, whoever made them): the
// current one, or else one made under the role's own name, which the default
// search path ("$user", public) finds first. Told through notice.
void fillOwnSchema(PgEngine &server, const std::function<void(const QString &)> &notice)
{
    // Since PostgreSQL 15 the public schema belongs to the database's owner.
    auto q = server.prepare(QStringLiteral(
        "SELECT coalesce(current_schema(), ''), current_user, quote_ident(current_user), "
        "coalesce((SELECT CASE WHEN n.nspowner = u.oid OR (n.nspowner = 'pg_database_owner'::regrole "
        "                      AND d.datdba = u.oid) THEN 1 ELSE 0 END "
        "          FROM pg_namespace n WHERE n.nspname = current_schema()), 0), "
        "(SELECT n.nspowner = u.oid FROM pg_namespace n WHERE n.nspname = current_user) "
        "FROM pg_roles u, pg_database d "
        "WHERE u.rolname = current_user AND d.datname = current_database()"));
    if (!q->run({}))
        throw EStoreError(QStringLiteral("The server does not know the role connected"));
    const QString current = q->value(0).toString(), role = q->value(1).toString(),
                  roleQuoted = q->value(2).toString();
    // Column 3 is 1 when the role owns the current schema, either directly or as owner of the
    // database when the schema belongs to pg_database_owner. Nothing then needs doing.
    if (q->value(3).toLongLong() != 0)
        return;
    // Column 4 is null when no schema has the role's name, true when the role owns that schema,
    // and false when another role owns it.
    const QVariant ownSchema = q->value(4); // null: there is none yet
    const bool missing = ownSchema.isNull() || ownSchema.toString().isNull();
    if (!missing && ownSchema.toLongLong() == 0)
        throw EStoreError(
            loc::format(loc::text("The schema %s belongs to another role. Copy into a "
                                  "schema the station's role owns."),
                        {role}));
    // Releases the query before further statements run on the connection.
    q.reset();
    if (missing)
        server.execute(QStringLiteral("CREATE SCHEMA %1 AUTHORIZATION %1").arg(roleQuoted));
    // A schema named after the role becomes current only if the search path lists "$user" first,
    // so this is checked instead of assumed.
    auto now =
        server.prepare(QStringLiteral("SELECT coalesce(current_schema(), '') = current_user"));
    if (!now->run({}) || now->value(0).toLongLong() == 0)
        throw EStoreError(
            loc::format(loc::text("The schema %s is not first in the search path of the "
                                  "station's role; set search_path to \"$user\", public"),
                        {role}));
    notice(
        current.isEmpty()
            ? loc::format(loc::text("The copy goes into the schema %s of the station's role."),
                          {role})
            : loc::format(loc::text("The schema %s belongs to another role: the copy goes into the "
                                    "schema %s of the station's role."),
                          {current, role}));
}

} // namespace

// A result with no table checks at all counts as unverified.
bool CopyResult::verified() const
{
    for (const TableCheck &c : checks) {
        if (!c.matches())
            return false;
    }
    return !checks.isEmpty();
}

StoreCopy::StoreCopy(const QString &sourcePath, const StoreLocation &target)
    : m_source(sourcePath), m_target(target)
{
}

CopyResult StoreCopy::run()
{
    // Notices are dropped when no callback was set.
    const auto notice = [this](const QString &text) {
        if (m_notice)
            m_notice(text);
    };
    if (!m_target.isServer())
        throw EStoreError(QStringLiteral("No server database named to copy the store into"));
    // A connection string with a password is refused before anything is read.
    PgEngine::checkedConnection(m_target.server, m_target.passwordFile);
    // Opened only after the connection string has been checked, and it stays open until run
    // returns.
    Source source(m_source);
    if (!source.readsAsItLies())
        notice(QStringLiteral("The store has a journal beside it: the monitor may be running on it. "
                              "The copy holds the rows stored until now; stop the monitor before the "
                              "station changes to the server."));
    if (source.version() < kSchemaVersion)
        notice(QStringLiteral("The store has layout version %1; the server gets version %2, with the "
                              "newer tables empty.")
                   .arg(source.version())
                   .arg(kSchemaVersion));
    QElapsedTimer clock;
    clock.start();
    const QString where = PgEngine::describe(m_target.server);
    // Source tables follow the file's version, while the server gets every table of the current
    // version. Tables newer than the file are created empty.
    PgEngine server(m_target.server, m_target.passwordFile);
    server.refuseOtherRoles();
    PGconn *conn = server.handle();

    const QList<TableDef> sourceTables = tablesOf(source.version());
    const QList<TableDef> allTables = tablesOf(kSchemaVersion);
    CopyResult result;
    result.sourceVersion = source.version();

    // All tables, rows, sequence positions and indexes go in this single transaction, so a failure
    // leaves the database as it was.
    server.beginWrite();
    try {
        // The lock a program takes to lay out an empty database: one that
        // starts on this database meanwhile waits, then finds the copy.
        try {
            ServerCoordination::takeLayoutTurn(server);
        } catch (const EEngineError &) {
            // Failing to take the lock is reported as another program setting up the same
            // database.
            throw EStoreError(QStringLiteral("Another program is setting up %1 now").arg(where));
        }
        fillOwnSchema(server, notice);
        const QStringList found = serverTables(server);
        if (!found.isEmpty()) {
            // At most eight names are listed, so ten tables show eight names followed by "and 2
            // more".
            QStringList named = found.mid(0, 8);
            if (found.size() > named.size())
                named << QStringLiteral("and %1 more").arg(found.size() - named.size());
            throw EStoreError(QStringLiteral("%1 is not empty: it holds the table%2 %3. Copy into a new, "
                                             "empty database.")
                                  .arg(where, found.size() == 1 ? QString() : QStringLiteral("s"),
                                       named.join(QStringLiteral(", "))));
        }
        // The layout as a new server store gets it; the indexes come after
        // the rows, which is quicker than keeping them up row by row.
        server.execute(QStringLiteral("CREATE TABLE quorvel_layout (version INTEGER NOT NULL)"));
        // The version is a compile-time integer formatted into the SQL.
        server.execute(QStringLiteral("INSERT INTO quorvel_layout VALUES (%1)").arg(kSchemaVersion));
        for (const QString &sql : dialect::serverFunctions())
            server.execute(sql);
        QStringList indexes;
        // CREATE TABLE statements run now, while every other statement, such as the indexes, is
        // kept until the rows are in.
        for (const TableDef &def : allTables) {
            for (const QString &sql : dialect::createStatements(def, Engine::Kind::PostgreSQL)) {
                if (sql.startsWith(QLatin1String("CREATE TABLE"), Qt::CaseInsensitive))
                    server.execute(sql);
                else
                    indexes << sql;
            }
        }

        for (const TableDef &def : sourceTables) {
            auto count = source.engine().prepare(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(def.name)));
            // The count only gives progress its total. Its statement is released before the rows
            // are read.
            const qint64 total = count->run({}) ? count->value(0).toLongLong() : 0;
            count.reset();
            // Rows are read in rowid order with their rowids, so the server keeps the same row
            // numbers, and the last rowid seen is the highest.
            auto rows = source.engine().prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                                    .arg(fieldList(def), quoted(def.name)));
            QStringList columns{QStringLiteral("rowid")};
            for (const FieldDef &f : def.fields)
                columns << quoted(f.name.toLower());
            CopyIn copy(conn, QStringLiteral("COPY %1 (%2) FROM STDIN")
                                  .arg(quoted(def.name.toLower()), columns.join(QStringLiteral(", "))));
            QByteArray block;
            // Rows collect in a buffer of about 1 MiB, which is sent whenever it reaches that
            // size.
            block.reserve(1 << 20);
            qint64 done = 0, lastRowid = 0;
            for (bool row = rows->run({}); row; row = rows->step()) {
                lastRowid = rows->value(0).toLongLong();
                block += QByteArray::number(lastRowid);
                for (int i = 0; i < def.fields.size(); ++i) {
                    const FieldDef &f = def.fields[i];
                    std::optional<QByteArray> value;
                    try {
                        value = canonical(f, rows->value(i + 1));
                    } catch (const Unkeepable &e) {
                        // A value the server cannot keep aborts the whole copy, naming the table,
                        // the rowid and the field.
                        throw EStoreError(QStringLiteral("%1 row %2: %3 %4; the server cannot keep it as it "
                                                         "is. Correct it in the store file and copy again.")
                                              .arg(def.name)
                                              .arg(lastRowid)
                                              .arg(f.name, e.why));
                    }
                    block += '\t';
                    if (value)
                        appendCopyText(block, *value);
                    else
                        block += "\\N";
                }
                block += '\n';
                ++done;
                if (block.size() >= (1 << 20))
                    copy.send(block);
                // Reports every kBlockRows rows, except at the end. The final count is reported
                // once after the loop.
                if (done % kBlockRows == 0 && done < total && m_progress)
                    m_progress(def.name, done, total);
            }
            // Releases the source statement before the last block is sent and the COPY is
            // finished.
            rows.reset();
            copy.send(block);
            copy.finish();
            if (m_progress)
                m_progress(def.name, done, total);
            // An empty table leaves lastRowid at 0 and skips this, since a sequence cannot be set
            // below 1. Otherwise the next new row gets lastRowid + 1.
            if (lastRowid > 0) {
                // New rows are numbered on from the last one copied (a
                // sequence starts at 1, below which it cannot be set).
                server.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'rowid'), %2)")
                                   .arg(quoted(def.name.toLower()))
                                   .arg(lastRowid));
            }
            result.rows += done;
        }
        // Building the indexes once over the loaded rows.
        for (const QString &sql : indexes)
            server.execute(sql);
        // Checked just before committing, so rows read from a file that changed are rolled back
        // rather than kept.
        source.checkUnchanged();
        server.commit();
        notice(QStringLiteral("%1 rows committed in %2 s; reading both back to compare them")
                   .arg(result.rows)
                   .arg(QString::number(clock.elapsed() / 1000.0, 'f', 1)));
    } catch (...) {
        // Rollback is attempted only on a live connection, and its own errors are ignored. The
        // original exception is rethrown either way.
        try {
            if (server.isConnected())
                server.rollback();
        } catch (const EStoreError &) {
        }
        throw;
    }

    // Read back through each engine: what the monitor will see on the
    // server against what it saw in the file.
    try {
        // Each table of the current version gets a check. A table absent from the file hashes no
        // source rows and keeps sourceRows at 0.
        for (const TableDef &def : allTables) {
            TableCheck check;
            check.table = def.name;
            check.inSource = false;
            QCryptographicHash sourceSum(QCryptographicHash::Sha256);
            for (const TableDef &s : sourceTables) {
                if (s.name == def.name)
                    check.inSource = true;
            }
            if (check.inSource) {
                // Still inside the source's read transaction, so the read-back sees exactly the
                // rows that were copied.
                auto rows = source.engine().prepare(QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid")
                                                        .arg(fieldList(def), quoted(def.name)));
                QList<std::optional<QByteArray>> values(def.fields.size());
                for (bool row = rows->run({}); row; row = rows->step()) {
                    for (int i = 0; i < def.fields.size(); ++i)
                        values[i] = canonical(def.fields[i], rows->value(i + 1));
                    addRow(sourceSum, rows->value(0).toLongLong(), values);
                    ++check.sourceRows;
                }
            }
            check.sourceSum = sourceSum.result();

            QCryptographicHash targetSum(QCryptographicHash::Sha256);
            // Keyset paging over rowid, starting below every possible rowid. Each run binds the
            // last rowid seen.
            auto rows = server.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE rowid > ? "
                                                      "ORDER BY rowid LIMIT %3")
                                           .arg(fieldList(def), quoted(def.name))
                                           .arg(kBlockRows));
            QList<std::optional<QByteArray>> values(def.fields.size());
            qint64 after = std::numeric_limits<qint64>::min();
            // Stops after the first page that is not full. With kBlockRows of 1000, 2500 rows read
            // as pages of 1000, 1000 and 500, and exactly 2000 rows end with an empty third page.
            for (int got = kBlockRows; got == kBlockRows;) {
                got = 0;
                for (bool row = rows->run({after}); row; row = rows->step()) {
                    for (int i = 0; i < def.fields.size(); ++i)
                        values[i] = canonical(def.fields[i], rows->value(i + 1));
                    after = rows->value(0).toLongLong();
                    addRow(targetSum, after, values);
                    ++check.targetRows;
                    ++got;
                }
            }
            check.targetSum = targetSum.result();
            result.checks << check;
        }
    } catch (const Unkeepable &e) {
        // The commit has already happened, so a failure here is reported as an unverified copy
        // rather than a failed one.
        throw ECopyNotVerified(QStringLiteral("The copy was committed, but a value read back %1").arg(e.why));
    } catch (const EStoreError &e) {
        throw ECopyNotVerified(QStringLiteral("The copy was committed, but could not be read back: %1")
                                   .arg(e.message()));
    }
    return result;
}

// Fixed-width columns, with each sum shown as its first 16 hex digits. Tables not in the file show
// "-" for their source rows and sum.
QString verificationTable(const CopyResult &result)
{
    QString out;
    QTextStream s(&out);
    const auto row = [&s](const QString &table, const QString &rowsA, const QString &rowsB,
                          const QString &sumA, const QString &sumB, const QString &verdict) {
        s << table.leftJustified(13) << rowsA.rightJustified(13) << rowsB.rightJustified(13) << "  "
          << sumA.leftJustified(18) << sumB.leftJustified(18) << verdict << '\n';
    };
    row(QStringLiteral("Table"), QStringLiteral("Rows source"), QStringLiteral("Rows target"),
        QStringLiteral("Checksum source"), QStringLiteral("Checksum target"), QStringLiteral("Result"));
    for (const TableCheck &c : result.checks) {
        const QString target = QString::fromLatin1(c.targetSum.toHex().left(16));
        if (!c.inSource) {
            row(c.table, QStringLiteral("-"), QString::number(c.targetRows), QStringLiteral("-"), target,
                c.matches() ? QStringLiteral("ok (new table)") : QStringLiteral("DIFFERENT"));
            continue;
        }
        row(c.table, QString::number(c.sourceRows), QString::number(c.targetRows),
            QString::fromLatin1(c.sourceSum.toHex().left(16)), target,
            c.matches() ? QStringLiteral("ok") : QStringLiteral("DIFFERENT"));
    }
    return out;
}

// Returns 0 only when the copy was committed and every table check matched. Any error or
// difference returns 1.
int runCopyCommand(const QString &sourcePath, const StoreLocation &target, QTextStream &out,
                   QTextStream &err)
{
    QElapsedTimer clock;
    clock.start();
    StoreCopy copy(sourcePath, target);
    copy.setNotice([&err](const QString &text) { err << text << Qt::endl; });
    copy.setProgress([&err](const QString &table, qint64 done, qint64 total) {
        // A line per table, and every 100,000 rows of a large one.
        if (done == total || done % 100000 == 0)
            err << QStringLiteral("%1: %2 of %3 rows").arg(table).arg(done).arg(total) << Qt::endl;
    });
    err << QStringLiteral("Copying %1 to %2").arg(QDir::toNativeSeparators(QFileInfo(sourcePath).absoluteFilePath()),
                                                   PgEngine::describe(target.server))
        << Qt::endl;
    CopyResult result;
    try {
        result = copy.run();
    } catch (const ECopyNotVerified &e) {
        err << e.message() << Qt::endl;
        return 1;
    } catch (const EStoreError &e) {
        err << QStringLiteral("Nothing was copied: %1").arg(e.message()) << Qt::endl;
        return 1;
    }
    // The table is printed even when some checks differ, so the differing tables can be seen.
    out << verificationTable(result);
    out.flush();
    const QString seconds = QString::number(clock.elapsed() / 1000.0, 'f', 1);
    if (!result.verified()) {
        err << QStringLiteral("The copy differs from the store in the tables marked DIFFERENT: do not "
                              "use it. Drop the database, create it again and copy once more.")
            << Qt::endl;
        return 1;
    }
    err << QStringLiteral("%1 rows copied and verified in %2 s.").arg(result.rows).arg(seconds) << Qt::endl;
    return 0;
}

} // namespace store
