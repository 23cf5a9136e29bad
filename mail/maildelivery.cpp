#include "mail/maildelivery.h"

#include "localization/format.h"
#include "localization/texts.h"
#include "core/clock.h"
#include "store/errors.h"
#include "core/guarded.h"
#include "core/messages.h"
#include "store/tdmod.h"

#include <QMetaObject>
#include <QPointer>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace mail {

namespace {

const QString kStatusOf = QStringLiteral("SELECT Status FROM Outbox WHERE ID = ?");
const QString kSetStatus = QStringLiteral("UPDATE Outbox SET Status = ? WHERE ID = ?");
const QString kAbandoned = QStringLiteral("SELECT ID FROM Outbox WHERE Status = 3");
constexpr int kSending = 3;

// Another program writing: tried again shortly, at a spread so that the
// consoles do not meet again at once.
int busyRetryMs()
{
    return 20 + int(QRandomGenerator::global()->bounded(60));
}

QString missingSettings(const CommSettings &settings)
{
    QString missing;
    if (settings.EmailHost.isEmpty())
        missing += loc::text("No Email SMTP Server Host defined.\r\n");
    if (settings.EmailUserName.isEmpty())
        missing += loc::text("No Account Name defined.\r\n");
    if (settings.EmailPassword.isEmpty())
        missing += loc::text("No Account Password defined.\r\n");
    if (settings.EmailSender.isEmpty())
        missing += loc::text("No Senders email Address defined.");
    return missing;
}

} // namespace

MailDelivery::MailDelivery(store::TDMod &dm, const SmtpClientOptions &options, QObject *parent)
    : QObject(parent), m_dm(dm), m_client(std::make_unique<SmtpClient>(options)),
      m_worker(std::make_unique<QObject>())
{
    m_thread.setObjectName(QStringLiteral("SmtpClient"));
    m_worker->moveToThread(&m_thread);
    m_thread.start();

    m_sweepTimer.setInterval(kSweepMs);
    connect(&m_sweepTimer, &QTimer::timeout, this, [this] { core::guarded([this] { sweep(); }); });
    m_sweepTimer.start();
    m_settleTimer.setSingleShot(true);
    connect(&m_settleTimer, &QTimer::timeout, this,
            [this] { core::guarded([this] { settleWaiting(); }); });
    // Told while the store's own call is under way: the loss is only noted
    // here, and the return is handled from the event loop.
    QPointer<MailDelivery> self(this);
    m_dm.database().addReconnectListener([self](bool reconnecting) {
        if (!self)
            return;
        if (reconnecting) {
            self->connectionLost();
            return;
        }
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    core::guarded([&] { self->connectionBack(); });
            },
            Qt::QueuedConnection);
    });
}

MailDelivery::~MailDelivery()
{
    m_client->abort();
    m_thread.quit();
    m_thread.wait();
    m_worker.reset();
    // A row still marked as being sent here goes to the other consoles'
    // sweep; one claimed but not yet marked stays pending.
    if (sharedStore()) {
        while (!m_claims.empty()) {
            const int id = m_claims.begin()->first;
            try {
                release(id);
            } catch (...) {
                m_claims.erase(id);
            }
        }
    }
}

bool MailDelivery::sharedStore() const
{
    store::Database &db = m_dm.database();
    return db.isOpen() && db.coordination().isShared();
}

void MailDelivery::setSettingsSource(std::function<CommSettings()> source)
{
    m_settingsSource = std::move(source);
}

CommSettings MailDelivery::currentSettings() const
{
    return m_settingsSource ? m_settingsSource() : m_lastSettings;
}

void MailDelivery::OnWM_NewEmailMsg(int outboxId, const CommSettings &settings,
                                    core::RowOrigin origin)
{
    const QString missing = missingSettings(settings);
    if (!missing.isEmpty()) {
        // Another program's row is for the consoles that can send it: this
        // one neither claims it nor tells its operator about it.
        if (origin == core::RowOrigin::OtherProgram)
            return;
        // One box at a time: e-mails queued while it is open leave their rows
        // pending without another box on top of it.
        if (m_settingsBoxOpen)
            return;
        m_settingsBoxOpen = true;
        const auto closed = qScopeGuard([this] { m_settingsBoxOpen = false; });
        core::messages().error(loc::format(
            loc::text("Emails cannot be sent as the following is not configured:\r\n\r\n%s"),
            {missing}));
        return;
    }
    m_lastSettings = settings;
    enqueue(outboxId, 0, settings);
}

