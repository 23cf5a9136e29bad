#include "store/tdmod.h"

#include "store/dialect.h"

#include "localization/texts.h"
#include "core/clock.h"
#include "store/displaytexts.h"
#include "store/errors.h"
#include "core/events.h"
#include "core/notices.h"
#include "store/supervision.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>
#include <utility>

namespace store {

namespace {

using P = Query::ParamType;

} // namespace

TDMod::TDMod(const QString &programFolder, QObject *parent)
    : QObject(parent), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("DMod"));
    auto table = [this](const char *name, const char *cursor) {
        return new Table(m_db, QString::fromLatin1(name), QString::fromLatin1(cursor), this);
    };
    tbPending = table("Pending", "tbPending");
    tbAccounts = table("Accounts", "tbAccounts");
    tbOperators = table("Operators", "tbOperators");
    tbAreas = table("Areas", "tbAreas");
    tbUsers = table("Users", "tbUsers");
    tbActions = table("Actions", "tbActions");
    tbComms = table("Comms", "tbComms");
    tbZones = table("Zones", "tbZones");
    tbHistory = table("History", "tbHistory");
    tbIDs = table("IDs", "tbIDs");
    tbOutbox = table("Outbox", "tbOutbox");

    tbPending->setIndexName(QStringLiteral("PriorityDateTime"));
    for (Table *detail : {tbZones, tbUsers, tbAreas, tbActions})
        detail->setMaster(tbAccounts, QStringLiteral("AccountNo"));

    auto query = [this](const char *name, const QStringList &lines,
                        const QList<Query::ParamDef> &params = {}) {
        return new Query(m_db, QString::fromLatin1(name), lines, params, this);
    };
    auto L = [](std::initializer_list<const char *> lines) {
        QStringList l;
        for (const char *s : lines)
            l << QString::fromLatin1(s);
        return l;
    };
    qryAccounts = query("qryAccounts", L({"Select * From Accounts", "Where (AccountNo = :AccNo)"}),
                        {{QStringLiteral("AccNo"), P::Text}});
    qryAccounts->setMasterSource(tbPending);
    qryAreas = query("qryAreas",
                     L({"SELECT DISTINCT AreaText", "FROM Areas ",
                        "WHERE (AccountNo = :AccNo)  AND (AreaID = :AID)"}),
                     {{QStringLiteral("AccNo"), P::Text}, {QStringLiteral("AID"), P::Integer}});
    qryZones = query("qryZones",
                     L({"SELECT DISTINCT ZoneText", "FROM Zones ",
                        "WHERE (AccountNo = :AccNo)  AND (ZoneID = :ZID)"}),
                     {{QStringLiteral("AccNo"), P::Text}, {QStringLiteral("ZID"), P::Integer}});
    qryUsers = query("qryUsers",
                     L({"SELECT DISTINCT UserText", "FROM Users ",
                        "WHERE (AccountNo = :AccNo)  AND (UserID = :UID)"}),
                     {{QStringLiteral("AccNo"), P::Text}, {QStringLiteral("UID"), P::Integer}});
    qryHistory = query("qryHistory",
                       L({"Select * From History ", "Where (AccNo = :ANo)",
                          "Order by DateTime DESC, ID DESC"}),
                       {{QStringLiteral("ANo"), P::Text},
                        {QStringLiteral("FromDateTime"), P::DateTime},
                        {QStringLiteral("ToDateTime"), P::DateTime}});
    DelHistory = query("DelHistory", L({"DELETE FROM HISTORY", "WHERE ACCNO = :ANo"}),
                       {{QStringLiteral("ANo"), P::Text}});
    qryCusAccount = query("qryCusAccount",
                          L({"Select AccountNo, Name,  Address1, Address2,  Address3, Address4, "
                             "Postcode, TelNo, FaxNo, email, PanelType",
                             "From Accounts",
                             // The account search replaces this line; the typed
                             // pattern is always bound, never written into it.
                             "Where UPPER(AccountNo) like :Pattern Order by AccountNo"}),
                          {{QStringLiteral("Pattern"), P::Text}});
    qryNoSignal = query("qryNoSignal",
                        L({"Select AccountNo, LastSignal, NoSigTime from Accounts",
                           "Where (NoSigTime > 0) and (NoSigActioned = False) and ",
                           "(julianday(LastSignal) + (NoSigTime/24.0) < julianday(:SigDateTime))"}),
                        {{QStringLiteral("SigDateTime"), P::DateTime}});
    qryOCStatus = query("qryOCStatus",
                        L({"Select AccountNo from Accounts",
                           "Where ((OCStatus = 0) and (MonCloseExcept = True)) and (MonCloseTime "
                           "< '21:01:00')"}),
                        {{QStringLiteral("CloseTime"), P::Text}});
    updAllAccounts = query("updAllAccounts", L({"UPDATE ACCOUNTS", "SET EngOnSite = TRUE"}));
    qryOpenTime = query("qryOpenTime",
                        L({"Select MonOpenTime As OpenTime from Accounts",
                           "Where ((OCStatus = 0) and (MonOpenExcept = False)) and (AccountNo = "
                           ":AccNo)"}),
                        {{QStringLiteral("AccNo"), P::Text}});
    qryOutbox = query("qryOutbox", L({"Select * From Outbox Where ID = :RecID"}),
                      {{QStringLiteral("RecID"), P::Integer}});
    updOutbox =
        query("updOutbox", L({"UPDATE Outbox", "SET Status = :Status", "WHERE ID = :AID"}),
              {{QStringLiteral("Status"), P::Integer}, {QStringLiteral("AID"), P::Integer}});

    installNumbering(tbComms, QStringLiteral("ID"), QStringLiteral("CommsID"));
    installNumbering(tbPending, QStringLiteral("ID"), QStringLiteral("PendingID"));
    installNumbering(tbActions, QStringLiteral("ActionID"), QStringLiteral("ActionsID"));
    installNumbering(tbHistory, QStringLiteral("ID"), QStringLiteral("HistoryID"));
    installNumbering(tbOutbox, QStringLiteral("ID"), QStringLiteral("OutboxID"));
    notifyAfterCommit(tbComms, QStringLiteral("ID"), core::NewCommsEventType);
    notifyAfterCommit(tbOutbox, QStringLiteral("ID"), core::NewMailEventType);
    m_rules = std::make_unique<RecordRules>(*this);
    installDisplayTexts(*this);
    m_supervision = std::make_unique<Supervision>(*this);
    // The cursors follow what the event path commits, as they follow what
    // other programs announce: the event path itself touches no cursor.
    m_events.setChangeListener([this](const RowChange &change) { applyOwnChange(change); });
    m_shownAccountReload = new QTimer(this);
    m_shownAccountReload->setSingleShot(true);
    m_openRetry = new QTimer(this);
    m_openRetry->setSingleShot(true);
    connect(m_openRetry, &QTimer::timeout, this, [this] {
        if (!m_appClosing && !m_storeOpened)
            OpenStore();
    });
    connect(m_shownAccountReload, &QTimer::timeout, this, [this] { reloadShownAccount(); });

    NoSigTimer = new QTimer(this);
    NoSigTimer->setObjectName(QStringLiteral("NoSigTimer"));
    NoSigTimer->setInterval(5000);
    connect(NoSigTimer, &QTimer::timeout, this, &TDMod::NoSigTimerTimer);
}

