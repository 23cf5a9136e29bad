#pragma once

#include <QString>

namespace store {

class Database;
class PgEngine;

// What the consoles sharing one store agree on among themselves: who owns
// the receiver links, which alarm an operator is filing, which e-mail a
// console is sending, and whose turn it is to write or to lay the store
// out. The changes the others write are announced through
// Database::listen/notify beside it.
//
// A store file serves one program, so there everything is granted at once;
// on a server the claims are held by the console's session and go with it,
// so a console that dies holds nothing.
class Coordination
{
public:
    virtual ~Coordination() = default;

    // Whether other programs may work on this store at the same time.
    virtual bool isShared() const = 0;

    // The receiver links: one program at a time owns them.
    virtual bool tryOwnReceiver() = 0;
    // Still owned here (true while the server cannot say otherwise).
    virtual bool ownsReceiver() = 0;
    virtual void releaseReceiver() = 0;

    // The alarm (Pending ID) an operator is filing, under the operator's name.
    virtual bool tryClaimAlarm(qint64 pendingId, const QString &operatorName) = 0;
    // The operator whose console holds the alarm; empty when none does.
    virtual QString alarmHolder(qint64 pendingId) = 0;
    virtual void releaseAlarm(qint64 pendingId) = 0;

    // The e-mail (Outbox ID) a console is sending. Each claim taken is let
    // go once.
    virtual bool tryClaimMail(qint64 outboxId) = 0;
    virtual void releaseMail(qint64 outboxId) = 0;
};

class FileCoordination final : public Coordination
{
public:
    bool isShared() const override { return false; }
    bool tryOwnReceiver() override { return true; }
    bool ownsReceiver() override { return true; }
    void releaseReceiver() override {}
    bool tryClaimAlarm(qint64, const QString &) override { return true; }
    QString alarmHolder(qint64) override { return {}; }
    void releaseAlarm(qint64) override {}
    bool tryClaimMail(qint64) override { return true; }
    void releaseMail(qint64) override {}
};

// The consoles of a store on a PostgreSQL server, through advisory locks.
class ServerCoordination final : public Coordination
{
public:
    // The claims run on db's connection, whichever it is after a reconnect.
    explicit ServerCoordination(Database &db) : m_db(db) {}

    bool isShared() const override { return true; }
    bool tryOwnReceiver() override;
    bool ownsReceiver() override;
    void releaseReceiver() override;
    bool tryClaimAlarm(qint64 pendingId, const QString &operatorName) override;
    QString alarmHolder(qint64 pendingId) override;
    void releaseAlarm(qint64 pendingId) override;
    bool tryClaimMail(qint64 outboxId) override;
    void releaseMail(qint64 outboxId) override;

    // The write turn, as SQLite's single writer: taken inside the engine's
    // open transaction and ended with it; false at once while another
    // program writes.
    static bool tryWriteTurn(PgEngine &engine);
    // The layout turn (laying out an empty database, copying a store onto
    // it): waited for inside the engine's open transaction, ended with it.
    static void takeLayoutTurn(PgEngine &engine);

private:
    Database &m_db;
};

} // namespace store
