/*
 * Connects the store to a PostgreSQL server through libpq. checkedConnection() refuses a password
 * in the connection string, in PGPASSWORD or in a service entry, and checks the password file
 * libpq would read; the constructor then connects with a short timeout and fixed session settings.
 * Statements are prepared under generated names, bound with every value sent as text written as
 * the SQLite side writes it, and their results are read back as SQLite-like variants and records.
 * Server failures become EEngineError with a Failure kind from the SQLSTATE and the connection's
 * state, and writes take a transaction plus a write turn from ServerCoordination.
 */
#include "store/pgengine.h"

#include "localization/format.h"
#include "localization/texts.h"
#include "store/coordination.h"
#include "store/dialect.h"
#include "store/errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlField>
#include <QTime>
#include <QUrl>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace store {

namespace {

// The server's failures in the store's terms. SQLSTATE classes: 08 the
// connection, 57P0x the server going down, 23 integrity constraints.
Failure failureOf(const char *sqlState, bool connectionLost)
{
    // A lost connection is reported as such whatever the state says.
    if (connectionLost)
        return Failure::ConnectionLost;
    // A missing state becomes empty and ends as Failure::Other.
    const QByteArray state(sqlState ? sqlState : "");
    // These states count as Busy, the same kind beginWrite() reports when the write turn is taken
    // elsewhere.
    if (state == "55P03" || state == "40P01" || state == "40001")
        return Failure::Busy;
    if (state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03")
        return Failure::ConnectionLost;
    if (state == "53100")
        return Failure::DiskFull;
    if (state.startsWith("23"))
        return Failure::Constraint;
    return Failure::Other;
}

[[noreturn]] void throwServer(PGconn *conn, const PGresult *res)
{
    // The connection counts as lost when there is none or libpq no longer reports it as OK.
    const bool lost = !conn || PQstatus(conn) != CONNECTION_OK;
    // The server's own sentence, without its "ERROR:" and context lines.
    const char *message = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    // Without a primary message in the result, the connection's last error message is used
    // instead.
    if (!message || !*message)
        message = conn ? PQerrorMessage(conn) : "no connection to the store's server";
    const char *state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    // trimmed() drops the newline libpq ends its messages with.
    throw EEngineError(QString::fromUtf8(message).trimmed(), failureOf(state, lost));
}

// Owns a PGresult and clears it when it goes out of scope, also when check() throws; copying is
// deleted since two owners would clear it twice.
struct Result
{
    PGresult *res = nullptr;
    explicit Result(PGresult *r) : res(r) {}
    ~Result() { PQclear(res); }
    Result(const Result &) = delete;
    Result &operator=(const Result &) = delete;
};

void check(PGconn *conn, const PGresult *res)
{
    // No result at all counts as a fatal error, so it is thrown like any other failure.
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throwServer(conn, res);
}

// A value as the text the server reads for its place, written as the
// SQLite binder writes it so that both engines store the same.
QByteArray textOf(const QVariant &v)
{
    // true goes as "1"; a double goes with 17 significant digits, so 0.1 is sent as
    // 0.10000000000000001 and reads back as the same double.
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::Double:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODateWithMs).toUtf8();
    case QMetaType::QTime:
        return v.toTime().toString(u"hh:mm:ss.zzz").toUtf8();
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        return v.toString().toUtf8();
    }
}

// Column types that value() turns into numbers; every other type is read as text.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

// A statement prepared on the server under m_name, holding its last result and a row cursor over
// it; m_places holds the placeholder names in the order of their parameters.
class PgStatement final : public EngineStatement
{
public:
    PgStatement(PGconn *conn, QByteArray name, QStringList places)
        : m_conn(conn), m_name(std::move(name)), m_places(std::move(places))
    {
    }
    ~PgStatement() override
    {
        PQclear(m_res);
        // The server statement is deallocated only on a working connection that is not in the
        // middle of a command.
        if (PQstatus(m_conn) == CONNECTION_OK && PQtransactionStatus(m_conn) != PQTRANS_ACTIVE)
            PQclear(PQexec(m_conn, QByteArray("DEALLOCATE " + m_name).constData()));
    }

    int parameterCount() const override { return int(m_places.size()); }
    int parameterIndex(const QString &placeholder) const override
    {
        // Parameter numbers start at 1, so an unknown placeholder gives 0.
        return int(m_places.indexOf(placeholder)) + 1;
    }