void MailDelivery::enqueue(int outboxId, int expected, const CommSettings &settings)
{
    // Our place in the line is taken now, so e-mails go out in the order
    // their rows were stored. The row is read once the events already
    // waiting have had their turn: as a posted continuation rather than a
    // nested loop, so that a modal box one of them opens (the log-on dialog,
    // a connection-error box) cannot hold this e-mail, and every one queued
    // behind it, until the operator answers the box.
    Delivery placeholder;
    placeholder.outboxId = outboxId;
    placeholder.expected = expected;
    const auto self = m_waiting.insert(m_waiting.end(), std::move(placeholder));
    QMetaObject::invokeMethod(
        this,
        [this, self, settings]() { core::guarded([&]() { compose(self, settings); }); },
        Qt::QueuedConnection);
}

void MailDelivery::compose(std::list<Delivery>::iterator self, const CommSettings &settings)
{
    const int outboxId = self->outboxId;
    bool kept = false;
    struct Release
    {
        MailDelivery *d;
        std::list<Delivery>::iterator it;
        const bool &kept;
        ~Release()
        {
            if (!kept)
                d->m_waiting.erase(it);
            d->startNext();
        }
    } release{this, self, kept};

    const bool shared = sharedStore();
    if (shared) {
        switch (claim(*self)) {
        case Claim::NotOurs:
            return;
        case Claim::Retry:
            kept = true;
            QTimer::singleShot(busyRetryMs(), this, [this, self, settings] {
                core::guarded([&] { compose(self, settings); });
            });
            return;
        case Claim::Ours:
            break;
        }
    }
    // A row claimed here is let go when reading it fails, unless the
    // connection went and took the lock with it.
    auto letGo = qScopeGuard([this, self] {
        if (!self->locked)
            return;
        self->locked = false;
        if (m_dm.database().isReconnecting())
            m_claims.erase(self->outboxId);
        else
            this->release(self->outboxId);
    });

    store::Query &qry = *m_dm.qryOutbox;
    qry.close();
    qry.prepare();
    qry.setParam(QStringLiteral("RecID"), outboxId);
    qry.open();
    if (qry.isEmpty()) {
        // Nothing to send: the update with status 0 changes no row.
        qry.close();
        if (!shared)
            recordStatus(outboxId, 0);
        return;
    }
    Delivery &d = *self;
    d.job.message = composeOutboxMessage(settings.EmailSender,
                                         qry.field(QStringLiteral("Recipients")).asString(),
                                         qry.field(QStringLiteral("Subject")).asString(),
                                         qry.field(QStringLiteral("SiteDetails")).asString(),
                                         qry.field(QStringLiteral("Message")).asString());
    qry.close();
    d.job.transport = transportFor(settings.EmailHost);
    d.job.host = settings.EmailHost;
    d.job.userName = settings.EmailUserName;
    d.job.password = settings.EmailPassword;
    d.problem = messageProblem(d.job.message);
    if (d.problem.isEmpty())
        d.job.mime = toMime(d.job.message, core::now(), newMessageId(settings.EmailSender));
    d.ready = true;
    kept = true;
    letGo.dismiss();
}

