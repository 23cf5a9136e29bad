/*
 * Carries out the event path's reads and writes as fixed SQL run through the shared Database,
 * turning typed rows into bound values and back. New Comms, Pending, History and Outbox rows take
 * their ID from a named counter through takeIds, cut their text to the columns' sizes and report a
 * RowChange queued with afterCommit, so the listener hears of it only once the caller's unit of
 * work commits. Reads give std::nullopt or empty text when no row matches. Comms data longer than
 * Comms.Data keeps its start there and its whole text in CommsText, which reads prefer.
 */
#include "store/eventstore.h"

#include "store/database.h"
#include "store/errors.h"
#include "store/recordrules.h"
#include "store/schema.h"

namespace store {

namespace {

// Characters Comms.Data keeps; longer data is also stored whole in CommsText.
constexpr int kCommsDataSize = 30;

// Text cut to its field's size, as the cursors store it.
QString cut(const QString &value, int size)
{
    // A 45-character value with size 30 keeps its first 30; shorter text passes unchanged.
    return value.size() > size ? value.left(size) : value;
}

QVariant storedOrNull(const QDateTime &at)
{
    // An invalid time, such as a default QDateTime, binds null instead of stored text.
    return at.isValid() ? QVariant(dateTimeToStored(at)) : QVariant();
}

bool truthy(const QVariant &v)
{
    if (v.isNull())
        return false;
    // Strings count only as "true", "yes" (any case, trimmed) or "1": " Yes " is true, while "2"
    // is false though the number 2 would be true.
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
               t.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1");
    }
    return v.toInt() != 0;
}

} // namespace

int EventStore::nextId(const char *counter)
{
    return takeIds(m_db, QLatin1String(counter));
}

namespace {

RowChange inserted(RowChange::Table table, const StoredRow &stored, int priority = 0)
{
    RowChange c;
    c.table = table;
    c.rowid = stored.rowid;
    c.id = stored.id;
    c.priority = priority;
    return c;
}

} // namespace

void EventStore::changed(const RowChange &change)
{
    // The listener is copied into the callback, so a later setChangeListener does not change
    // notices already queued; with no listener nothing is queued.
    if (m_listener)
        m_db.afterCommit([listener = m_listener, change] { listener(change); });
}

int EventStore::newCommsId()
{
    return nextId("CommsID");
}

