#include "store/alarmclaim.h"

#include "localization/format.h"
#include "localization/texts.h"
#include "store/errors.h"
#include "store/tdmod.h"

#include <QUrl>

#include <utility>

namespace store {

namespace {

// The operator's name as the server's sessions show it: printable ASCII
// only, at most 63 bytes, so anything else is escaped and cut at an escape.
QString sessionName(const QString &operatorName)
{
    QString name = QString::fromLatin1(QUrl::toPercentEncoding(operatorName, " "));
    while (name.size() > 63) {
        name.chop(1);
        const qsizetype escape = name.lastIndexOf(QLatin1Char('%'));
        if (escape >= 0 && escape > name.size() - 3)
            name.truncate(escape);
    }
    return name;
}

QString operatorOfSession(const QString &sessionName)
{
    return QUrl::fromPercentEncoding(sessionName.toLatin1());
}

} // namespace

// The alarms being handled hold session locks (7413, Pending ID), which end
// with the console's connection: a console that dies holds no alarm.
AlarmClaim::AlarmClaim(TDMod &dm) : m_dm(dm)
{
    Table &pending = *dm.tbPending;
    if (!pending.isOpen() || pending.isEmpty())
        return;
    Database &db = dm.database();
    if (!db.isServer()) {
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
    db.run(QStringLiteral("SELECT set_config('application_name', ?, 1 = 0)"),
           {sessionName(dm.currentOperator.name)});
    Statement lock = db.run(QStringLiteral("SELECT pg_try_advisory_lock(7413, ?)"), {id});
    const bool got = lock.next() && lock.value(0).toBool();
    lock.finish();
    if (!got) {
        Statement who = db.run(
            QStringLiteral("SELECT a.application_name FROM pg_locks l "
                           "JOIN pg_stat_activity a ON a.pid = l.pid "
                           "WHERE l.locktype = 'advisory' AND l.classid = 7413 "
                           "AND l.objid = ? AND l.objsubid = 2 AND l.granted "
                           "AND l.database = (SELECT oid FROM pg_database "
                           "WHERE datname = current_database())"),
            {id});
        if (who.next())
            m_holder = operatorOfSession(who.value(0).toString());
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
        db.run(QStringLiteral("SELECT pg_advisory_unlock(7413, ?)"), {id}).finish();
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
