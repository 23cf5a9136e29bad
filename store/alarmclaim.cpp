#include "store/alarmclaim.h"

#include "localization/format.h"
#include "localization/texts.h"
#include "store/errors.h"
#include "store/tdmod.h"

#include <utility>

namespace store {

std::function<void()> AlarmClaim::s_refusedHook;

void AlarmClaim::setRefusedHookForTests(std::function<void()> hook)
{
    s_refusedHook = std::move(hook);
}

// An alarm being handled is claimed by the console's session, which ends
// with its connection: a console that dies holds no alarm.
AlarmClaim::AlarmClaim(TDMod &dm) : m_dm(dm)
{
    Table &pending = *dm.tbPending;
    if (!pending.isOpen() || pending.isEmpty())
        return;
    Database &db = dm.database();
    Coordination &consoles = db.coordination();
    if (!consoles.isShared()) {
        m_outcome = Outcome::Taken;
        return;
    }
    // The alarm the operator sees now: the one meant, even when what the
    // other consoles announced moves the cursor on.
    const qint64 rowid = pending.currentRowId();
    const qint64 id = pending.field(QStringLiteral("ID")).value().toLongLong();
    const QVariant dateTime = pending.field(QStringLiteral("DateTime")).value();
    const QVariant accountNo = pending.field(QStringLiteral("AccNo")).value();
    const QVariant eventCode = pending.field(QStringLiteral("EventCode")).value();
    const QVariant eventDesc = pending.field(QStringLiteral("EventDesc")).value();
    const auto handled = [&] {
        m_holder = filedBy(dm, dateTime, accountNo, eventCode, eventDesc);
        m_outcome = Outcome::AlreadyHandled;
    };
    db.deliverNotices();
    if (!pending.holds(rowid)) {
        handled();
        return;
    }
    if (!consoles.tryClaimAlarm(id, dm.currentOperator.name)) {
        if (s_refusedHook)
            s_refusedHook();
        m_holder = consoles.alarmHolder(id);
        // No holder: the other console let go after filing it, or without.
        if (m_holder.isEmpty() && !stillPending(dm, rowid)) {
            handled();
            return;
        }
        m_outcome = Outcome::HandledElsewhere;
        return;
    }
    m_id = id;
    try {
        if (!stillPending(dm, rowid)) {
            handled();
            return;
        }
    } catch (...) {
        // Not constructed, so not destroyed: the alarm is let go here, or
        // no other console could file it until this one's session ends.
        release();
        throw;
    }
    m_outcome = Outcome::Taken;
}

AlarmClaim::~AlarmClaim()
{
    release();
}

void AlarmClaim::release()
{
    if (m_id < 0)
        return;
    const qint64 id = std::exchange(m_id, -1);
    Database &db = m_dm.database();
    if (db.isReconnecting())
        return; // the lock went with the connection
    try {
        db.coordination().releaseAlarm(id);
    } catch (const EStoreError &e) {
        // Lost with the connection, or held until this console's session ends.
        qWarning("Store: releasing alarm %lld failed: %s", id, qUtf8Printable(e.message()));
    }
    // The removal filed here, and any by others, reach the cursors now.
    db.deliverNotices();
}

QString AlarmClaim::refusal() const
{
    const QString who = m_holder.isEmpty() ? loc::text("another operator") : m_holder;
    switch (m_outcome) {
    case Outcome::HandledElsewhere:
        return loc::format(loc::text("This alarm is being handled at another console by %s"), {who});
    case Outcome::AlreadyHandled:
        return loc::format(loc::text("This alarm has already been handled by %s"), {who});
    case Outcome::Taken:
    case Outcome::NoAlarm:
        break;
    }
    return {};
}

bool AlarmClaim::stillPending(TDMod &dm, qint64 rowid)
{
    Statement q = dm.database().run(QStringLiteral("SELECT ID FROM Pending WHERE rowid = ?"), {rowid});
    return q.next();
}

QString AlarmClaim::filedBy(TDMod &dm, const QVariant &dateTime, const QVariant &accountNo,
                            const QVariant &eventCode, const QVariant &eventDesc)
{
    Statement q = dm.database().run(
        QStringLiteral("SELECT Operator FROM History WHERE AccNo = ? AND DateTime = ? "
                       "AND EventCode = ? AND EventDesc = ? ORDER BY ID DESC LIMIT 1"),
        {accountNo, dateTime, eventCode, eventDesc});
    return q.next() ? q.value(0).toString() : QString();
}

} // namespace store