    bool run(const QVariantList &values) override
    {
        // The previous result is cleared first, so each run starts with no rows.
        reset();
        std::vector<QByteArray> texts(values.size());
        std::vector<const char *> params(values.size(), nullptr);
        for (qsizetype i = 0; i < values.size(); ++i) {
            // A null binding stays a null pointer, which libpq sends as SQL NULL; texts keeps each
            // value's bytes alive until the call returns.
            if (isNullBinding(values[i]))
                continue;
            texts[i] = textOf(values[i]);
            params[i] = texts[i].constData();
        }
        // No lengths or formats are given, so every parameter goes as text and the result comes
        // back as text.
        m_res = PQexecPrepared(m_conn, m_name.constData(), int(params.size()), params.data(),
                               nullptr, nullptr, 0);
        const ExecStatusType status = m_res ? PQresultStatus(m_res) : PGRES_FATAL_ERROR;
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // The failed result is taken out of m_res and owned by a Result, so it is cleared
            // while throwServer() unwinds and the statement keeps no result.
            PGresult *failed = std::exchange(m_res, nullptr);
            Result owned(failed);
            throwServer(m_conn, failed);
        }
        m_rows = PQntuples(m_res);
        const char *affected = PQcmdTuples(m_res);
        // Commands without a row count give an empty string, read as 0.
        m_affected = affected && *affected ? std::atoi(affected) : 0;
        // An INSERT that returned rows has the first column of its first row read as the last
        // insert id; otherwise m_lastInsert keeps its previous value.
        if (status == PGRES_TUPLES_OK && m_rows > 0 && QByteArray(PQcmdStatus(m_res)).startsWith("INSERT"))
            m_lastInsert = std::strtoll(PQgetvalue(m_res, 0, 0), nullptr, 10);
        // The cursor starts before the first row and step() moves it on, so run() returns whether
        // a first row exists.
        m_row = -1;
        return step();
    }

    bool step() override
    {
        // At the end the cursor rests at m_rows, so value() returns nothing until the next run().
        if (!m_res || m_row + 1 >= m_rows) {
            m_row = m_rows;
            return false;
        }
        ++m_row;
        return true;
    }

    int columnCount() const override { return m_res ? PQnfields(m_res) : 0; }

    QVariant value(int column) const override
    {
        if (!m_res || m_row < 0 || m_row >= m_rows || column < 0 || column >= PQnfields(m_res))
            return {};
        // SQL NULL comes back as a null QString-typed variant, whatever the column's type.
        if (PQgetisnull(m_res, m_row, column))
            return QVariant(QMetaType::fromType<QString>());
        const char *text = PQgetvalue(m_res, m_row, column);
        switch (PQftype(m_res, column)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return QVariant(qint64(std::strtoll(text, nullptr, 10)));
        case kBool:
            // A boolean is read as an integer 1 or 0, the form the SQLite binder stores.
            return QVariant(qint64(text[0] == 't' ? 1 : 0));
        case kFloat4:
        case kFloat8:
        case kNumeric:
            // numeric goes through strtod, so digits beyond a double's precision are rounded.
            return QVariant(std::strtod(text, nullptr));
        default:
            // Other types keep the UTF-8 text at the length libpq reports.
            return QVariant(QString::fromUtf8(text, PQgetlength(m_res, m_row, column)));
        }
    }

    QSqlRecord record() const override
    {
        // Named and typed as SQLite names and types the same columns.
        QSqlRecord rec;
        for (int i = 0; m_res && i < PQnfields(m_res); ++i) {
            // Column names go through dialect::canonicalName() so records match the SQLite side's
            // names.
            const QString name = dialect::canonicalName(QString::fromUtf8(PQfname(m_res, i)));
            QMetaType type = QMetaType::fromType<QString>();
            // A column named as a known field takes that field's type, rowid is an integer, and
            // anything else is a string.
            if (const FieldDef *f = dialect::fieldNamed(name)) {
                if (f->type == FieldType::Integer)
                    type = QMetaType::fromType<qlonglong>();
                else if (f->type == FieldType::Float)
                    type = QMetaType::fromType<double>();
                else if (f->type == FieldType::Logical)
                    type = QMetaType::fromType<bool>();
            } else if (name == QLatin1String("rowid")) {
                type = QMetaType::fromType<qlonglong>();
            }
            rec.append(QSqlField(name, type));
        }
        return rec;
    }

    qint64 lastInsertId() const override { return m_lastInsert; }
    int rowsAffected() const override { return m_affected; }
    void reset() override
    {
        // The result is cleared and the cursor set before the first row, with no rows held.
        PQclear(std::exchange(m_res, nullptr));
        m_rows = 0;
        m_row = -1;
    }