TDMod::~TDMod() = default;

void TDMod::installNumbering(Table *table, const QString &field, const QString &counter)
{
    // The number is taken inside the same unit of work as the row itself, so
    // a row that fails to post leaves no gap in the numbering.
    table->beforePost = [this, field, counter](Table &t) {
        if (t.state() == Dataset::State::Insert)
            t.field(field).setValue(AllocateId(counter));
    };
}

void TDMod::notifyAfterCommit(Table *table, const QString &field, QEvent::Type type)
{
    table->afterPost = [this, field, type](Table &t) {
        if (!t.postedNewRow())
            return;
        const int id = t.field(field).asInteger();
        if (type == core::NewCommsEventType && m_sink)
            m_sink->rowLeftWaiting(id);
        // Announced only once the row is committed, and exactly once.
        m_db.afterCommit([this, id, type]() { announceRow(type, id); });
    };
}

void TDMod::announceRow(QEvent::Type type, int id, core::RowOrigin origin)
{
    if (m_notifyTarget)
        QCoreApplication::postEvent(m_notifyTarget, new core::RowEvent(type, id, origin));
}

int TDMod::StoreEvent(const CommsRow &row, bool processNow)
{
    // Processed first and then stored with its mark: one statement for the
    // row, in the same unit of work.
    CommsRow kept = row;
    kept.id = m_events.newCommsId();
    processNow = processNow && m_sink && m_sink->takesInline();
    const std::optional<int> processed =
        processNow ? m_sink->processStored(kept) : std::optional<int>();
    const StoredRow stored = m_events.insertComms(kept, processed);
    if (!processNow) {
        if (m_sink)
            m_sink->rowLeftWaiting(stored.id);
        const int id = stored.id;
        m_db.afterCommit([this, id] { announceRow(core::NewCommsEventType, id); });
    }
    return stored.id;
}

