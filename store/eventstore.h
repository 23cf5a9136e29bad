#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

namespace store {

class Database;

// The rows the event path reads and writes, typed.
struct CommsRow
{
    int id = 0;
    QDateTime at;
    int rxNo = 0;
    int lineNo = 0;
    int protocol = 1; // 1 Contact ID, 2 type S
    // The frame's data as received. Comms.Data keeps its first characters;
    // the whole of a longer one is kept beside it.
    QString data;
};

struct AccountRow
{
    QString accountNo;
    QString name;
    std::array<QString, 4> address;
    QString postcode;
    QString telNo;
    QVariant lastSignal; // as stored; read only when an event names it
    std::array<QString, 6> keyHolderEmail;
    std::array<bool, 6> keyHolderUsesEmail{};
};

// The account's handling rule for one event code.
struct RuleRow
{
    QString description;
    int priority = 4;
    int almAction = 1;
    int resAction = 1;
    int kind = 0;
    int almEmail = -1;
    int resEmail = -1;
};

// Pending.Action of an alarm of an account the station has not entered:
// prompted like any alarm, with no rule of an account behind it. The mark
// holds in every language; its texts are in the one it was stored in.
inline constexpr int kActionUnregistered = 3;

struct PendingRow
{
    QDateTime at;
    int priority = 4;
    QString accNo;
    int eventType = 0;
    int eventCode = 0;
    QString eventGroup;
    int action = 0;
    QString eventText;
    int eventId = 0;
    QString idText;
    QString eventDesc;
};

struct HistoryRow
{
    QDateTime at;
    QString accNo;
    int eventCode = 0;
    int eventType = 0;
    QString eventDesc;
    int opAction = 0;
    QString operatorName;
    QString comments;
    int eventGroup = 0;
    QDateTime timeActioned;
};

struct OutboxRow
{
    QDateTime at;
    QString recipients;
    QString subject;
    QString siteDetails;
    QString message;
    int status = 0;
};

// What an event does to its account's state.
enum class AccountChange
{
    Closed,              // OCStatus 1, closing exception cleared
    Opened,              // OCStatus 0, opening exception cleared
    EngineerOnSite,
    EngineerLeft,
    NoSignalActioned,
    CloseExceptionRaised,
    SignalReceived,      // LastSignal = the received time, no-signal cleared
};

// A new row: its number (the table's ID) and where the engine keeps it.
struct StoredRow
{
    int id = 0;
    qint64 rowid = -1;
};

// A change the event path made, told to the cursors that follow the store
// once its unit of work has committed: the same road as the changes other
// programs announce on a server.
struct RowChange
{
    enum class Table { Comms, Pending, History, Outbox, Accounts };
    Table table = Table::Comms;
    char op = 'I';    // I a row inserted, U a row changed
    qint64 rowid = -1; // where the engine keeps it (unknown for Accounts)
    int id = 0;
    int priority = 0; // a Pending row's
    QString key;      // an Accounts row's account number
};

// The event path's own access to the store: a fixed set of statements,
// prepared once, over typed rows. Writes run inside the caller's unit of
// work, which must hold the write lock.
class EventStore
{
public:
    explicit EventStore(Database &db) : m_db(db) {}

    // Told of each change after its unit of work commits (never of one
    // rolled back).
    using ChangeListener = std::function<void(const RowChange &change)>;
    void setChangeListener(ChangeListener listener) { m_listener = std::move(listener); }

    // A received event's number, taken before it is stored.
    int newCommsId();
    // Stores the row under its number (a new one when it has none) with its
    // processed mark: 1 processed, 2 cannot be decoded, none while it waits.
    StoredRow insertComms(const CommsRow &row, std::optional<int> processed = std::nullopt);
    std::optional<CommsRow> comms(int id);
    // The whole data of a stored row, as received.
    QString commsText(int id);
    void markProcessed(int commsId, int mark);

    // Messages of IP transmitters stored lately, by digest (times in UTC).
    bool seenSince(const QString &digest, const QDateTime &sinceUtc);
    void noteSeen(const QString &digest, const QDateTime &atUtc);
    void forgetSeenBefore(const QDateTime &utc);

    std::optional<AccountRow> account(const QString &accNo);
    std::optional<RuleRow> rule(const QString &accNo, int code);
    QString areaText(const QString &accNo, int area);
    QString zoneText(const QString &accNo, int zone);
    QString userText(const QString &accNo, int user);
    void updateAccount(const QString &accNo, AccountChange change, const QDateTime &at = {});

    StoredRow insertPending(const PendingRow &row);
    StoredRow insertHistory(const HistoryRow &row);
    StoredRow insertOutbox(const OutboxRow &row);

private:
    int nextId(const char *counter);
    QString text(const char *sql, const QString &accNo, int id);
    void changed(const RowChange &change);

    Database &m_db;
    ChangeListener m_listener;
};

} // namespace store
