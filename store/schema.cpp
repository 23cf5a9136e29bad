/*
 * Describes the stored layout: the eleven tables of the first version, the steps that add tables
 * in later versions, and the SQL that creates each table and its indexes. It also converts
 * date-times and times of day to and from their stored text. tableDefs and schemaSteps build their
 * lists once, on the first call, and later lookups return references or pointers into those lists.
 * tablesOf joins the base tables with the steps up to a version. createStatements turns one
 * definition into a CREATE TABLE followed by its CREATE INDEX statements.
 */
#include "store/schema.h"

#include <QDateTime>
#include <QVariant>

namespace store {

namespace {

using F = FieldType;

// Builds a Text field whose size is its character count. Names and labels are read as Latin-1, and
// label and display default to empty.
FieldDef text(const char *name, int size, const char *label = "", const char *display = "")
{
    return {QString::fromLatin1(name), F::Text, size, QString::fromLatin1(label),
            QString::fromLatin1(display)};
}

// Builds a field of a type that takes no size, leaving size 0. Text fields go through text() so
// that their size reaches VARCHAR.
FieldDef field(const char *name, FieldType type, const char *label = "", const char *display = "")
{
    return {QString::fromLatin1(name), type, 0, QString::fromLatin1(label),
            QString::fromLatin1(display)};
}

// A Memo's size is kept in the definition only: sqlType writes plain TEXT for it, so the table
// itself sets no limit.
FieldDef memo(const char *name, int size)
{
    return {QString::fromLatin1(name), F::Memo, size};
}

// createStatements writes columns in field order, so moving a line here reorders the table's
// columns. Key holders 1 to 4 get name, phone and mobile first and pagers later, while holders 5
// and 6 get all four together. All six get email fields near the end, making 87 fields in all.
QList<FieldDef> accountFields()
{
    QList<FieldDef> f{text("AccountNo", 4),  text("Name", 50),     text("Address1", 50),
                      text("Address2", 50),  text("Address3", 50), text("Address4", 50),
                      text("Postcode", 8),   text("TelNo", 15),    text("FaxNo", 15),
                      text("Email", 50),     field("PanelType", F::Small)};
    for (int k = 1; k <= 4; ++k) {
        const QByteArray p = "KH" + QByteArray::number(k);
        f << text(p + "Name", 30) << text(p + "TelNo", 15) << text(p + "Mobile", 15);
    }
    f << memo("Notes", 150) << field("EngOnSite", F::Logical) << field("OCStatus", F::Integer)
      << field("LastSignal", F::DateTime) << field("NoSigTime", F::Float);
    for (int k = 1; k <= 4; ++k)
        f << text("KH" + QByteArray::number(k) + "Pager", 15);
    for (int k = 5; k <= 6; ++k) {
        const QByteArray p = "KH" + QByteArray::number(k);
        f << text(p + "Name", 30) << text(p + "TelNo", 15) << text(p + "Mobile", 15)
          << text(p + "Pager", 15);
    }
    f << text("PoliceNo", 20) << text("Password", 16) << text("SpecialOpts", 40);
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (const char *d : days) {
        // Each day name is copied into a fresh QByteArray before append, giving names such as
        // MonOpenTime. This makes 14 time fields, Mon to Sun.
        f << field(QByteArray(d).append("OpenTime"), F::Time, "", "hh:nn")
          << field(QByteArray(d).append("CloseTime"), F::Time, "", "hh:nn");
    }
    for (const char *d : days) {
        f << field(QByteArray(d).append("OpenExcept"), F::Logical)
          << field(QByteArray(d).append("CloseExcept"), F::Logical);
    }
    f << memo("SpecialNotes", 240);
    for (int k = 1; k <= 6; ++k) {
        const QByteArray p = "KH" + QByteArray::number(k);
        f << text(p + "Email", 40) << field(p + "UseEmail", F::Logical);
    }
    f << field("NoSigActioned", F::Logical) << field("OpenEX", F::Logical)
      << field("CloseEX", F::Logical);
    return f;
}

// The supervision checks run over every account from the UI thread, so each
// finds its few accounts through an index. Their conditions repeat the
// checks' own terms word for word, which lets the engine use them.
QList<IndexDef> supervisionIndexes()
{
    // Due time of the next no-communication event, for watched accounts.
    QList<IndexDef> ix{{QStringLiteral("AccountsNoSignalDue"),
                        {QStringLiteral("julianday(\"LastSignal\") + (\"NoSigTime\" / 24.0)")},
                        false,
                        QStringLiteral("\"NoSigTime\" > 0 AND \"NoSigActioned\" = False"),
                        true}};
    // Closing time of the day, for accounts with that day's closing exception on.
    static const char *const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    // One partial index per day, seven in all, such as AccountsMonClose on MonCloseTime for rows
    // whose MonCloseExcept is True. Unlike the no-signal index, these leave expressions off, so
    // createStatements quotes the column name.
    for (const char *d : days) {
        const QString day = QString::fromLatin1(d);
        ix << IndexDef{QStringLiteral("Accounts%1Close").arg(day),
                       {day + QStringLiteral("CloseTime")},
                       false,
                       QStringLiteral("\"%1CloseExcept\" = True").arg(day)};
    }
    return ix;
}

QList<TableDef> buildDefs()
{
    // One display format is shared by the Pending and History date-time fields.
    const char *stamp = "dd-mmm-yy - hh:mm.ss";
    QList<TableDef> defs;
    // Only Accounts and Operators name a primary key; every other base table leaves it empty and
    // is reached through its secondary indexes.
    defs << TableDef{QStringLiteral("Accounts"), QStringLiteral("Accounts.db"), accountFields(),
                     QStringLiteral("AccountNo"), supervisionIndexes()};
    defs << TableDef{QStringLiteral("Zones"),
                     QStringLiteral("Zones.db"),
                     {text("AccountNo", 4), field("ZoneID", F::Small, "Zone No", "000"),
                      text("ZoneText", 50, "Zone Description")},
                     {},
                     {{QStringLiteral("ZonesAccountNo"), {QStringLiteral("AccountNo")}}}};
    defs << TableDef{QStringLiteral("Users"),
                     QStringLiteral("Users.db"),
                     {text("AccountNo", 4), field("UserID", F::Small, "User No"),
                      text("UserText", 50, "User Name")},
                     {},
                     {{QStringLiteral("UsersAccountNo"), {QStringLiteral("AccountNo")}}}};
    defs << TableDef{QStringLiteral("Areas"),
                     QStringLiteral("Areas.db"),
                     {text("AccountNo", 4), field("AreaID", F::Small, "Area"),
                      text("AreaText", 50, "Area Description")},
                     {},
                     {{QStringLiteral("AreasAccountNo"), {QStringLiteral("AccountNo")}}}};
    // The two-field index finds an account's rule for one event code, or all of its rules in
    // event-code order.
    defs << TableDef{QStringLiteral("Actions"),
                     QStringLiteral("Actions.db"),
                     {text("AccountNo", 4), field("ActionID", F::Integer),
                      field("EventCode", F::Small), text("Description", 30),
                      field("IDType", F::Small), field("AlmPriority", F::Small),
                      field("AlmAction", F::Small), field("ResAction", F::Small),
                      field("AlmEmail", F::Small), field("ResEmail", F::Small)},
                     {},
                     {{QStringLiteral("ActionsAccountNo"),
                       {QStringLiteral("AccountNo"), QStringLiteral("EventCode")}}}};
    // Rows read through this index come in priority order, earliest first within a priority.
    defs << TableDef{QStringLiteral("Pending"),
                     QStringLiteral("Pending.db"),
                     {field("ID", F::Integer), field("DateTime", F::DateTime, "", stamp),
                      field("Priority", F::Small), text("AccNo", 4), field("EventType", F::Small),
                      field("EventCode", F::Small), text("EventGroup", 50),
                      field("Action", F::Small), text("EventText", 30),
                      field("EventID", F::Small, "", "000"), text("IDText", 50),
                      text("EventDesc", 100)},
                     {},
                     {{QStringLiteral("PriorityDateTime"),
                       {QStringLiteral("Priority"), QStringLiteral("DateTime")}}}};
    // CommsUnprocessed covers only rows whose Processed is still null, so rows waiting for the
    // event processor are found without passing over those already handled.
    defs << TableDef{QStringLiteral("Comms"),
                     QStringLiteral("Comms.db"),
                     {field("ID", F::Integer), field("DateTime", F::DateTime),
                      field("RxNo", F::Small), field("LineNo", F::Small),
                      field("Protocol", F::Small), text("Data", 30),
                      // Set once the event processor has handled the row, in
                      // the same commit as the row's effects: 1 done, 2 failed.
                      field("Processed", F::Small)},
                     {},
                     {{QStringLiteral("CommsID"), {QStringLiteral("ID")}},
                      {QStringLiteral("CommsUnprocessed"), {QStringLiteral("ID")}, false,
                       QStringLiteral("\"Processed\" IS NULL")}}};
    defs << TableDef{QStringLiteral("History"),
                     QStringLiteral("History.DB"),
                     {field("ID", F::Integer), field("DateTime", F::DateTime, "", stamp),
                      text("AccNo", 4), field("EventCode", F::Small), field("EventType", F::Small),
                      text("EventDesc", 100), field("OpAction", F::Small), text("Operator", 30),
                      memo("Comments", 50), field("EventGroup", F::Small),
                      field("TimeActioned", F::DateTime, "", stamp)},
                     {},
                     {{QStringLiteral("HistoryAccNo"),
                       {QStringLiteral("AccNo"), QStringLiteral("DateTime")}}}};
    // Operators is keyed by UserName, so two operators cannot share a name.
    defs << TableDef{QStringLiteral("Operators"),
                     QStringLiteral("Operators.db"),
                     {text("UserName", 30), text("Password", 16), field("Master", F::Logical),
                      field("EditRecords", F::Logical), field("PrintReports", F::Logical),
                      field("AddRecords", F::Logical), field("DeleteRecords", F::Logical),
                      field("SetupComms", F::Logical)},
                     QStringLiteral("UserName")};
    defs << TableDef{QStringLiteral("Outbox"),
                     QStringLiteral("Outbox.db"),
                     {field("ID", F::Integer), field("MsgDateTime", F::DateTime),
                      text("Recipients", 200), text("Subject", 100), text("SiteDetails", 200),
                      text("Message", 200), field("Status", F::Small)},
                     {},
                     {{QStringLiteral("OutboxID"), {QStringLiteral("ID")}}}};
    // IDs holds one integer counter column per numbered table and has no key or index.
    defs << TableDef{QStringLiteral("IDs"),
                     QStringLiteral("IDs.DB"),
                     {field("ActionsID", F::Integer), field("CommsID", F::Integer),
                      field("HistoryID", F::Integer), field("PendingID", F::Integer),
                      field("OutboxID", F::Integer)},
                     {}};
    return defs;
}

// Step 2: the IP alarm transmitters a station expects. A transmitter is
// known by its line prefix and account; it reports for one of our accounts.
// Its key is hex text (32, 48 or 64 digits) or empty for none.
QList<SchemaStep> buildSteps()
{
    // Each step carries the version it reaches, 2, 3 and 4 here, oldest first, which sets the
    // order tablesOf appends them in. Transmitters, CommsText, PlainTransmitters and
    // ConsoleCounters each have a unique index. A second row with the same line prefix and
    // account, ID, TxID or Name is therefore refused. Dc09Seen's two indexes are not unique.
    return {SchemaStep{
        2,
        {TableDef{QStringLiteral("Transmitters"),
                  QStringLiteral("Transmitters.db"),
                  {field("TxID", F::Integer), text("LinePrefix", 6), text("TxAccount", 16),
                   text("AccountNo", 4), text("AESKey", 64), field("EncRequired", F::Logical),
                   field("SuperviseMins", F::Integer)},
                  {},
                  {{QStringLiteral("TransmittersLineAccount"),
                    {QStringLiteral("LinePrefix"), QStringLiteral("TxAccount")},
                    true},
                   {QStringLiteral("TransmittersAccountNo"), {QStringLiteral("AccountNo")}}}}}},
            // Step 3: what DC-09 reception keeps beyond a row of Comms.
            SchemaStep{
                3,
                {// The whole of a received message whose data is longer than
                 // Comms.Data holds (zone names, free text, further fields).
                 TableDef{QStringLiteral("CommsText"),
                          QStringLiteral("CommsText.db"),
                          {field("ID", F::Integer), memo("Text", 8192)},
                          {},
                          {{QStringLiteral("CommsTextID"), {QStringLiteral("ID")}, true}}},
                 // Messages of IP transmitters stored lately, by a digest of
                 // sender and content: a repeat or a replay is known across
                 // links and restarts. SeenAt is UTC.
                 TableDef{QStringLiteral("Dc09Seen"),
                          QStringLiteral("Dc09Seen.db"),
                          {text("Digest", 64), field("SeenAt", F::DateTime)},
                          {},
                          {{QStringLiteral("Dc09SeenDigest"), {QStringLiteral("Digest")}},
                           {QStringLiteral("Dc09SeenAt"), {QStringLiteral("SeenAt")}}}},
                 // Transmitters with a key that may also send plain messages:
                 // only those the station names here, none by default.
                 TableDef{QStringLiteral("PlainTransmitters"),
                          QStringLiteral("PlainTransmitters.db"),
                          {field("TxID", F::Integer)},
                          {},
                          {{QStringLiteral("PlainTransmittersTxID"), {QStringLiteral("TxID")},
                            true}}}}},
            // Step 4: what the consoles sharing a store tell each other, as
            // counts that only grow ("Silenced": alarms silenced at one
            // console for all). A row is made when first counted.
            SchemaStep{4,
                       {TableDef{QStringLiteral("ConsoleCounters"),
                                 QStringLiteral("ConsoleCounters.db"),
                                 {text("Name", 20), field("Value", F::Integer)},
                                 {},
                                 {{QStringLiteral("ConsoleCountersName"),
                                   {QStringLiteral("Name")},
                                   true}}}}}};
}

QString sqlType(const FieldDef &f)
{
    // Text is the only type whose size reaches the SQL, as VARCHAR(size), and SQLite does not
    // enforce that length.
    switch (f.type) {
    case F::Small:
        return QStringLiteral("SMALLINT");
    case F::Integer:
        return QStringLiteral("INTEGER");
    case F::Float:
        return QStringLiteral("DOUBLE");
    case F::Logical:
        return QStringLiteral("BOOLEAN");
    case F::DateTime:
        return QStringLiteral("DATETIME");
    case F::Time:
        return QStringLiteral("TIME");
    case F::Text:
        return QStringLiteral("VARCHAR(%1)").arg(f.size);
    case F::Memo:
        // Text affinity: a note that reads "007" or "1.50" is kept as typed.
        return QStringLiteral("TEXT");
    }
    // Only an enum value outside the listed ones reaches here, and it gives an empty type.
    return {};
}

// Fixed-width fields, from year down to second, make stored text sort in time order.
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kTimeFormat = QStringLiteral("HH:mm:ss");

} // namespace

int TableDef::fieldIndex(const QString &field) const
{
    // Names compare without regard to case, and the first match wins.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const IndexDef *TableDef::index(const QString &indexName) const
{
    for (const IndexDef &ix : indexes) {
        if (ix.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &ix;
    }
    return nullptr;
}

const QList<TableDef> &tableDefs()
{
    // The list is built on the first call, only once even when threads race, and kept for the
    // program's life. The pointers tableDef hands out point into it.
    static const QList<TableDef> defs = buildDefs();
    return defs;
}

const QList<SchemaStep> &schemaSteps()
{
    static const QList<SchemaStep> steps = buildSteps();
    return steps;
}

QList<TableDef> tablesOf(int version)
{
    // Starts from a copy of the base tables and appends each step's tables whose version is at
    // most the one asked. Version 1 gives the 11 base tables, version 3 gives 15 and version 4
    // gives 16.
    QList<TableDef> tables = tableDefs();
    for (const SchemaStep &step : schemaSteps()) {
        if (step.version <= version)
            tables += step.tables;
    }
    return tables;
}

const TableDef *tableDef(const QString &nameOrFile)
{
    // Either the table name or the file name matches, ignoring case, so comms and COMMS.DB both
    // find Comms. Base tables are searched before the steps.
    const auto matches = [&](const TableDef &def) {
        return def.name.compare(nameOrFile, Qt::CaseInsensitive) == 0 ||
               def.fileName.compare(nameOrFile, Qt::CaseInsensitive) == 0;
    };
    for (const TableDef &def : tableDefs()) {
        if (matches(def))
            return &def;
    }
    for (const SchemaStep &step : schemaSteps()) {
        for (const TableDef &def : step.tables) {
            if (matches(def))
                return &def;
        }
    }
    return nullptr;
}

QStringList createStatements(const TableDef &def)
{
    QStringList columns;
    for (const FieldDef &f : def.fields) {
        // Every column name is quoted. A field whose name equals primaryKey exactly, case
        // included, becomes PRIMARY KEY NOT NULL.
        QString column = QStringLiteral("\"%1\" %2").arg(f.name, sqlType(f));
        if (f.name == def.primaryKey)
            column += QStringLiteral(" PRIMARY KEY NOT NULL");
        columns << column;
    }
    // For Operators this gives CREATE TABLE "Operators" with "UserName" VARCHAR(30) PRIMARY KEY
    // NOT NULL as its first column.
    QStringList sql{QStringLiteral("CREATE TABLE \"%1\" (\n  %2\n)")
                        .arg(def.name, columns.join(QStringLiteral(",\n  ")))};
    for (const IndexDef &ix : def.indexes) {
        QStringList quoted;
        for (const QString &f : ix.fields)
            quoted << (ix.expressions ? f : QStringLiteral("\"%1\"").arg(f));
        // For CommsUnprocessed this gives CREATE INDEX "CommsUnprocessed" ON "Comms" ("ID") WHERE
        // "Processed" IS NULL. The CREATE TABLE stays first in the list, so it runs before the
        // indexes.
        sql << QStringLiteral("CREATE %1INDEX \"%2\" ON \"%3\" (%4)%5")
                   .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString(), ix.name, def.name,
                        quoted.join(QStringLiteral(", ")),
                        ix.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + ix.where);
    }
    return sql;
}

namespace {
// Writes the last two decimal digits of value, zero-padded: 7 gives 07 and 123 gives 23, so
// callers pass values below 100.
void appendTwo(QString &out, int value)
{
    out += QLatin1Char(char('0' + value / 10 % 10));
    out += QLatin1Char(char('0' + value % 10));
}
} // namespace

QString dateTimeToStored(const QDateTime &value)
{
    if (!value.isValid())
        return {};
    // Written from the value's own date and time: no look-up of the local
    // time zone per value on the event path.
    const QDate d = value.date();
    const QTime t = value.time();
    // Only four-digit years can be written as two pairs; other years fall back to
    // QDateTime::toString with the same format.
    if (d.year() < 1000 || d.year() > 9999)
        return value.toString(kDateTimeFormat);
    QString out;
    out.reserve(19);
    // The year is split as year / 100 and year % 100 so that each half fits appendTwo.
    // Milliseconds are dropped, and a time of 7:08:09 is written as 07:08:09.
    appendTwo(out, d.year() / 100);
    appendTwo(out, d.year() % 100);
    out += QLatin1Char('-');
    appendTwo(out, d.month());
    out += QLatin1Char('-');
    appendTwo(out, d.day());
    out += QLatin1Char(' ');
    appendTwo(out, t.hour());
    out += QLatin1Char(':');
    appendTwo(out, t.minute());
    out += QLatin1Char(':');
    appendTwo(out, t.second());
    return out;
}

QString timeToStored(const QTime &value)
{
    // Seconds are kept and milliseconds dropped; an invalid time gives a null string.
    return value.isValid() ? value.toString(kTimeFormat) : QString();
}

QDateTime dateTimeFromStored(const QVariant &stored)
{
    // A null value gives an invalid QDateTime, and a QDateTime value is taken as it is. Text is
    // read in the stored format first, then as ISO 8601, such as a date and time joined by a T.
    // Text that neither reads stays invalid.
    if (stored.isNull())
        return {};
    if (stored.typeId() == QMetaType::QDateTime)
        return stored.toDateTime();
    const QString s = stored.toString();
    QDateTime t = QDateTime::fromString(s, kDateTimeFormat);
    if (!t.isValid())
        t = QDateTime::fromString(s, Qt::ISODate);
    return t;
}

QTime timeFromStored(const QVariant &stored)
{
    // Unlike dateTimeFromStored, a null value gives midnight. Text is tried as HH:mm:ss, then
    // HH:mm, then as a whole stored date-time whose time part is kept, so 07:30 reads as 07:30:00.
    // Text that none of these read also gives midnight.
    if (stored.isNull())
        return QTime(0, 0);
    if (stored.typeId() == QMetaType::QTime)
        return stored.toTime();
    const QString s = stored.toString();
    QTime t = QTime::fromString(s, kTimeFormat);
    if (!t.isValid())
        t = QTime::fromString(s, QStringLiteral("HH:mm"));
    if (!t.isValid()) {
        const QDateTime dt = dateTimeFromStored(stored);
        t = dt.isValid() ? dt.time() : QTime(0, 0);
    }
    return t;
}

} // namespace store