QString TDMod::defaultMasterName()
{
    return QStringLiteral("Master");
}

QString TDMod::defaultMasterPassword()
{
    return QStringLiteral("master");
}

QString TDMod::storePath() const
{
    return QDir(m_dataFolder).filePath(QStringLiteral("quorvel.db"));
}

QString TDMod::storePathOf(const QString &programFolder)
{
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return QDir(QDir(folder).absoluteFilePath(QStringLiteral("data"))).filePath(QStringLiteral("quorvel.db"));
}

void TDMod::PrepareAlias()
{
    const QString folder =
        m_programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_programFolder;
    // Resolved at every start, so a moved program uses the data folder beside it.
    m_dataFolder = QDir(folder).absoluteFilePath(QStringLiteral("data"));
    // The store holds passwords and customers' details: this user's alone.
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (!QDir(m_dataFolder).exists() && !QDir().mkdir(m_dataFolder, owner) &&
        !QDir().mkpath(m_dataFolder))
        core::notices().raise(QStringLiteral("store.open"), QString(), core::NoticeLevel::Alarm,
                              [] { return loc::text("Unable to add a new alias"); });
}

void TDMod::MakeStorePrivate()
{
    // An older store may still be readable by every user of the machine.
    QStringList failed;
    const auto tighten = [&failed](const QString &path, QFileDevice::Permissions mode) {
        if (QFileInfo::exists(path) && (QFile::permissions(path) & ~mode) != 0 &&
            !QFile::setPermissions(path, mode))
            failed << QDir::toNativeSeparators(path);
    };
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    tighten(m_dataFolder, owner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                              QFileDevice::WriteUser | QFileDevice::ExeUser);
    for (const char *suffix : {"", "-wal", "-shm", "-journal"})
        tighten(storePath() + QLatin1String(suffix),
                owner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    if (!failed.isEmpty()) {
        const QString paths = failed.join(QStringLiteral("\r\n"));
        core::notices().raise(QStringLiteral("store.private"), QString(),
                              core::NoticeLevel::Warning, [paths] {
                                  return loc::text("The store could not be made private to this "
                                                   "user; other users of this machine may read "
                                                   "it:\r\n%1")
                                      .arg(paths);
                              });
    }
}

void TDMod::DataModuleCreate()
{
    m_supervision->recordClock();
    NoSigTimer->start();
    m_rules->setRowLimitGuard(true);
}

void TDMod::setDefaultActionsSource(DefaultActionsSource source)
{
    m_rules->setDefaultActionsSource(std::move(source));
}

bool TDMod::OpenStore()
{
    if (m_dataFolder.isEmpty())
        PrepareAlias();
    QList<Dataset *> order{tbPending, tbAccounts, tbOperators, tbAreas, tbUsers, tbActions,
                           tbComms,   tbZones,    tbHistory,   tbIDs,   tbOutbox,
                           qryAccounts, qryAreas,
                           qryZones,  qryUsers,   qryHistory,  qryCusAccount,
                           qryNoSignal, qryOCStatus, qryOpenTime, qryOutbox};
    try {
        if (!m_db.isOpen() && m_location.isServer()) {
            m_db.openServer(m_location, defaultMasterName(), defaultMasterPassword());
        } else if (!m_db.isOpen()) {
            // Only a store that does not exist at all is created; one that
            // exists but cannot be opened is reported and left untouched.
            if (!QFileInfo::exists(storePath()))
                Database::create(storePath(), defaultMasterName(), defaultMasterPassword());
            MakeStorePrivate();
            m_db.open(storePath());
        }
        // Listening starts before the rows are read, so that nothing stored
        // by another console in between is missed.
        followOthers();
        for (Dataset *ds : order) {
            if (auto *t = qobject_cast<Table *>(ds))
                t->open();
            else if (auto *q = qobject_cast<Query *>(ds))
                q->open();
        }
    } catch (const EStoreError &e) {
        // Told in the notice area: the start-up goes on, and nothing waits
        // for the operator to read it.
        const QString error = e.message();
        // A server that is down or restarting comes back by itself: the
        // console waits for it and comes up with it.
        const bool retry = m_location.isServer() && !m_appClosing;
        core::notices().raise(
            QStringLiteral("store.open"), QString(), core::NoticeLevel::Alarm, [error, retry] {
                QString text = loc::text("Cannot open Table, error is: ") + error;
                if (retry)
                    text += QStringLiteral("\r\n") +
                            loc::text("The store's server is tried again until it "
                                      "answers; nothing is acknowledged meanwhile.");
                return text;
            });
        if (retry) {
            const bool first =
                !m_openRetry->isActive() && m_openRetryMs == Database::kFirstReconnectMs;
            m_openRetry->start(m_openRetryMs);
            m_openRetryMs = std::min(m_openRetryMs * 2, Database::kMaxReconnectMs);
            if (first)
                emit waitingForStore(true);
        }
        return false;
    }
    core::notices().resolve(QStringLiteral("store.open"));
    m_storeOpened = true;
    // Silences before this start are not this console's to follow.
    if (m_following)
        checkSilences(false);
    m_openRetry->stop();
    if (std::exchange(m_openRetryMs, Database::kFirstReconnectMs) != Database::kFirstReconnectMs)
        emit waitingForStore(false);
    return true;
}

namespace {
const QString kNoticePrefix = QStringLiteral("quorvel_");
const QString kSilenceChannel = QStringLiteral("quorvel_silence");
const QString kSilencedCounter = QStringLiteral("Silenced");
// A silence is counted within two seconds of a busy store, or not at all.
constexpr int kSilenceAttempts = 20;
constexpr int kSilenceRetryMs = 100;
// More announcements than this for one table at once (a bulk delete or
// the daily reset) are taken as one reading of the table.
constexpr int kNoticeBurst = 200;
// The console's lights follow the shown account at the console refresh's pace.
constexpr int kShownAccountReloadMs = 50;
} // namespace

void TDMod::followOthers()
{
    if (m_following || !m_db.isServer())
        return;
    QStringList channels{kSilenceChannel};
    for (const dialect::NoticeTable &t : dialect::noticeTables())
        channels << kNoticePrefix + t.table;
    m_db.listen(channels, [this](const QList<Database::Notice> &notices) { applyNotices(notices); });
    m_db.addReconnectListener([this](bool reconnecting) {
        if (!reconnecting)
            QTimer::singleShot(0, this, [this] { catchUp(); });
    });
    m_following = true;
}

void TDMod::follow(Table *cursor)
{
    m_followers.removeAll(nullptr);
    if (cursor && !m_followers.contains(cursor))
        m_followers.append(cursor);
}

void TDMod::announceSilence()
{
    countSilence(kSilenceAttempts);
}

void TDMod::countSilence(int attempts)
{
    // The other consoles keep sounding while the store is away or stays
    // busy; their operators silence them.
    if (!m_following || m_db.isReconnecting() || m_appClosing || attempts < 1)
        return;
    const auto again = [this](int left) {
        QTimer::singleShot(kSilenceRetryMs, this, [this, left] { countSilence(left); });
    };
    if (m_db.inUnitOfWork()) {
        // Silenced inside a wait of a unit of work: counted once it is over.
        again(attempts);
        return;
    }
    try {
        // Counted in the store, where the others read it: a notice alone
        // could come from anyone who may connect.
        WriteScope scope(m_db);
        if (!m_db.tryWriteLock()) {
            again(attempts - 1);
            return;
        }
        const QVariantList name{kSilencedCounter};
        Statement q =
            m_db.run(QStringLiteral("UPDATE \"ConsoleCounters\" SET \"Value\" = \"Value\" + 1 "
                                    "WHERE \"Name\" = ?"),
                     name);
        if (q.rowsAffected() < 1) {
            q = m_db.run(QStringLiteral("INSERT INTO \"ConsoleCounters\" (\"Name\", \"Value\") "
                                        "VALUES (?, 1)"),
                         name);
        }
        q = Statement();
        scope.commit();
        checkSilences(false);
        m_db.notify(kSilenceChannel);
    } catch (const EStoreError &e) {
        qWarning("Store: announcing the silence failed: %s", qUtf8Printable(e.message()));
    }
}

void TDMod::checkSilences(bool silence)
{
    qint64 count = 0;
    try {
        Statement q =
            m_db.run(QStringLiteral("SELECT \"Value\" FROM \"ConsoleCounters\" WHERE \"Name\" = ?"),
                     {kSilencedCounter});
        if (q.next()) {
            bool ok = false;
            count = q.value(0).toLongLong(&ok);
            if (!ok)
                return;
        }
    } catch (const EStoreError &e) {
        qWarning("Store: reading the silences failed: %s", qUtf8Printable(e.message()));
        return;
    }
    // Only a count grown past the one last seen is a silence at another console.
    const bool grown = count > m_silencesSeen;
    m_silencesSeen = qMax(m_silencesSeen, count);
    if (grown && silence)
        emit silencedElsewhere();
}

namespace {

enum Announced : unsigned
{
    kInserted = 1,
    kUpdated = 2,
    kRemoved = 4
};

// "<I|U|D> <rowid> ..." as the store's triggers send it; anyone who may
// connect can send anything, so whatever else arrives is passed over.
bool readHint(const QString &payload, unsigned &op, qint64 &rowid)
{
    const QStringView p(payload);
    if (p.size() < 3 || p.at(1) != u' ')
        return false;
    switch (p.at(0).unicode()) {
    case u'I':
        op = kInserted;
        break;
    case u'U':
        op = kUpdated;
        break;
    case u'D':
        op = kRemoved;
        break;
    default:
        return false;
    }
    QStringView number = p.mid(2);
    if (const qsizetype end = number.indexOf(u' '); end >= 0)
        number = number.left(end);
    // A row number has at most 18 digits here: no sign, no overflow.
    if (number.isEmpty() || number.size() > 18)
        return false;
    rowid = 0;
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            return false;
        rowid = rowid * 10 + (c.unicode() - u'0');
    }
    return rowid > 0;
}

// The rows announced in one delivery for one table, each once, in the order
// first heard of.
struct Hints
{
    QList<qint64> rowids;
    QHash<qint64, unsigned> ops;
};

// Rows read in blocks of this many, one prepared statement for all.
constexpr int kReadBlock = 32;

// What the store holds now of the announced rows: row number to the fields
// asked for. A row missing here is gone, whatever the notice said.
QHash<qint64, QVector<QVariant>> rowsNow(Database &db, const QString &table,
                                         const QStringList &fields, const QList<qint64> &rowids)
{
    QStringList columns{QStringLiteral("rowid")};
    for (const QString &f : fields)
        columns << QStringLiteral("\"%1\"").arg(f);
    QStringList places;
    for (int i = 0; i < kReadBlock; ++i)
        places << QStringLiteral("?");
    const QString sql =
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid IN (%3)")
            .arg(columns.join(QLatin1Char(',')), table, places.join(QLatin1Char(',')));
    QHash<qint64, QVector<QVariant>> rows;
    for (qsizetype from = 0; from < rowids.size(); from += kReadBlock) {
        QVariantList numbers;
        for (qsizetype i = from; i < qMin(from + kReadBlock, rowids.size()); ++i)
            numbers << rowids.at(i);
        while (numbers.size() < kReadBlock)
            numbers << QVariant(); // matches no row
        Statement q = db.run(sql, numbers);
        while (q.next()) {
            QVector<QVariant> row;
            for (int i = 0; i < fields.size(); ++i)
                row << q.value(i + 1);
            rows.insert(q.value(0).toLongLong(), row);
        }
    }
    return rows;
}

} // namespace

