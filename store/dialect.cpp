#include "store/dialect.h"

#include <QHash>
#include <QRegularExpression>

namespace store::dialect {

namespace {

// SQLite's highest place number ("?NNN") by default.
constexpr int kMaxNumberedPlace = 32766;

// Within a name, as SQLite reads one ("$" too, after the first character).
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QString serverType(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::Small:
        return QStringLiteral("SMALLINT");
    case FieldType::Integer:
        return QStringLiteral("BIGINT");
    case FieldType::Float:
        return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Logical:
        // SQLite keeps its logicals as 1 and 0: the same values here, so
        // that rows, comparisons and copies mean the same on both.
        return QStringLiteral("SMALLINT");
    case FieldType::DateTime:
    case FieldType::Time:
        // The stored text form, which sorts in time order on both engines.
        return QStringLiteral("TEXT");
    case FieldType::Text:
        // Unbounded as SQLite's: a longer value is stored, never refused.
        return QStringLiteral("VARCHAR");
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    }
    return QStringLiteral("TEXT");
}

struct Names
{
    QHash<QString, QString> canonical;
    QHash<QString, const FieldDef *> fields;
};

const Names &names()
{
    static const Names n = [] {
        Names out;
        auto add = [&out](const TableDef &def) {
            out.canonical.insert(def.name.toLower(), def.name);
            for (const FieldDef &f : def.fields) {
                out.canonical.insert(f.name.toLower(), f.name);
                out.fields.insert(f.name.toLower(), &f);
            }
        };
        for (const TableDef &def : tableDefs())
            add(def);
        for (const SchemaStep &step : schemaSteps()) {
            for (const TableDef &def : step.tables)
                add(def);
        }
        return out;
    }();
    return n;
}

} // namespace

