#pragma once

#include "core/errors.h"

#include <QList>
#include <QString>

#include <optional>

namespace store {

class Database;

// An IP alarm transmitter the station expects: known by its line prefix and
// account (as it sends them), reporting for one of our accounts.
struct Transmitter
{
    int id = 0;
    QString linePrefix; // 1 to 6 hex digits, upper case
    QString txAccount;  // 3 to 16 hex digits, upper case
    QString accountNo;  // ours, four characters
    QString aesKey;     // 32, 48 or 64 hex digits, or empty for none
    // With a key, plain messages are refused unless the station lets this
    // transmitter send them too (anyone on the network could).
    bool acceptPlain = false;
    int superviseMins = 0; // 0: not supervised

    bool operator==(const Transmitter &) const = default;
    // Only encrypted messages are taken from it.
    bool encryptionRequired() const { return !aesKey.isEmpty() && !acceptPlain; }
};

// What is wrong with a transmitter's values, for the operator; empty when
// nothing is. Hex fields are compared and stored in upper case.
QString transmitterError(const Transmitter &t);
Transmitter normalized(Transmitter t);

// Who a transmitter is, as its messages name it: line prefix and account are
// hex numbers, so "0" and "00", "0123" and "123" are the same ("0#123").
QString transmitterIdentity(const QString &linePrefix, const QString &txAccount);
inline QString transmitterIdentity(const Transmitter &t)
{
    return transmitterIdentity(t.linePrefix, t.txAccount);
}

// A transmitter refused because another one has the same identity.
class ETransmitterTaken : public core::Error
{
public:
    ETransmitterTaken(const Transmitter &wanted, const Transmitter &other);
    Transmitter holder; // the one registered with that identity
};

// The Transmitters table. Edits run in a unit of work of their own and
// throw the store's errors; a second transmitter with the same line prefix
// and account is refused by the store.
class TransmitterStore
{
public:
    explicit TransmitterStore(Database &db) : m_db(db) {}

    QList<Transmitter> all();
    QList<Transmitter> forAccount(const QString &accountNo);
    // The other transmitter with t's identity, if there is one.
    std::optional<Transmitter> holderOf(const Transmitter &t);
    // Stores a new transmitter and gives it its number. Both refuse one whose
    // identity another has (ETransmitterTaken).
    void insert(Transmitter &t);
    void update(const Transmitter &t);
    void remove(int id);

    static constexpr int kMaxSuperviseMins = 7 * 24 * 60;

private:
    QList<Transmitter> select(const QString &where, const QVariantList &values);
    void checkFree(const Transmitter &t);
    void setAcceptPlain(const Transmitter &t);
    Database &m_db;
};

} // namespace store