void TDMod::applyNotices(const QList<Database::Notice> &notices)
{
    if (m_appClosing)
        return;
    // A notice says only that a row may have changed: what is taken in is
    // what the store holds when it is read.
    const std::array<Table *, 5> followed{tbPending, tbHistory, tbOutbox, tbAccounts, tbOperators};
    std::array<Hints, followed.size()> hints;
    bool silenceHinted = false;
    for (const Database::Notice &n : notices) {
        if (n.channel == kSilenceChannel) {
            silenceHinted = true;
            continue;
        }
        if (!n.channel.startsWith(kNoticePrefix))
            continue;
        const QStringView name = QStringView(n.channel).mid(kNoticePrefix.size());
        const qsizetype at = name == u"pending"     ? 0
                             : name == u"history"   ? 1
                             : name == u"outbox"    ? 2
                             : name == u"accounts"  ? 3
                             : name == u"operators" ? 4
                                                    : -1;
        unsigned op = 0;
        qint64 rowid = 0;
        if (at < 0 || !readHint(n.payload, op, rowid))
            continue;
        Hints &h = hints[static_cast<size_t>(at)];
        // Past the burst the table is read whole; the rows need not be kept.
        if (h.rowids.size() > kNoticeBurst)
            continue;
        unsigned &ops = h.ops[rowid];
        if (ops == 0)
            h.rowids << rowid;
        ops |= op;
    }
    bool queueChanged = false;
    for (size_t i = 0; i < followed.size(); ++i) {
        if (hints[i].rowids.isEmpty())
            continue;
        try {
            queueChanged = followRows(followed[i], hints[i].rowids, hints[i].ops) || queueChanged;
        } catch (const EStoreError &e) {
            // The store is away: reconnecting reads every cursor again.
            qWarning("Store: reading rows changed by another program failed: %s",
                     qUtf8Printable(e.message()));
        }
    }
    if (queueChanged)
        consoleHooks().UpdateQueueControls();
    if (silenceHinted)
        checkSilences(true);
}