ServerText serverText(const QString &given)
{
    // "SELECT * FROM Table" lists the table's own fields, as in SQLite,
    // not the server's row number beside them.
    static const QRegularExpression star(
        QStringLiteral("^(\\s*SELECT\\s+)\\*(\\s+FROM\\s+\"?(\\w+)\"?)(?=\\s|$)"),
        QRegularExpression::CaseInsensitiveOption);
    QString sql = given;
    if (const auto m = star.match(given); m.hasMatch()) {
        if (const TableDef *def = tableDef(m.captured(3))) {
            QStringList cols;
            for (const FieldDef &f : def->fields)
                cols << QStringLiteral("\"%1\"").arg(f.name);
            sql = m.captured(1) + cols.join(QStringLiteral(", ")) + given.mid(m.capturedStart(2));
        }
    }
    ServerText out;
    QString &t = out.sql;
    t.reserve(sql.size() + 24);
    const qsizetype n = sql.size();
    bool firstWord = true, isInsert = false, hasReturning = false;
    int wordsSeen = 0;
    QString insertInto;
    // The server takes "$" inside a name and digits after a place as part of
    // it ("FR$1O" is one name, "$1413" another place): what the server reads
    // as one token is kept apart with a blank where SQLite reads two.
    qsizetype placeEnd = -1;
    qsizetype lineComment = -1; // where the last "--" starts in t
    const auto separate = [&t, &placeEnd] {
        if (t.isEmpty())
            return;
        const QChar last = t.back();
        if (t.size() == placeEnd || isWordChar(last) || last == QLatin1Char('$'))
            t += QLatin1Char(' ');
    };
    const auto addPlace = [&](qsizetype place) {
        separate();
        t += QLatin1Char('$') + QString::number(place);
        placeEnd = t.size();
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) { // a literal, kept as written ('' inside)
            separate();               // E'..' and U&'..' are the server's own literals
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && sql[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            t += QStringView(sql).mid(i, std::min(j + 1, n) - i);
            i = j + 1;
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            if (isInsert && ++wordsSeen == 3)
                insertInto = sql.mid(i + 1, stop - i - 2);
            t += QStringView(sql).mid(i, stop - i).toString().toLower();
            i = stop;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            lineComment = t.size();
            t += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            // SQLite's comment ends at the first "*/"; the server's nest, so
            // an opening inside is broken up.
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            t += QStringLiteral("/*") +
                 sql.mid(i + 2, stop - i - 2).replace(QStringLiteral("/*"), QStringLiteral("/ *"));
            i = stop;
        } else if (c == QLatin1Char('?')) {
            // "?NNN" is SQLite's numbered place; a bare "?" follows the
            // highest so far.
            qsizetype j = i + 1;
            while (j < n && j - i <= 5 && sql[j] >= QLatin1Char('0') && sql[j] <= QLatin1Char('9'))
                ++j;
            qsizetype place = out.places.size() + 1;
            if (j > i + 1) {
                const int number = QStringView(sql).mid(i + 1, j - i - 1).toInt();
                if (number >= 1 && number <= kMaxNumberedPlace)
                    place = number;
                else
                    j = i + 1; // not a place SQLite would take: left to fail as written
            }
            while (out.places.size() < place)
                out.places << QString();
            addPlace(place);
            i = j;
        } else if (c == QLatin1Char(':') && i + 1 < n &&
                   (sql[i + 1].isLetter() || sql[i + 1] == QLatin1Char('_')) &&
                   (i == 0 || sql[i - 1] != QLatin1Char(':'))) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QString name = sql.mid(i, j - i);
            qsizetype place = out.places.indexOf(name);
            if (place < 0) {
                out.places << name;
                place = out.places.size() - 1;
            }
            addPlace(place + 1);
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(sql[j]))
                ++j;
            const QStringView word = QStringView(sql).mid(i, j - i);
            if (t.size() == placeEnd)
                t += QLatin1Char(' ');
            if (firstWord) {
                isInsert = word.compare(u"INSERT", Qt::CaseInsensitive) == 0;
                firstWord = false;
            }
            if (isInsert && ++wordsSeen == 3)
                insertInto = word.toString(); // INSERT INTO Table
            if (word.compare(u"IS", Qt::CaseInsensitive) == 0) {
                // SQLite's IS compares any two values, nulls alike; the
                // server's takes only NULL, TRUE and FALSE after it.
                qsizetype k = j;
                const auto skipSpace = [&] {
                    while (k < n && sql[k].isSpace())
                        ++k;
                };
                const auto nextWord = [&] {
                    skipSpace();
                    qsizetype e = k;
                    while (e < n && isWordChar(sql[e]))
                        ++e;
                    return QStringView(sql).mid(k, e - k);
                };
                QStringView after = nextWord();
                bool negated = false;
                if (after.compare(u"NOT", Qt::CaseInsensitive) == 0) {
                    negated = true;
                    k += after.size();
                    after = nextWord();
                }
                if (after.compare(u"NULL", Qt::CaseInsensitive) != 0 &&
                    after.compare(u"DISTINCT", Qt::CaseInsensitive) != 0) {
                    t += negated ? QStringLiteral("IS DISTINCT FROM ")
                                 : QStringLiteral("IS NOT DISTINCT FROM ");
                    i = k;
                    continue;
                }
                t += word;
            } else if (word.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
                       word.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
                t += word.size() == 4 ? QLatin1Char('1') : QLatin1Char('0');
                placeEnd = t.size(); // "TRUE.5" must not read as 1.5
            } else if (word.compare(u"LIKE", Qt::CaseInsensitive) == 0)
                t += QStringLiteral("ILIKE");
            else {
                if (word.compare(u"RETURNING", Qt::CaseInsensitive) == 0)
                    hasReturning = true;
                t += word;
            }
            i = j;
        } else if (c.isDigit()) {
            if (t.size() == placeEnd)
                t += QLatin1Char(' ');
            qsizetype j = i + 1;
            while (j < n && (isWordChar(sql[j]) || sql[j] == QLatin1Char('.')))
                ++j;
            t += QStringView(sql).mid(i, j - i);
            i = j;
        } else {
            if ((c == QLatin1Char('$') || c == QLatin1Char('.')) && t.size() == placeEnd)
                t += QLatin1Char(' ');
            t += c;
            ++i;
        }
    }
    // Only our tables have a row number to return.
    if (isInsert && !hasReturning && tableDef(insertInto)) {
        while (!t.isEmpty() && (t.back().isSpace() || t.back() == QLatin1Char(';')))
            t.chop(1);
        // Not into a comment that runs to the end of the text.
        const bool inComment = lineComment >= 0 && t.indexOf(QLatin1Char('\n'), lineComment) < 0;
        t += inComment ? QStringLiteral("\nRETURNING rowid") : QStringLiteral(" RETURNING rowid");
    }
    return out;
}

