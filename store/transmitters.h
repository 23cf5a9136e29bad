#pragma once

#include <QList>
#include <QString>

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
    bool encRequired = false;
    int superviseMins = 0; // 0: not supervised

    bool operator==(const Transmitter &) const = default;
};

// What is wrong with a transmitter's values, for the operator; empty when
// nothing is. Hex fields are compared and stored in upper case.
QString transmitterError(const Transmitter &t);
Transmitter normalized(Transmitter t);

// The Transmitters table. Edits run in a unit of work of their own and
// throw the store's errors; a second transmitter with the same line prefix
// and account is refused by the store.
class TransmitterStore
{
public:
    explicit TransmitterStore(Database &db) : m_db(db) {}

    QList<Transmitter> all();
    QList<Transmitter> forAccount(const QString &accountNo);
    // Stores a new transmitter and gives it its number.
    void insert(Transmitter &t);
    void update(const Transmitter &t);
    void remove(int id);

    static constexpr int kMaxSuperviseMins = 7 * 24 * 60;

private:
    QList<Transmitter> select(const QString &where, const QVariantList &values);
    Database &m_db;
};

} // namespace store