bool TDMod::followRows(Table *t, const QList<qint64> &rowids, const QHash<qint64, unsigned> &ops)
{
    const bool pending = t == tbPending;
    if (rowids.size() > kNoticeBurst) {
        // A bulk delete or the daily reset: one reading of the table.
        for (Table *c : cursorsOf(t)) {
            if (c->isOpen() && c->state() == Dataset::State::Browse)
                c->refresh();
        }
        if (t == tbAccounts)
            reloadShownAccountSoon({});
        if (pending)
            emit caughtUp(); // the counts are taken again
        return pending;
    }
    QStringList fields;
    if (pending)
        fields << QStringLiteral("Priority");
    else if (t == tbOutbox)
        fields << QStringLiteral("ID");
    else if (t == tbAccounts)
        fields << QStringLiteral("AccountNo");
    const QHash<qint64, QVector<QVariant>> now = rowsNow(m_db, t->def().name, fields, rowids);
    const QList<Table *> cursors = cursorsOf(t);
    QList<int> raised;
    bool cleared = false;
    bool changed = false;
    for (const qint64 rowid : rowids) {
        const unsigned op = ops.value(rowid);
        const auto row = now.constFind(rowid);
        const bool stored = row != now.cend();
        const bool heldHere = t->holds(rowid);
        for (Table *c : cursors) {
            const bool held = c->holds(rowid);
            if (stored && held && (op & kUpdated))
                c->noteChanged(rowid);
            else if (stored && !held && (op & (kInserted | kUpdated)))
                c->noteInserted(rowid);
            else if (!stored && held)
                c->noteRemoved(rowid);
        }
        if (pending && t->isOpen()) {
            if (stored && !heldHere && (op & (kInserted | kUpdated)))
                raised << row->value(0).toInt();
            else if (!stored && heldHere)
                cleared = true;
            else if (stored && heldHere && (op & kUpdated))
                changed = true; // perhaps to another priority
        } else if (t == tbOutbox && stored && (op & kInserted)) {
            bool ok = false;
            const int id = row->value(0).toInt(&ok);
            if (ok)
                announceRow(core::NewMailEventType, id, core::RowOrigin::OtherProgram);
        } else if (t == tbAccounts && stored && op != kRemoved) {
            reloadShownAccountSoon(row->value(0).toString());
        } else if (t == tbAccounts && !stored && heldHere) {
            reloadShownAccountSoon({});
        }
    }
    if (!pending || (raised.isEmpty() && !cleared && !changed))
        return false;
    // Counted as the store holds them, not from what was announced: a new
    // row by the priority read, anything else by counting again.
    if (cleared || changed)
        m_rules->pendingRowsChangedElsewhere(!raised.isEmpty());
    else
        for (const int priority : std::as_const(raised))
            m_rules->pendingRowAdded(priority);
    // Cleared first: an alarm that came in meanwhile still sounds.
    if (cleared)
        emit alarmClearedElsewhere();
    for (const int priority : std::as_const(raised))
        emit alarmRaisedElsewhere(priority);
    return true;
}