MailDelivery::Claim MailDelivery::claim(Delivery &d)
{
    store::Database &db = m_dm.database();
    const int id = d.outboxId;
    try {
        if (d.locked) {
            const auto c = m_claims.find(id);
            if (c == m_claims.end()) {
                d.locked = false; // taken over while the connection was away
                return Claim::NotOurs;
            }
            // Its lock went with the connection: whether it is still ours is
            // settled when the connection is back, not on a new one here.
            if (c->second == Hold::Lost)
                return Claim::Retry;
        }
        if (!d.locked) {
            // Already ours at another place in the line.
            if (m_claims.count(id))
                return Claim::NotOurs;
            // Each claim taken here is let go once, by release().
            if (!db.coordination().tryClaimMail(id))
                return Claim::NotOurs; // another console is sending it
            m_claims[id] = Hold::Held;
            d.locked = true;
        }
        // Read again under the lock: a row another console has sent (or
        // failed) since the event is left alone.
        store::Statement read = db.run(kStatusOf, {id});
        const int status = read.next() ? read.value(0).toInt() : -1;
        read.finish();
        if (status != d.expected) {
            d.locked = false;
            release(id);
            return Claim::NotOurs;
        }
        if (status != kSending) {
            // Marked before the transfer, and committed: the e-mail history
            // shows it, and a sender's death is told from a row never tried.
            store::WriteScope scope(db);
            if (!db.tryWriteLock())
                return Claim::Retry;
            db.run(kSetStatus, {kSending, id}).finish();
            scope.commit();
            d.expected = kSending;
            emit sendingStarted(id);
        }
        return Claim::Ours;
    } catch (const store::EStoreError &) {
        if (!db.isReconnecting()) {
            if (std::exchange(d.locked, false))
                release(id);
            throw;
        }
        // The lock went with the connection: offered again once it is back.
        if (std::exchange(d.locked, false))
            m_claims.erase(id);
        if (!m_reoffer.contains(id))
            m_reoffer << id;
        return Claim::NotOurs;
    }
}

void MailDelivery::release(int outboxId)
{
    m_claims.erase(outboxId);
    store::Database &db = m_dm.database();
    if (!db.isOpen() || db.isReconnecting())
        return; // gone with the connection
    try {
        db.coordination().releaseMail(outboxId);
    } catch (const store::EStoreError &e) {
        // Lost with the connection, or held until this program closes.
        qWarning("E-mail %d: its lock could not be let go: %s", outboxId,
                 qUtf8Printable(e.message()));
    }
}