private:
    PGconn *m_conn;
    QByteArray m_name;
    QStringList m_places;
    PGresult *m_res = nullptr;
    int m_rows = 0;
    int m_row = -1;
    int m_affected = 0;
    qint64 m_lastInsert = 0;
};

} // namespace

namespace {

// A service file is read here only to see whether the service's entry names
// a password; a larger one is not a service file.
constexpr qint64 kMaxServiceFile = 1 << 20;
// Where Debian's libpq looks for the system's service file without PGSYSCONFDIR.
constexpr const char *kSystemConfigFolder = "/etc/postgresql-common";

// found is set once a section of the service's name is seen; password when that section has a
// password key; passfile holds its passfile value.
struct ServiceEntry
{
    bool found = false;
    bool password = false;
    QString passfile;
};

// The named service's entry, read as libpq reads it: the first section of
// that name; the file is skipped when it is not there.
ServiceEntry readService(const QString &path, const QByteArray &service)
{
    ServiceEntry entry;
    const QFileInfo info(path);
    if (!info.exists())
        return entry;
    // A path that exists but is no plain file, or is over kMaxServiceFile bytes, stops the check
    // with an error.
    if (!info.isFile() || info.size() > kMaxServiceFile)
        throw EStoreError(
            loc::format(loc::text("The service file %s is not a plain file of at most "
                                  "1 MiB; it cannot be checked for a password"),
                        {QDir::toNativeSeparators(path)}));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entry; // libpq cannot read it either, and says so
    bool inSection = false;
    for (QByteArray line : file.read(kMaxServiceFile).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (line.startsWith('[')) {
            // A second section header after the wanted one ends the reading, so only the first
            // section of that name counts.
            if (inSection)
                break;
            // A section matches only as the exact text "[name]" after trimming.
            inSection = line == '[' + service + ']';
            entry.found = entry.found || inSection;
            continue;
        }
        // Lines outside the section, or without an equals sign, are skipped.
        const qsizetype eq = line.indexOf('=');
        if (!inSection || eq < 0)
            continue;
        const QByteArray key = line.left(eq).trimmed();
        // A password key counts even when its value is empty.
        if (key == "password")
            entry.password = true;
        else if (key == "passfile")
            entry.passfile = QString::fromUtf8(line.mid(eq + 1).trimmed());
    }
    return entry;
}

// A password file is this user's alone, as libpq wants it (it skips one
// that is not, and the connection then fails for want of a password).
void checkPasswordFile(const QString &path, bool named)
{
    // named is true when the file was given in the settings; a missing default file is let
    // through, a missing named one is not.
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    if (!info.exists()) {
        if (named)
            throw EStoreError(
                loc::format(loc::text("The store's password file %s does not exist"), {shown}));
        return;
    }
    if (!info.isFile())
        throw EStoreError(
            loc::format(loc::text("The store's password file %s is not a plain file"), {shown}));
    // Any group or other permission bit refuses the file: mode 0600 or 0400 passes, 0640 does not.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((info.permissions() & others) != 0)
        throw EStoreError(
            loc::format(loc::text("The store's password file %s may be read by other users; "
                                  "make it readable by its owner only (chmod 600)"),
                        {shown}));
}

} // namespace