StoredRow EventStore::insertComms(const CommsRow &row, std::optional<int> processed)
{
    static const QString sql =
        QStringLiteral("INSERT INTO Comms (ID, DateTime, RxNo, LineNo, Protocol, Data, Processed) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    static const QString textSql =
        QStringLiteral("INSERT INTO CommsText (ID, Text) VALUES (?, ?)");
    StoredRow stored;
    // A caller that took the number first with newCommsId keeps it; any id of 0 or less takes a
    // new one.
    stored.id = row.id > 0 ? row.id : newCommsId();
    Statement q = m_db.run(sql, {stored.id, storedOrNull(row.at), row.rxNo, row.lineNo,
                                 row.protocol, cut(row.data, kCommsDataSize),
                                 processed ? QVariant(*processed) : QVariant()});
    stored.rowid = q.lastInsertId();
    // The INSERT's statement is let go of, after its row number is read, before the CommsText
    // insert runs.
    q = Statement();
    // For 45 characters of data, Comms.Data gets the first 30 and CommsText all 45; 30 or fewer
    // write no CommsText row.
    if (row.data.size() > kCommsDataSize)
        m_db.run(textSql, {stored.id, row.data});
    changed(inserted(RowChange::Table::Comms, stored));
    return stored;
}

QString EventStore::commsText(int id)
{
    static const QString sql = QStringLiteral(
        "SELECT c.Data, t.Text FROM Comms c LEFT JOIN CommsText t ON t.ID = c.ID WHERE c.ID = ?");
    Statement q = m_db.run(sql, {id});
    if (!q.next())
        return {};
    // The LEFT JOIN leaves Text null when the data fitted Comms.Data, and then Data is the whole
    // of it.
    return q.value(1).isNull() ? q.value(0).toString() : q.value(1).toString();
}

bool EventStore::seenSince(const QString &digest, const QDateTime &sinceUtc)
{
    static const QString sql =
        QStringLiteral("SELECT 1 FROM Dc09Seen WHERE Digest = ? AND SeenAt >= ? LIMIT 1");
    // Both times are turned to UTC before storing, so stored and compared values are in one zone;
    // the bound is inclusive.
    Statement q = m_db.run(sql, {digest, storedOrNull(sinceUtc.toUTC())});
    return q.next();
}

void EventStore::noteSeen(const QString &digest, const QDateTime &atUtc)
{
    static const QString sql = QStringLiteral("INSERT INTO Dc09Seen (Digest, SeenAt) VALUES (?, ?)");
    m_db.run(sql, {digest, storedOrNull(atUtc.toUTC())});
}

void EventStore::forgetSeenBefore(const QDateTime &utc)
{
    static const QString sql = QStringLiteral("DELETE FROM Dc09Seen WHERE SeenAt < ?");
    // Strictly earlier only: a row seen exactly at utc stays, matching seenSince's inclusive
    // bound.
    m_db.run(sql, {storedOrNull(utc.toUTC())});
}

std::optional<CommsRow> EventStore::comms(int id)
{
    static const QString sql = QStringLiteral(
        "SELECT c.ID, c.DateTime, c.RxNo, c.LineNo, c.Protocol, c.Data, t.Text FROM Comms c "
        "LEFT JOIN CommsText t ON t.ID = c.ID WHERE c.ID = ?");
    Statement q = m_db.run(sql, {id});
    if (!q.next())
        return std::nullopt;
    CommsRow row;
    row.id = q.value(0).toInt();
    row.at = dateTimeFromStored(q.value(1));
    row.rxNo = q.value(2).toInt();
    row.lineNo = q.value(3).toInt();
    row.protocol = q.value(4).toInt();
    // As in commsText, the whole text from CommsText wins over the cut Data.
    row.data = q.value(6).isNull() ? q.value(5).toString() : q.value(6).toString();
    return row;
}

void EventStore::markProcessed(int commsId, int mark)
{
    static const QString sql =
        QStringLiteral("UPDATE Comms SET Processed = ? WHERE ID = ? AND Processed IS NULL");
    // Only a row still unmarked is changed, so the first mark stays and a repeated or later call
    // does nothing.
    m_db.run(sql, {mark, commsId});
}

std::optional<AccountRow> EventStore::account(const QString &accNo)
{
    static const QString sql = QStringLiteral(
        "SELECT AccountNo, Name, Address1, Address2, Address3, Address4, Postcode, TelNo, "
        "LastSignal, KH1Email, KH1UseEmail, KH2Email, KH2UseEmail, KH3Email, KH3UseEmail, "
        "KH4Email, KH4UseEmail, KH5Email, KH5UseEmail, KH6Email, KH6UseEmail "
        "FROM Accounts WHERE AccountNo = ?");
    Statement q = m_db.run(sql, {accNo});
    if (!q.next())
        return std::nullopt;
    AccountRow a;
    a.accountNo = q.value(0).toString();
    a.name = q.value(1).toString();
    for (int i = 0; i < 4; ++i)
        a.address[i] = q.value(2 + i).toString();
    a.postcode = q.value(6).toString();
    a.telNo = q.value(7).toString();
    // Kept as the stored value, unconverted.
    a.lastSignal = q.value(8);
    // Each key holder's two columns sit in pairs from column 9: holder i's email at 9 + 2i and its
    // flag at 10 + 2i, so the sixth (i = 5) reads columns 19 and 20.
    for (int i = 0; i < 6; ++i) {
        a.keyHolderEmail[i] = q.value(9 + 2 * i).toString();
        a.keyHolderUsesEmail[i] = truthy(q.value(10 + 2 * i));
    }
    return a;
}

std::optional<RuleRow> EventStore::rule(const QString &accNo, int code)
{
    // With several rules for one code and no ORDER BY, which row LIMIT 1 returns is up to the
    // engine.
    static const QString sql = QStringLiteral(
        "SELECT Description, AlmPriority, AlmAction, ResAction, IDType, AlmEmail, ResEmail "
        "FROM Actions WHERE AccountNo = ? AND EventCode = ? LIMIT 1");
    Statement q = m_db.run(sql, {accNo, code});
    if (!q.next())
        return std::nullopt;
    RuleRow r;
    r.description = q.value(0).toString();
    // A null column reads as 0 here, not as RuleRow's own defaults (priority 4, actions 1, emails
    // -1).
    r.priority = q.value(1).toInt();
    r.almAction = q.value(2).toInt();
    r.resAction = q.value(3).toInt();
    r.kind = q.value(4).toInt();
    r.almEmail = q.value(5).toInt();
    r.resEmail = q.value(6).toInt();
    return r;
}

QString EventStore::text(const char *sql, const QString &accNo, int id)
{
    Statement q = m_db.run(QString::fromLatin1(sql), {accNo, id});
    // No matching row gives a null QString.
    return q.next() ? q.value(0).toString() : QString();
}

QString EventStore::areaText(const QString &accNo, int area)
{
    return text("SELECT AreaText FROM Areas WHERE AccountNo = ? AND AreaID = ? LIMIT 1", accNo,
                area);
}

QString EventStore::zoneText(const QString &accNo, int zone)
{
    return text("SELECT ZoneText FROM Zones WHERE AccountNo = ? AND ZoneID = ? LIMIT 1", accNo,
                zone);
}

QString EventStore::userText(const QString &accNo, int user)
{
    return text("SELECT UserText FROM Users WHERE AccountNo = ? AND UserID = ? LIMIT 1", accNo,
                user);
}

void EventStore::updateAccount(const QString &accNo, AccountChange change, const QDateTime &at)
{
    static const QString closed = QStringLiteral(
        "UPDATE Accounts SET OCStatus = 1, CloseEX = 0 WHERE AccountNo = ?");
    static const QString opened = QStringLiteral(
        "UPDATE Accounts SET OCStatus = 0, OpenEX = 0 WHERE AccountNo = ?");
    static const QString onSite =
        QStringLiteral("UPDATE Accounts SET EngOnSite = 1 WHERE AccountNo = ?");
    static const QString left =
        QStringLiteral("UPDATE Accounts SET EngOnSite = 0 WHERE AccountNo = ?");
    static const QString actioned =
        QStringLiteral("UPDATE Accounts SET NoSigActioned = 1 WHERE AccountNo = ?");
    static const QString closeEx =
        QStringLiteral("UPDATE Accounts SET CloseEX = 1 WHERE AccountNo = ?");
    static const QString signal = QStringLiteral(
        "UPDATE Accounts SET LastSignal = ?, NoSigActioned = 0 WHERE AccountNo = ?");
    switch (change) {
    case AccountChange::Closed:
        m_db.run(closed, {accNo});
        break;
    case AccountChange::Opened:
        m_db.run(opened, {accNo});
        break;
    case AccountChange::EngineerOnSite:
        m_db.run(onSite, {accNo});
        break;
    case AccountChange::EngineerLeft:
        m_db.run(left, {accNo});
        break;
    case AccountChange::NoSignalActioned:
        m_db.run(actioned, {accNo});
        break;
    case AccountChange::CloseExceptionRaised:
        m_db.run(closeEx, {accNo});
        break;
    case AccountChange::SignalReceived:
        // The time binds null when invalid; NoSigActioned is cleared with it.
        m_db.run(signal, {storedOrNull(at), accNo});
        break;
    }
    // The states the console shows as lights; the last signal is not shown.
    if (change == AccountChange::Closed || change == AccountChange::Opened ||
        change == AccountChange::EngineerOnSite || change == AccountChange::EngineerLeft) {
        // Accounts changes carry no rowid (it stays -1) or id; the account number in key names the
        // row, and op is 'U'.
        RowChange c;
        c.table = RowChange::Table::Accounts;
        c.op = 'U';
        c.key = accNo;
        changed(c);
    }
}

StoredRow EventStore::insertPending(const PendingRow &r)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO Pending (ID, DateTime, Priority, AccNo, EventType, EventCode, EventGroup, "
        "Action, EventText, EventID, IDText, EventDesc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    StoredRow stored;
    // Each text is cut to its column's size, the account number to 4 characters; the ID comes from
    // the PendingID counter before the insert.
    stored.id = nextId("PendingID");
    Statement q = m_db.run(sql, {stored.id, storedOrNull(r.at), r.priority, cut(r.accNo, 4),
                                 r.eventType, r.eventCode, cut(r.eventGroup, 50), r.action,
                                 cut(r.eventText, 30), r.eventId, cut(r.idText, 50),
                                 cut(r.eventDesc, 100)});
    stored.rowid = q.lastInsertId();
    // The priority travels with the change so listeners need not read the new row.
    changed(inserted(RowChange::Table::Pending, stored, r.priority));
    return stored;
}

StoredRow EventStore::insertHistory(const HistoryRow &r)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO History (ID, DateTime, AccNo, EventCode, EventType, EventDesc, OpAction, "
        "Operator, Comments, EventGroup, TimeActioned) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    StoredRow stored;
    stored.id = nextId("HistoryID");
    // Comments and EventGroup are bound uncut, unlike the other text fields.
    Statement q = m_db.run(sql, {stored.id, storedOrNull(r.at), cut(r.accNo, 4), r.eventCode,
                                 r.eventType, cut(r.eventDesc, 100), r.opAction,
                                 cut(r.operatorName, 30), r.comments, r.eventGroup,
                                 storedOrNull(r.timeActioned)});
    stored.rowid = q.lastInsertId();
    changed(inserted(RowChange::Table::History, stored));
    return stored;
}

StoredRow EventStore::insertOutbox(const OutboxRow &r)
{
    static const QString sql = QStringLiteral(
        "INSERT INTO Outbox (ID, MsgDateTime, Recipients, Subject, SiteDetails, Message, Status) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    StoredRow stored;
    stored.id = nextId("OutboxID");
    // Recipients, SiteDetails and Message are cut to 200 characters and Subject to 100; Status
    // goes as given.
    Statement q = m_db.run(sql, {stored.id, storedOrNull(r.at), cut(r.recipients, 200),
                                 cut(r.subject, 100), cut(r.siteDetails, 200),
                                 cut(r.message, 200), r.status});
    stored.rowid = q.lastInsertId();
    changed(inserted(RowChange::Table::Outbox, stored));
    return stored;
}

} // namespace store
