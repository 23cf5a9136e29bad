#include "store/coordination.h"

#include "store/database.h"
#include "store/errors.h"
#include "store/pgengine.h"

#include <QUrl>

namespace store {

namespace {

// The advisory locks of the consoles on one database, (class, key):
//   (7412, 1) the write turn, held by a transaction;
//   (7412, 2) the layout turn, held by a transaction;
//   (7412, 3) the receiver links, held by the owner's session;
//   (7413, Pending ID) an alarm being filed, held by the session;
//   (7414, Outbox ID) an e-mail being sent, held by the session.
// Session locks taken twice by one connection need two unlocks.
const QString kWriteTurn = QStringLiteral("SELECT pg_try_advisory_xact_lock(7412, 1)");
const QString kLayoutTurn = QStringLiteral("SELECT pg_advisory_xact_lock(7412, 2)");
const QString kOwnReceiver =
    QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(7412, 3) THEN 1 ELSE 0 END");
const QString kOwnsReceiver =
    QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE locktype = 'advisory' AND classid = 7412 "
                   "AND objid = 3 AND objsubid = 2 AND granted AND pid = pg_backend_pid()");
const QString kReleaseReceiver = QStringLiteral("SELECT pg_advisory_unlock(7412, 3)");
const QString kNameSession = QStringLiteral("SELECT set_config('application_name', ?, 1 = 0)");
const QString kClaimAlarm =
    QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(7413, ?) THEN 1 ELSE 0 END");
const QString kAlarmHolder = QStringLiteral("SELECT a.application_name FROM pg_locks l "
                                            "JOIN pg_stat_activity a ON a.pid = l.pid "
                                            "WHERE l.locktype = 'advisory' AND l.classid = 7413 "
                                            "AND l.objid = ? AND l.objsubid = 2 AND l.granted "
                                            "AND l.database = (SELECT oid FROM pg_database "
                                            "WHERE datname = current_database())");
const QString kReleaseAlarm = QStringLiteral("SELECT pg_advisory_unlock(7413, ?)");
const QString kClaimMail =
    QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(7414, ?) THEN 1 ELSE 0 END");
const QString kReleaseMail = QStringLiteral("SELECT pg_advisory_unlock(7414, ?)");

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

bool granted(Database &db, const QString &sql, const QVariantList &values = {})
{
    Statement q = db.run(sql, values);
    return q.next() && q.value(0).toInt() == 1;
}

} // namespace

bool ServerCoordination::tryOwnReceiver()
{
    return granted(m_db, kOwnReceiver);
}

bool ServerCoordination::ownsReceiver()
{
    Statement q = m_db.run(kOwnsReceiver);
    return !q.next() || q.value(0).toInt() > 0;
}

void ServerCoordination::releaseReceiver()
{
    if (!m_db.isOpen() || m_db.isReconnecting())
        return; // the lock went with the connection
    m_db.run(kReleaseReceiver).finish();
}

bool ServerCoordination::tryClaimAlarm(qint64 pendingId, const QString &operatorName)
{
    // The other consoles read who holds the alarm from the session's name.
    m_db.run(kNameSession, {sessionName(operatorName)}).finish();
    return granted(m_db, kClaimAlarm, {pendingId});
}

QString ServerCoordination::alarmHolder(qint64 pendingId)
{
    Statement who = m_db.run(kAlarmHolder, {pendingId});
    return who.next() ? operatorOfSession(who.value(0).toString()) : QString();
}

void ServerCoordination::releaseAlarm(qint64 pendingId)
{
    if (m_db.isReconnecting())
        return; // the lock went with the connection
    m_db.run(kReleaseAlarm, {pendingId}).finish();
}

bool ServerCoordination::tryClaimMail(qint64 outboxId)
{
    return granted(m_db, kClaimMail, {outboxId});
}

void ServerCoordination::releaseMail(qint64 outboxId)
{
    if (!m_db.isOpen() || m_db.isReconnecting())
        return; // the lock went with the connection
    m_db.run(kReleaseMail, {outboxId}).finish();
}

bool ServerCoordination::tryWriteTurn(PgEngine &engine)
{
    return engine.scalar(kWriteTurn) == QLatin1String("t");
}

void ServerCoordination::takeLayoutTurn(PgEngine &engine)
{
    engine.execute(kLayoutTurn);
}

} // namespace store