QString PgEngine::checkedConnection(const QString &connection, const QString &passwordFile)
{
    const QByteArray conninfo = connection.toUtf8();
    char *error = nullptr;
    // The string is parsed as libpq parses it, in either the key=value or the URI form.
    PQconninfoOption *options = PQconninfoParse(conninfo.constData(), &error);
    if (!options) {
        const QString why = QString::fromUtf8(error ? error : "").trimmed();
        PQfreemem(error);
        throw EStoreError(QStringLiteral("The store's connection string cannot be read: %1").arg(why));
    }
    bool hasPassword = false;
    QString passfile, service;
    for (PQconninfoOption *o = options; o->keyword; ++o) {
        // Empty values are skipped, so an empty password= does not count as a password.
        if (!o->val || !*o->val)
            continue;
        if (qstrcmp(o->keyword, "password") == 0)
            hasPassword = true;
        else if (qstrcmp(o->keyword, "passfile") == 0)
            passfile = QString::fromUtf8(o->val);
        else if (qstrcmp(o->keyword, "service") == 0)
            service = QString::fromUtf8(o->val);
    }
    // The parsed options are freed before any of the throws below.
    PQconninfoFree(options);
    if (hasPassword)
        throw EStoreError(loc::text("The store's connection string holds a password; keep it in "
                                    "~/.pgpass or a password file readable by this user only"));
    if (!qEnvironmentVariable("PGPASSWORD").isEmpty())
        throw EStoreError(
            loc::text("The environment variable PGPASSWORD holds a password for the "
                      "store's server; unset it and keep the password in ~/.pgpass or "
                      "a password file readable by this user only"));
    // Without a service in the string, PGSERVICE names it, as libpq takes it.
    if (service.isEmpty())
        service = qEnvironmentVariable("PGSERVICE");
    ServiceEntry entry;
    if (!service.isEmpty()) {
        // The user's service file first, then the system's, as libpq looks.
        QString own = qEnvironmentVariable("PGSERVICEFILE");
        if (own.isEmpty())
            own = QDir::home().filePath(QStringLiteral(".pg_service.conf"));
        QString system = qEnvironmentVariable("PGSYSCONFDIR");
        if (system.isEmpty())
            system = QString::fromLatin1(kSystemConfigFolder);
        // Only the first file holding the service's section is checked; a later one is not read.
        for (const QString &file :
             {own, QDir(system).filePath(QStringLiteral("pg_service.conf"))}) {
            entry = readService(file, service.toUtf8());
            if (!entry.found)
                continue;
            if (entry.password)
                throw EStoreError(
                    loc::format(loc::text("The service %s in %s holds a password; keep it in "
                                          "~/.pgpass or a password file readable by this "
                                          "user only"),
                                {service, QDir::toNativeSeparators(file)}));
            break;
        }
    }
    QString result = connection;
    if (!passwordFile.isEmpty()) {
        checkPasswordFile(passwordFile, true);
        // A password file given both in the settings and in the connection string is refused.
        if (!passfile.isEmpty())
            throw EStoreError(QStringLiteral("The store's password file is named twice, in the "
                                             "settings and in the connection string"));
        const QFileInfo info(passwordFile);
        QString path = info.absoluteFilePath();
        // Backslashes and quotes are escaped for the quoted key='value' form: /srv/it's/pw becomes
        // /srv/it\'s/pw.
        path.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        const bool uri = connection.startsWith(QLatin1String("postgres://")) ||
                         connection.startsWith(QLatin1String("postgresql://"));
        // The URI form takes passfile as a percent-encoded query parameter, after '&' when a query
        // is already there and '?' otherwise.
        if (uri) {
            result += (connection.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
                      QStringLiteral("passfile=") +
                      QString::fromUtf8(QUrl::toPercentEncoding(info.absoluteFilePath()));
        } else {
            result += QStringLiteral(" passfile='%1'").arg(path);
        }
    } else {
        // The file libpq would read: named in the string, by the service,
        // by PGPASSFILE, or ~/.pgpass.
        if (passfile.isEmpty())
            passfile = entry.passfile;
        if (passfile.isEmpty())
            passfile = qEnvironmentVariable("PGPASSFILE");
        if (passfile.isEmpty())
            passfile = QDir::home().filePath(QStringLiteral(".pgpass"));
        // None of these files was given in the settings, so a missing one is let through.
        checkPasswordFile(passfile, false);
    }
    return result;
}

QString PgEngine::describe(const QString &connection)
{
    char *error = nullptr;
    // Parse errors are ignored here; with no options the loop does not run and the text names the
    // default database.
    PQconninfoOption *options = PQconninfoParse(connection.toUtf8().constData(), &error);
    PQfreemem(error);
    QString db, host, port;
    for (PQconninfoOption *o = options; o && o->keyword; ++o) {
        const QString value = QString::fromUtf8(o->val ? o->val : "");
        if (qstrcmp(o->keyword, "dbname") == 0)
            db = value;
        else if (qstrcmp(o->keyword, "host") == 0 || (host.isEmpty() && qstrcmp(o->keyword, "hostaddr") == 0))
            host = value;
        else if (qstrcmp(o->keyword, "port") == 0)
            port = value;
    }
    PQconninfoFree(options);
    QString text = QStringLiteral("PostgreSQL database %1").arg(db.isEmpty() ? QStringLiteral("(default)") : db);
    if (!host.isEmpty())
        text += QStringLiteral(" on %1").arg(host);
    if (!port.isEmpty())
        text += QStringLiteral(":%1").arg(port);
    return text;
}

PgEngine::PgEngine(const QString &connection, const QString &passwordFile)
{
    QString conninfo = checkedConnection(connection, passwordFile);
    // A server that does not answer must not hold the program up for long.
    if (!conninfo.contains(QLatin1String("connect_timeout")))
        conninfo += conninfo.contains(QLatin1String("://"))
                        ? (conninfo.contains(QLatin1Char('?')) ? QStringLiteral("&connect_timeout=3")
                                                               : QStringLiteral("?connect_timeout=3"))
                        : QStringLiteral(" connect_timeout=3");
    m_conn = PQconnectdb(conninfo.toUtf8().constData());
    // A failed connection is freed before the throw, so nothing is left open.
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const QString why = QString::fromUtf8(m_conn ? PQerrorMessage(m_conn) : "out of memory").trimmed();
        PQfinish(std::exchange(m_conn, nullptr));
        throw EEngineError(QStringLiteral("Cannot connect to the store's server: %1").arg(why),
                           Failure::ConnectionLost);
    }
    // The server's notices ("... does not exist, skipping") are not the
    // operator's business.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    // A throwing constructor runs no destructor, so a failed setting closes the connection in the
    // catch below before rethrowing.
    try {
        // A held row is reported as busy after a moment, never waited for
        // at length on the operators' thread.
        execute(QStringLiteral("SET lock_timeout = '200ms'"));
        execute(QStringLiteral("SET client_encoding = 'UTF8'"));
        execute(QStringLiteral("SET synchronous_commit = on"));
        execute(QStringLiteral("SET standard_conforming_strings = on"));
    } catch (...) {
        PQfinish(std::exchange(m_conn, nullptr));
        throw;
    }
}

