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
        core::notices().raise(QStringLiteral("store.open"), QString(), core::NoticeLevel::Alarm,
                              [error] { return loc::text("Cannot open Table, error is: ") + error; });
        return false;
    }
    core::notices().resolve(QStringLiteral("store.open"));
    m_storeOpened = true;
    return true;
}

namespace {
const QString kNoticePrefix = QStringLiteral("quorvel_");
const QString kSilenceChannel = QStringLiteral("quorvel_silence");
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
    if (!m_following || m_db.isReconnecting())
        return;
    try {
        m_db.notify(kSilenceChannel);
    } catch (const EStoreError &e) {
        // The other consoles keep sounding; their operators silence them.
        qWarning("Store: announcing the silence failed: %s", qUtf8Printable(e.message()));
    }
}

void TDMod::applyNotices(const QList<Database::Notice> &notices)
{
    if (m_appClosing)
        return;
    QHash<QString, int> perChannel;
    for (const Database::Notice &n : notices)
        ++perChannel[n.channel];
    QSet<QString> readWhole;
    bool queueChanged = false;
    bool silenced = false;
    for (const Database::Notice &n : notices) {
        if (n.channel == kSilenceChannel) {
            silenced = true;
            continue;
        }
        const QString name = n.channel.mid(kNoticePrefix.size());
        Table *t = name == u"pending" ? tbPending
                   : name == u"history" ? tbHistory
                   : name == u"outbox" ? tbOutbox
                   : name == u"accounts" ? tbAccounts
                   : name == u"operators" ? tbOperators : nullptr;
        const QStringList parts = n.payload.split(QLatin1Char(' '));
        bool ok = false;
        const qint64 rowid = parts.value(1).toLongLong(&ok);
        if (!t || parts.size() < 2 || parts.at(0).size() != 1 || !ok)
            continue;
        const QChar op = parts.at(0).at(0);
        if (perChannel.value(n.channel) > kNoticeBurst) {
            if (!readWhole.contains(name)) {
                readWhole.insert(name);
                if (t->isOpen() && t->state() == Dataset::State::Browse)
                    t->refresh();
                if (t == tbPending) {
                    queueChanged = true;
                    emit caughtUp(); // the counts are taken again
                }
            }
            continue;
        }
        if (t == tbPending && !readWhole.contains(name)) {
            const int priority = parts.value(3).toInt();
            if (op == u'I' && !t->holds(rowid)) {
                t->noteInserted(rowid);
                m_rules->pendingRowAdded(priority);
                emit alarmRaisedElsewhere(priority);
                queueChanged = true;
            } else if (op == u'D' && t->holds(rowid)) {
                t->noteRemoved(rowid);
                m_rules->pendingRowRemoved(priority);
                emit alarmClearedElsewhere();
                queueChanged = true;
            } else if (op == u'U') {
                t->noteChanged(rowid);
                queueChanged = true;
            }
            continue;
        }
        for (Table *c : cursorsOf(t)) {
            if (op == u'I')
                c->noteInserted(rowid);
            else if (op == u'D')
                c->noteRemoved(rowid);
            else if (op == u'U')
                c->noteChanged(rowid);
        }
        if (t == tbOutbox && op == u'I')
            announceRow(core::NewMailEventType, parts.value(2).toInt(),
                        core::RowOrigin::OtherProgram);
        if (t == tbAccounts)
            reloadShownAccountSoon(n.payload.section(QLatin1Char(' '), 2));
    }
    if (queueChanged)
        consoleHooks().UpdateQueueControls();
    if (silenced)
        emit silencedElsewhere();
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
    if (!qryAccounts->isOpen() || qryAccounts->isEmpty() ||
        qryAccounts->field(QStringLiteral("AccountNo")).asString() != accountNo)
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
    emit caughtUp();
    consoleHooks().UpdateQueueControls();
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