QStringList createStatements(const TableDef &def, Engine::Kind kind)
{
    if (kind == Engine::Kind::SQLite)
        return store::createStatements(def);
    // Every table has a row number, as SQLite's tables do: the cursors find
    // their rows by it.
    QStringList columns{
        QStringLiteral("rowid BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY")};
    for (const FieldDef &f : def.fields) {
        QString column = QStringLiteral("\"%1\" %2").arg(f.name, serverType(f));
        if (f.name == def.primaryKey)
            column += QStringLiteral(" UNIQUE NOT NULL");
        columns << column;
    }
    QStringList sql{QStringLiteral("CREATE TABLE \"%1\" (\n  %2\n)")
                        .arg(def.name, columns.join(QStringLiteral(",\n  ")))};
    for (const IndexDef &ix : def.indexes) {
        QStringList quoted;
        for (const QString &f : ix.fields)
            quoted << (ix.expressions ? QStringLiteral("(%1)").arg(f)
                                      : QStringLiteral("\"%1\"").arg(f));
        sql << QStringLiteral("CREATE %1INDEX \"%2\" ON \"%3\" (%4)%5")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, def.name,
                        quoted.join(QStringLiteral(", ")),
                        ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
    }
    for (QString &s : sql)
        s = serverText(s).sql;
    return sql;
}

QStringList serverFunctions()
{
    // SQLite's julianday() of the stored text: days and their fraction since
    // noon of 24 November 4714 BC. The stored text is always ISO, which the
    // server reads alike whatever its date style, so the value depends on
    // the text alone and may serve an index.
    return {QStringLiteral(
        "CREATE OR REPLACE FUNCTION julianday(t text) RETURNS double precision "
        "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE AS "
        "$$ SELECT (extract(julian FROM NULLIF(t, '')::timestamp) - 0.5)::double precision $$")};
}

const QList<NoticeTable> &noticeTables()
{
    // A key field with spaces in it is last, so the payload splits safely.
    static const QList<NoticeTable> tables{
        {QStringLiteral("pending"), {QStringLiteral("id"), QStringLiteral("priority")}},
        {QStringLiteral("history"), {QStringLiteral("id")}},
        {QStringLiteral("outbox"), {QStringLiteral("id")}},
        {QStringLiteral("accounts"), {QStringLiteral("accountno")}},
        {QStringLiteral("operators"), {QStringLiteral("username")}},
    };
    return tables;
}

QStringList serverNotices()
{
    QStringList statements;
    for (const NoticeTable &t : noticeTables()) {
        QString payload = QStringLiteral("left(TG_OP, 1) || ' ' || r.rowid");
        for (const QString &f : t.fields)
            payload += QStringLiteral(" || ' ' || coalesce(r.%1::text, '')").arg(f);
        statements << QStringLiteral(
                          "CREATE OR REPLACE FUNCTION quorvel_notice_%1() RETURNS trigger "
                          "LANGUAGE plpgsql AS $$ DECLARE r record; BEGIN "
                          "IF TG_OP = 'DELETE' THEN r := OLD; ELSE r := NEW; END IF; "
                          "PERFORM pg_notify('quorvel_%1', %2); RETURN NULL; END $$")
                          .arg(t.table, payload)
                   << QStringLiteral("CREATE OR REPLACE TRIGGER quorvel_notice AFTER INSERT OR "
                                     "UPDATE OR DELETE ON %1 FOR EACH ROW EXECUTE FUNCTION "
                                     "quorvel_notice_%1()")
                          .arg(t.table);
    }
    return statements;
}

QString canonicalName(const QString &column)
{
    return names().canonical.value(column, column);
}

const FieldDef *fieldNamed(const QString &column)
{
    return names().fields.value(column.toLower(), nullptr);
}

} // namespace store::dialect