PgEngine::~PgEngine()
{
    if (m_conn)
        PQfinish(m_conn);
}

bool PgEngine::isConnected() const
{
    return m_conn && PQstatus(m_conn) == CONNECTION_OK;
}

void PgEngine::execute(const QString &sql)
{
    // The Result clears the server's answer even when check() throws.
    Result r(PQexec(m_conn, sql.toUtf8().constData()));
    check(m_conn, r.res);
}

QString PgEngine::scalar(const QString &sql)
{
    Result r(PQexec(m_conn, sql.toUtf8().constData()));
    check(m_conn, r.res);
    // No rows or no columns give an empty string.
    if (PQntuples(r.res) < 1 || PQnfields(r.res) < 1)
        return {};
    return QString::fromUtf8(PQgetvalue(r.res, 0, 0));
}

std::unique_ptr<EngineStatement> PgEngine::prepare(const QString &sql)
{
    const dialect::ServerText text = dialect::serverText(sql);
    // Names run q1, q2, and so on, unique per connection.
    const QByteArray name = "q" + QByteArray::number(++m_nextName);
    Result r(PQprepare(m_conn, name.constData(), text.sql.toUtf8().constData(),
                       int(text.places.size()), nullptr));
    check(m_conn, r.res);
    // The statement keeps the raw connection pointer, so it must not outlive this engine.
    return std::make_unique<PgStatement>(m_conn, name, text.places);
}

void PgEngine::beginWrite()
{
    execute(QStringLiteral("BEGIN"));
    // Two programs on one database write one after the other, and a second
    // finds the first busy at once instead of waiting.
    bool taken = false;
    try {
        // If asking for the turn fails, the open transaction is rolled back before the error goes
        // on.
        taken = ServerCoordination::tryWriteTurn(*this);
    } catch (const EEngineError &) {
        // The rollback's own result is not checked, so the first error is the one thrown.
        PQclear(PQexec(m_conn, "ROLLBACK"));
        throw;
    }
    if (taken)
        return;
    // Not taken: leave no transaction open, then say why.
    PQclear(PQexec(m_conn, "ROLLBACK"));
    throw EEngineError(QStringLiteral("The store is locked by another program"), Failure::Busy);
}

void PgEngine::commit()
{
    execute(QStringLiteral("COMMIT"));
}

void PgEngine::rollback()
{
    execute(QStringLiteral("ROLLBACK"));
}

int PgEngine::schemaVersion()
{
    Result r(PQexec(m_conn, "SELECT version FROM quorvel_layout"));
    check(m_conn, r.res);
    // Exactly one row gives the stored version; no row or several give 0.
    return PQntuples(r.res) == 1 ? std::atoi(PQgetvalue(r.res, 0, 0)) : 0;
}

void PgEngine::setSchemaVersion(int version)
{
    execute(QStringLiteral("UPDATE quorvel_layout SET version = %1").arg(version));
}

