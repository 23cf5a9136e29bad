#pragma once

#include "core/consolehooks.h"
#include "core/events.h"
#include "store/database.h"
#include "store/eventstore.h"
#include "store/query.h"
#include "store/recordrules.h"
#include "store/table.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>

namespace store {

class Supervision;

// Processes events in the unit of work that stores them (the event processor).
class EventIntake
{
public:
    virtual ~EventIntake() = default;
    // Whether a row stored now may be processed at once: no earlier row waits
    // and no event is being processed below us.
    virtual bool takesInline() const = 0;
    // Processes a received row, numbered and about to be stored, inside its
    // open unit of work, and gives the mark it is stored with: 1 processed,
    // 2 cannot be decoded, none to wait (any other failure). An engine error
    // propagates and rolls the unit back; the caller then stores the row
    // without processing it (StoreEvent with processNow false).
    virtual std::optional<int> processStored(const CommsRow &row) = 0;
    // A row was stored for later processing (announced after the commit).
    virtual void rowLeftWaiting(int commsId) = 0;
};

// The logged-on operator's name, password and rights, copied at log-on and
// read by every window that enforces a right.
struct CurrentOperator
{
    QString name;     // at most 30 characters
    QString password; // at most 16 characters
    bool Master = false;
    bool AddRecords = false;
    bool DeleteRecords = false;
    bool EditRecords = false;
    bool SetupComms = false;
    bool PrintReports = false;
};

// The data module: owns the store connection, the cursors of the eleven
// tables, the named statements and the supervision timer. Every other part
// of the program reaches the data through it.
class TDMod : public QObject
{
    Q_OBJECT
public:
    // programFolder: the folder of the program file; the store lives in its
    // "data" folder. Empty means the running executable's folder.
    explicit TDMod(const QString &programFolder = {}, QObject *parent = nullptr);
    ~TDMod() override;

    // Resolves the data folder beside the program, creating it when missing.
    // Reports its own failures and never stops the start.
    void PrepareAlias();
    // Creation of the module: supervision clock and timer; tables stay closed.
    void DataModuleCreate();
    // Opens the store (creating an empty one on the very first start), then
    // the tables and statements in their fixed order. The first failure stops
    // the sequence and is shown; returns false then.
    bool OpenStore();
    // OpenStore succeeded: the tables and statements are open.
    bool storeOpened() const { return m_storeOpened; }
    // A store on a server that could not be opened is tried again, with a
    // pause that grows to Database::kMaxReconnectMs, until it opens.
    bool isWaitingForStore() const { return m_openRetry->isActive(); }
    // Where OpenStore finds the store: by default the file in the data folder.
    void setStoreLocation(const StoreLocation &location) { m_location = location; }
    const StoreLocation &storeLocation() const { return m_location; }

    // Hands out the next number of a counter ("CommsID", "PendingID", ...).
    int AllocateId(const QString &counter);
    // Hands out count consecutive numbers at once; returns the first.
    int AllocateIdBlock(const QString &counter, int count);
    // Writes buffered changes back into the main store file.
    void FlushAll();

    // Where the new-comms and new-mail notifications go (the main window).
    void setNotifyTarget(QObject *target) { m_notifyTarget = target; }
    QObject *notifyTarget() const { return m_notifyTarget; }

    // The console refresh hooks (do nothing until the main window installs its own).
    core::ConsoleHooks &consoleHooks() { return m_hooks ? *m_hooks : m_noHooks; }
    void setConsoleHooks(core::ConsoleHooks *hooks) { m_hooks = hooks; }

    // The one road of every event into the store, received or synthetic:
    // stores the Comms row inside the caller's unit of work (which holds the
    // write lock) and processes it there when the processor can take it;
    // otherwise announces it for processing after the commit. Returns its ID.
    // processNow false stores it for the processor's own run, whatever the
    // processor could take: the receiver's last resort when processing in
    // the same unit of work keeps failing, so that the frame is still kept.
    int StoreEvent(const CommsRow &row, bool processNow = true);
    EventStore &events() { return m_events; }
    // Where supervision's synthetic events go: the intake that stores every
    // received event. Without one they are stored at once, the store's
    // write lock tried once.
    using SyntheticSink = std::function<void(const CommsRow &row)>;
    void setSyntheticSink(SyntheticSink sink) { m_syntheticSink = std::move(sink); }
    const SyntheticSink &syntheticSink() const { return m_syntheticSink; }
    void setEventIntake(EventIntake *sink) { m_sink = sink; }
    EventIntake *eventIntake() const { return m_sink; }
    // Posts a new-row notification (new-comms, new-mail) to the notify target.
    // A row another program wrote on the same server says so.
    void announceRow(QEvent::Type type, int id,
                     core::RowOrigin origin = core::RowOrigin::ThisProgram);

    // Raises event 451 when the account opened before today's opening time;
    // called by the event processor right after it marked an account open.
    void CheckEarlyOpening(const QString &accountNo);

