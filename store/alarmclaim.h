#pragma once

#include <QString>

#include <functional>

namespace store {

class TDMod;

// The current Pending row, taken by this console while its operator files
// it: on a store shared by several consoles no two operators handle one
// alarm. Held until destroyed; nothing is held on a store file, which has
// one console.
class AlarmClaim
{
public:
    enum class Outcome { Taken, HandledElsewhere, AlreadyHandled, NoAlarm };
    // Takes the current Pending row of dm's cursor for the logged-on operator.
    explicit AlarmClaim(TDMod &dm);
    ~AlarmClaim();
    AlarmClaim(const AlarmClaim &) = delete;
    AlarmClaim &operator=(const AlarmClaim &) = delete;

    Outcome outcome() const { return m_outcome; }
    bool taken() const { return m_outcome == Outcome::Taken; }
    // Who handles or handled the alarm, when it was not taken.
    QString holder() const { return m_holder; }
    // The operator's message for an alarm not taken; empty when taken.
    QString refusal() const;

    // Whether the row still stands in the store (inside the unit of work
    // that files it, so that an alarm is filed once).
    static bool stillPending(TDMod &dm, qint64 rowid);
    // The operator who filed the History row of this Pending row, if any.
    static QString filedBy(TDMod &dm, const QVariant &dateTime, const QVariant &accountNo,
                           const QVariant &eventCode, const QVariant &eventDesc);

    // For tests: runs after a refused claim, before its holder is asked
    // for, where another console may let go meanwhile.
    static void setRefusedHookForTests(std::function<void()> hook);

private:
    void release();
    static std::function<void()> s_refusedHook;

    TDMod &m_dm;
    Outcome m_outcome = Outcome::NoAlarm;
    QString m_holder;
    qint64 m_id = -1; // the Pending ID whose lock is held
};

} // namespace store