QList<Table *> TDMod::cursorsOf(Table *table) const
{
    QList<Table *> cursors{table};
    for (const QPointer<Table> &f : std::as_const(m_followers)) {
        if (f && f->def().name.compare(table->def().name, Qt::CaseInsensitive) == 0)
            cursors << f.data();
    }
    return cursors;
}

void TDMod::reloadShownAccountSoon(const QString &accountNo)
{
    // No number: an account row is gone, perhaps the one shown.
    if (!qryAccounts->isOpen() || qryAccounts->isEmpty() ||
        (!accountNo.isEmpty() &&
         qryAccounts->field(QStringLiteral("AccountNo")).asString() != accountNo))
        return;
    // A stream of changes to the shown account is read a few times a
    // second, not once per event.
    if (m_shownAccountReload->isActive())
        return;
    const bool recently = m_lastShownAccountReload.isValid() &&
                          m_lastShownAccountReload.elapsed() < kShownAccountReloadMs;
    m_shownAccountReload->start(recently ? kShownAccountReloadMs : 0);
}

void TDMod::applyOwnChange(const RowChange &change)
{
    using T = RowChange::Table;
    if (change.table == T::Accounts) {
        reloadShownAccountSoon(change.key);
        return;
    }
    Table *table = change.table == T::Comms     ? tbComms
                   : change.table == T::Pending ? tbPending
                   : change.table == T::History ? tbHistory
                                                : tbOutbox;
    // The cursors take in the one new row, without reading the others.
    for (Table *c : cursorsOf(table))
        c->noteInserted(change.rowid);
    if (change.table == T::Pending)
        m_rules->pendingRowAdded(change.priority);
    else if (change.table == T::Outbox)
        announceRow(core::NewMailEventType, change.id);
}