QStringList PgEngine::columns(const QString &table)
{
    // The name is lower-cased to match the catalogue's names, and rowid is left out of the list.
    const QByteArray name = table.toLower().toUtf8();
    const char *params[] = {name.constData()};
    Result r(PQexecParams(m_conn,
                          "SELECT column_name FROM information_schema.columns "
                          "WHERE table_schema = current_schema() AND table_name = $1 "
                          "AND column_name <> 'rowid' ORDER BY ordinal_position",
                          1, nullptr, params, nullptr, nullptr, 0));
    check(m_conn, r.res);
    QStringList names;
    for (int i = 0; i < PQntuples(r.res); ++i)
        names << dialect::canonicalName(QString::fromUtf8(PQgetvalue(r.res, i, 0)));
    return names;
}

void PgEngine::listen(const QStringList &channels)
{
    // Each channel name goes into the statement unquoted, as given.
    for (const QString &channel : channels)
        execute(QStringLiteral("LISTEN %1").arg(channel));
}

int PgEngine::socket() const
{
    return m_conn ? PQsocket(m_conn) : -1;
}

QList<PgEngine::Notice> PgEngine::takeNotices()
{
    QList<Notice> notices;
    if (!m_conn)
        return notices;
    // A failed read leaves the lost connection to the next statement,
    // which reports it the usual way.
    PQconsumeInput(m_conn);
    // Notifications this connection sent itself carry its own backend id and are skipped.
    const int self = PQbackendPID(m_conn);
    while (PGnotify *n = PQnotifies(m_conn)) {
        if (n->be_pid != self)
            notices.append({QString::fromUtf8(n->relname), QString::fromUtf8(n->extra)});
        PQfreemem(n);
    }
    return notices;
}

bool PgEngine::isEmpty()
{
    // From the catalogue: information_schema lists only what this role may
    // use, and a table another role owns is there all the same.
    Result r(PQexec(m_conn,
                    "SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                    "WHERE n.nspname = current_schema()"));
    check(m_conn, r.res);
    // count(*) always returns one row, so reading row 0 is fine even for an empty schema.
    return std::atoll(PQgetvalue(r.res, 0, 0)) == 0;
}

void PgEngine::refuseOtherRoles()
{
    // Advisory locks and notices belong to a database: a role that cannot
    // connect to this one can neither hold the consoles' locks nor speak on
    // their channels. Superusers, and members of this role, may do all it
    // may anyway.
    Result r(PQexec(
        m_conn, "SELECT quote_ident(current_database()), quote_ident(r.rolname), count(*) OVER () "
                "FROM pg_roles r WHERE r.rolcanlogin AND NOT r.rolsuper "
                "AND r.rolname <> current_user "
                "AND NOT pg_has_role(r.oid, current_user, 'MEMBER') "
                "AND has_database_privilege(r.oid, current_database(), 'CONNECT') "
                "ORDER BY r.rolname LIMIT 10"));
    check(m_conn, r.res);
    const int rows = PQntuples(r.res);
    if (rows == 0)
        return;
    QStringList roles;
    for (int i = 0; i < rows; ++i) // ten named at most
        roles << QString::fromUtf8(PQgetvalue(r.res, i, 1));
    // count(*) OVER () counts every matching role before LIMIT: with 14 roles, 10 are named and
    // more is 4.
    const int total = std::atoi(PQgetvalue(r.res, 0, 2));
    throw EOtherRoles(QString::fromUtf8(PQgetvalue(r.res, 0, 0)), roles,
                      std::max(0, total - int(roles.size())));
}

EOtherRoles::EOtherRoles(const QString &database, const QStringList &roles, int more)
    : EStoreError(text(database, roles, more)), m_database(database), m_roles(roles), m_more(more)
{
}

QString EOtherRoles::text(const QString &database, const QStringList &roles, int more)
{
    QString named = roles.join(QStringLiteral(", "));
    // With more than ten roles the list ends with a count of the rest.
    if (more > 0)
        named = loc::format(loc::text("%s and %d more"), {named, more});
    // The REVOKE part lists only the roles named, not the ones counted in more.
    return loc::format(
        loc::text("Other database roles may connect to the store's database %s and could "
                  "hold up its consoles: %s. Run: REVOKE CONNECT ON DATABASE %s FROM PUBLIC, "
                  "%s; and give the station a role of its own."),
        {database, named, database, roles.join(QStringLiteral(", "))});
}

} // namespace store