void MailDelivery::startNext()
{
    // A claim whose lock went with the connection waits for its return; one
    // another console has taken over meanwhile is not sent from here.
    while (!m_inFlight && !m_waiting.empty() && m_waiting.front().ready &&
           m_waiting.front().locked) {
        const auto c = m_claims.find(m_waiting.front().outboxId);
        if (c != m_claims.end() && c->second == Hold::Lost)
            return;
        if (c != m_claims.end())
            break;
        m_waiting.pop_front();
    }
    if (m_inFlight || m_waiting.empty() || !m_waiting.front().ready)
        return;
    Delivery d = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_inFlight = true;
    const int id = d.outboxId;
    const int port = d.job.transport.port;
    if (!d.problem.isEmpty()) {
        // Composing failed: the outcome takes the same road as a transfer's.
        const SmtpResult failed{false, d.problem};
        QMetaObject::invokeMethod(
            this, [this, id, port, failed]() { finished(id, port, failed); }, Qt::QueuedConnection);
        return;
    }
    SmtpClient *client = m_client.get();
    QMetaObject::invokeMethod(
        m_worker.get(),
        [this, client, id, port, job = std::move(d.job)]() {
            const SmtpResult result = client->send(job);
            QMetaObject::invokeMethod(
                this, [this, id, port, result]() { finished(id, port, result); },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void MailDelivery::finished(int outboxId, int port, const SmtpResult &result)
{
    m_inFlight = false;
    const int status = result.ok ? 1 : 2;
    const bool shared = sharedStore();
    // Runs as a posted event: nothing may leave it as an exception.
    try {
        if (shared)
            settle(outboxId, {status, result.error});
        else
            recordStatus(outboxId, status);
    } catch (const std::exception &e) {
        const auto *se = dynamic_cast<const store::EStoreError *>(&e);
        core::messages().error(se ? se->message() : QString::fromLocal8Bit(e.what()));
    }
    if (!shared)
        emit statusRecorded(outboxId, status, result.error);
    // The next e-mail goes out while the box below waits for the operator.
    startNext();
    if (!result.ok && m_connectErrorGuard == 0) {
        ++m_connectErrorGuard;
        core::messages().error(
            result.noEncryption
                ? result.error
                : loc::format(
                      loc::text("Enable to connect to SMTP Server - Please check that your "
                                "anti-virus software will allow outbound traffic on port %d"),
                      {port}));
        m_connectErrorGuard = std::max(0, m_connectErrorGuard - 1);
    }
}

void MailDelivery::recordStatus(int outboxId, int status)
{
    store::Query &upd = *m_dm.updOutbox;
    upd.close();
    upd.setLine(1, QStringLiteral("SET Status = :Status"));
    upd.setParam(QStringLiteral("Status"), status);
    upd.setParam(QStringLiteral("AID"), outboxId);
    upd.execSql();
    m_dm.qryOutbox->close();
}

bool MailDelivery::settle(int outboxId, const Outcome &outcome)
{
    const auto c = m_claims.find(outboxId);
    if (c == m_claims.end()) {
        // Taken over by another console while this one's connection was
        // away: its outcome is the one that counts.
        m_unsettled.erase(outboxId);
        return false;
    }
    m_unsettled[outboxId] = outcome;
    if (c->second == Hold::Lost)
        return false; // written once the connection is back and the lock still ours
    store::Database &db = m_dm.database();
    try {
        store::WriteScope scope(db);
        if (!db.tryWriteLock()) {
            m_settleTimer.start(busyRetryMs());
            return false;
        }
        db.run(kSetStatus, {outcome.status, outboxId}).finish();
        scope.commit();
    } catch (const store::EStoreError &) {
        if (db.isReconnecting())
            return false;
        // The row stays ours, marked as being sent, and is written later:
        // letting it go now would have it sent again.
        m_settleTimer.start(1000);
        throw;
    }
    m_unsettled.erase(outboxId);
    release(outboxId);
    emit statusRecorded(outboxId, outcome.status, outcome.error);
    return true;
}

void MailDelivery::settleWaiting()
{
    const auto waiting = m_unsettled;
    for (const auto &[id, outcome] : waiting) {
        try {
            settle(id, outcome);
        } catch (const store::EStoreError &e) {
            qWarning("E-mail %d: its outcome could not be stored yet: %s", id,
                     qUtf8Printable(e.message()));
        }
    }
}

void MailDelivery::connectionLost()
{
    for (auto &[id, hold] : m_claims)
        hold = Hold::Lost;
}

void MailDelivery::connectionBack()
{
    store::Database &db = m_dm.database();
    if (!sharedStore() || db.isReconnecting())
        return;
    // Each lost claim is taken again where no other console has taken the
    // row over meanwhile.
    std::vector<int> lost;
    for (const auto &[id, hold] : m_claims) {
        if (hold == Hold::Lost)
            lost.push_back(id);
    }
    try {
        for (const int id : lost) {
            if (!db.coordination().tryClaimMail(id)) {
                m_claims.erase(id);
                m_unsettled.erase(id);
                continue;
            }
            m_claims[id] = Hold::Held;
            store::Statement read = db.run(kStatusOf, {id});
            const int status = read.next() ? read.value(0).toInt() : -1;
            read.finish();
            // Still ours: a row being sent, or one whose marking waits for
            // the store.
            const bool marking = status == 0 &&
                                 std::any_of(m_waiting.begin(), m_waiting.end(),
                                             [id](const Delivery &d) { return d.outboxId == id; });
            if (status != kSending && !marking) {
                m_unsettled.erase(id);
                release(id);
            }
        }
    } catch (const store::EStoreError &) {
        if (db.isReconnecting())
            return; // lost again: its next return goes on from here
        throw;
    }
    settleWaiting();
    // Claims cut short before the row was marked go through the line again.
    const CommSettings settings = currentSettings();
    const QList<int> again = std::exchange(m_reoffer, {});
    if (missingSettings(settings).isEmpty()) {
        for (const int id : again)
            enqueue(id, 0, settings);
    }
    startNext();
    sweep();
}

void MailDelivery::sweep()
{
    if (!sharedStore() || m_dm.database().isReconnecting())
        return;
    const CommSettings settings = currentSettings();
    if (!missingSettings(settings).isEmpty())
        return;
    QList<int> abandoned;
    try {
        store::Statement rows = m_dm.database().run(kAbandoned);
        while (rows.next())
            abandoned << rows.value(0).toInt();
    } catch (const store::EStoreError &) {
        return; // the next sweep, or the return of the connection, tries again
    }
    for (const int id : std::as_const(abandoned)) {
        // Rows this console holds, or is about to claim, are not its to sweep.
        if (m_claims.count(id))
            continue;
        const bool queued = std::any_of(m_waiting.begin(), m_waiting.end(),
                                        [id](const Delivery &d) { return d.outboxId == id; });
        if (!queued)
            enqueue(id, kSending, settings);
    }
}

} // namespace mail