void TDMod::reloadShownAccount()
{
    m_lastShownAccountReload.start();
    if (m_appClosing || m_db.inUnitOfWork() || !qryAccounts->isOpen())
        return;
    try {
        qryAccounts->close();
        qryAccounts->open();
    } catch (const EStoreError &e) {
        qWarning("Store: reading the shown account again failed: %s", qUtf8Printable(e.message()));
    }
    consoleHooks().UpdateQueueControls();
}

void TDMod::catchUp()
{
    if (m_appClosing || m_db.isReconnecting())
        return;
    if (m_db.inUnitOfWork()) {
        QTimer::singleShot(50, this, [this] { catchUp(); });
        return;
    }
    try {
        for (Table *t : {tbPending, tbHistory, tbOutbox, tbAccounts, tbOperators}) {
            if (t->isOpen() && t->state() == Dataset::State::Browse)
                t->refresh();
        }
        if (qryAccounts->isOpen()) {
            qryAccounts->close();
            qryAccounts->open();
        }
    } catch (const EStoreError &e) {
        qWarning("Store: reading the changes missed failed: %s", qUtf8Printable(e.message()));
    }
    checkSilences(false);
    emit caughtUp();
    consoleHooks().UpdateQueueControls();
}

void TDMod::CountPending()
{
    std::array<int, 6> counts{};
    Statement q =
        m_db.run(QStringLiteral("SELECT Priority, COUNT(*) FROM Pending GROUP BY Priority"));
    while (q.next()) {
        const int p = q.value(0).isNull() ? 0 : q.value(0).toInt();
        if (p >= 1 && p <= 5)
            counts[static_cast<size_t>(p)] += q.value(1).toInt();
    }
    PriorityCounts = counts;
}

int TDMod::AllocateId(const QString &counter)
{
    return AllocateIdBlock(counter, 1);
}

int TDMod::AllocateIdBlock(const QString &counter, int count)
{
    return takeIds(m_db, counter, count);
}

void TDMod::FlushAll()
{
    m_db.checkpoint();
}

void TDMod::CheckEarlyOpening(const QString &accountNo)
{
    m_supervision->CheckEarlyOpening(accountNo);
}

void TDMod::NoSigTimerTimer()
{
    if (m_appClosing)
        return;
    m_supervision->NoSigTimerTimer();
    emit supervisionTick();
}

} // namespace store