    // The rules on inserts, posts and deletes, and the supervision checks.
    RecordRules &recordRules() { return *m_rules; }
    Supervision &supervision() { return *m_supervision; }
    // The handling rules a new account starts with; the program sets the
    // event catalogue's defaults here at start-up.
    void setDefaultActionsSource(DefaultActionsSource source);

    bool AppClosing() const { return m_appClosing; }
    void setAppClosing() { m_appClosing = true; }

    QString dataFolder() const { return m_dataFolder; }
    QString storePath() const;
    // The store file of a program folder (empty: the running executable's),
    // where storePath() finds it once the module is set up there.
    static QString storePathOf(const QString &programFolder = {});
    Database &database() { return m_db; }

    // The first master operator of a new store.
    static QString defaultMasterName();
    static QString defaultMasterPassword();

    // Tables, named as their cursors.
    Table *tbPending, *tbAccounts, *tbOperators, *tbAreas, *tbUsers, *tbActions, *tbComms,
        *tbZones, *tbHistory, *tbIDs, *tbOutbox;
    // Named statements the windows, the account report and the mail
    // delivery use. The event path has its own (EventStore), and touches
    // none of these.
    Query *qryAccounts, *qryAreas, *qryZones, *qryUsers, *qryHistory, *DelHistory, *qryCusAccount,
        *qryOutbox, *updOutbox;

    QTimer *NoSigTimer;

    // The current-operator record, filled by log-on.
    CurrentOperator currentOperator;
    // Pending rows by priority; index 1 to 5 (0 unused).
    std::array<int, 6> PriorityCounts{};
    // Takes PriorityCounts from the whole Pending table, in one pass.
    void CountPending();

    // On a server store: follows what other programs write to Pending,
    // History, Outbox, Accounts and Operators (started by OpenStore).
    bool followsOthers() const { return m_following; }
    // A window's own cursor over one of the announced tables takes in the
    // other programs' changes like the module's own (until it is destroyed).
    void follow(Table *cursor);
    // Counts this console's silence in the store and tells the other
    // consoles to look at the count.
    void announceSilence();

signals:
    // Another console's program stored a Pending row of this priority.
    void alarmRaisedElsewhere(int priority);
    // A Pending row was actioned, logged or deleted at another console.
    void alarmClearedElsewhere();
    // Another console silenced its alarm sound (the store's count of
    // silences grew).
    void silencedElsewhere();
    // Back on the server after a lost connection: the cursors were read
    // again, as what was announced meanwhile is not repeated.
    void caughtUp();
    // The supervision tick (every 5 s while the program runs).
    void supervisionTick();
    // A row of the Transmitters table was added, changed or removed.
    void transmittersChanged();
    // The store on a server could not be opened (waiting true) and is tried
    // again; or it opened at last (waiting false).
    void waitingForStore(bool waiting);

private:
    friend class Supervision;
    // Supervision's own statements.
    Query *qryNoSignal, *qryOCStatus, *updAllAccounts, *qryOpenTime;

    void NoSigTimerTimer();
    // Folder 0700, database and journal files 0600; says once when it cannot.
    void MakeStorePrivate();
    void installNumbering(Table *table, const QString &field, const QString &counter);
    void notifyAfterCommit(Table *table, const QString &field, QEvent::Type type);
    void followOthers();
    void applyNotices(const QList<Database::Notice> &notices);
    // Takes in what the store holds now of rows another program announced;
    // true when the queue changed.
    bool followRows(Table *t, const QList<qint64> &rowids, const QHash<qint64, unsigned> &ops);
    // Reads the count of silences; one grown since last read silences this
    // console when silence is set.
    void checkSilences(bool silence);
    // Counts a silence of this console in the store and tells the others;
    // a busy store is tried again from a timer, attempts times in all.
    void countSilence(int attempts);
    // A change this program's event path committed: the cursors follow it
    // as they follow the other programs' notices.
    void applyOwnChange(const RowChange &change);
    // The cursors of a table: the module's and the windows' own.
    QList<Table *> cursorsOf(Table *table) const;
    void reloadShownAccountSoon(const QString &accountNo);
    void catchUp();
    void reloadShownAccount();

    Database m_db;
    EventStore m_events{m_db};
    EventIntake *m_sink = nullptr;
    SyntheticSink m_syntheticSink;
    QString m_programFolder;
    QString m_dataFolder;
    StoreLocation m_location;
    QPointer<QObject> m_notifyTarget;
    core::ConsoleHooks m_noHooks;
    core::ConsoleHooks *m_hooks = nullptr;
    bool m_appClosing = false;
    bool m_storeOpened = false;
    QTimer *m_openRetry = nullptr;
    int m_openRetryMs = Database::kFirstReconnectMs;
    bool m_following = false;
    qint64 m_silencesSeen = 0;
    QTimer *m_shownAccountReload = nullptr;
    QElapsedTimer m_lastShownAccountReload;
    QList<QPointer<Table>> m_followers;
    std::unique_ptr<RecordRules> m_rules;
    std::unique_ptr<Supervision> m_supervision;
};

} // namespace store
