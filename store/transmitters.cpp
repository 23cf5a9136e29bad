#include "store/transmitters.h"

#include "localization/format.h"
#include "localization/texts.h"
#include "store/database.h"

#include <QVariant>

namespace store {

namespace {

bool isHexText(const QString &text, int min, int max)
{
    if (text.size() < min || text.size() > max)
        return false;
    for (QChar c : text) {
        if (!c.isDigit() && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    }
    return true;
}

const QString kColumns = QStringLiteral(
    "TxID, LinePrefix, TxAccount, AccountNo, AESKey, EncRequired, SuperviseMins");

QString hexNumber(const QString &text)
{
    QString out = text.trimmed().toUpper();
    qsizetype zeros = 0;
    while (zeros + 1 < out.size() && out.at(zeros) == u'0')
        ++zeros;
    return out.mid(zeros);
}

} // namespace

QString transmitterIdentity(const QString &linePrefix, const QString &txAccount)
{
    return hexNumber(linePrefix) + u'#' + hexNumber(txAccount);
}

ETransmitterTaken::ETransmitterTaken(const Transmitter &wanted, const Transmitter &other)
    : core::Error(loc::format(
          loc::text("Line prefix %s, account %s is already registered for account %s."),
          {wanted.linePrefix, wanted.txAccount, other.accountNo})),
      holder(other)
{
}

Transmitter normalized(Transmitter t)
{
    t.linePrefix = t.linePrefix.trimmed().toUpper();
    t.txAccount = t.txAccount.trimmed().toUpper();
    t.accountNo = t.accountNo.trimmed();
    t.aesKey = t.aesKey.trimmed().toUpper();
    t.acceptPlain = t.acceptPlain && !t.aesKey.isEmpty();
    return t;
}

QString transmitterError(const Transmitter &raw)
{
    const Transmitter t = normalized(raw);
    if (!isHexText(t.linePrefix, 1, 6))
        return loc::text("The line prefix must be 1 to 6 hex digits (0-9, A-F).");
    if (!isHexText(t.txAccount, 3, 16))
        return loc::text("The transmitter account must be 3 to 16 hex digits (0-9, A-F).");
    if (t.accountNo.size() != 4)
        return loc::text("The account must have four characters.");
    if (!t.aesKey.isEmpty()
        && !(isHexText(t.aesKey, 32, 32) || isHexText(t.aesKey, 48, 48) || isHexText(t.aesKey, 64, 64)))
        return loc::text("The AES key must be 32, 48 or 64 hex digits (128, 192 or 256 bits).");
    if (t.superviseMins < 0 || t.superviseMins > TransmitterStore::kMaxSuperviseMins)
        return loc::format(loc::text("The supervision interval must be 0 to %d minutes."),
                           {TransmitterStore::kMaxSuperviseMins});
    return {};
}

QList<Transmitter> TransmitterStore::select(const QString &where, const QVariantList &values)
{
    Statement q = m_db.exec(
        QStringLiteral("SELECT %1, EXISTS (SELECT 1 FROM PlainTransmitters p WHERE p.TxID = "
                       "Transmitters.TxID) FROM Transmitters %2 ORDER BY AccountNo, LinePrefix, "
                       "TxAccount")
            .arg(kColumns, where),
        values);
    QList<Transmitter> out;
    while (q.next()) {
        Transmitter t;
        t.id = q.value(0).toInt();
        t.linePrefix = q.value(1).toString();
        t.txAccount = q.value(2).toString();
        t.accountNo = q.value(3).toString();
        t.aesKey = q.value(4).toString();
        t.superviseMins = q.value(6).toInt();
        // EncRequired is written for whoever reads the table; what counts
        // is the key and the station's explicit leave to send plain.
        t.acceptPlain = q.value(7).toBool() && !t.aesKey.isEmpty();
        out << t;
    }
    return out;
}

QList<Transmitter> TransmitterStore::all()
{
    return select({}, {});
}

QList<Transmitter> TransmitterStore::forAccount(const QString &accountNo)
{
    return select(QStringLiteral("WHERE AccountNo = ?"), {accountNo});
}

std::optional<Transmitter> TransmitterStore::holderOf(const Transmitter &t)
{
    const QString identity = transmitterIdentity(t);
    for (const Transmitter &other : all()) {
        if (other.id != t.id && transmitterIdentity(other) == identity)
            return other;
    }
    return std::nullopt;
}

void TransmitterStore::checkFree(const Transmitter &t)
{
    if (const std::optional<Transmitter> holder = holderOf(t))
        throw ETransmitterTaken(t, *holder);
}

void TransmitterStore::setAcceptPlain(const Transmitter &t)
{
    m_db.exec(QStringLiteral("DELETE FROM PlainTransmitters WHERE TxID = ?"), {t.id});
    if (t.acceptPlain)
        m_db.exec(QStringLiteral("INSERT INTO PlainTransmitters (TxID) VALUES (?)"), {t.id});
}

void TransmitterStore::insert(Transmitter &t)
{
    t = normalized(t);
    WriteScope scope(m_db);
    m_db.ensureWriteLock();
    checkFree(t);
    Statement next = m_db.exec(QStringLiteral("SELECT COALESCE(MAX(TxID), 0) + 1 FROM Transmitters"));
    next.next();
    const int id = next.value(0).toInt();
    next = Statement();
    m_db.exec(QStringLiteral("INSERT INTO Transmitters (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(kColumns),
              {id, t.linePrefix, t.txAccount, t.accountNo, t.aesKey, t.encryptionRequired(),
               t.superviseMins});
    Transmitter stored = t;
    stored.id = id;
    setAcceptPlain(stored);
    scope.commit();
    t.id = id;
}

void TransmitterStore::update(const Transmitter &raw)
{
    const Transmitter t = normalized(raw);
    WriteScope scope(m_db);
    m_db.ensureWriteLock();
    checkFree(t);
    m_db.exec(QStringLiteral("UPDATE Transmitters SET LinePrefix = ?, TxAccount = ?, AccountNo = ?, "
                             "AESKey = ?, EncRequired = ?, SuperviseMins = ? WHERE TxID = ?"),
              {t.linePrefix, t.txAccount, t.accountNo, t.aesKey, t.encryptionRequired(),
               t.superviseMins, t.id});
    setAcceptPlain(t);
    scope.commit();
}

void TransmitterStore::remove(int id)
{
    WriteScope scope(m_db);
    m_db.ensureWriteLock();
    m_db.exec(QStringLiteral("DELETE FROM PlainTransmitters WHERE TxID = ?"), {id});
    m_db.exec(QStringLiteral("DELETE FROM Transmitters WHERE TxID = ?"), {id});
    scope.commit();
}

} // namespace store
