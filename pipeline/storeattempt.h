#pragma once

#include <QString>

#include <functional>

namespace store {
class Database;
}

namespace pipeline {

// One attempt to store received rows in one unit of work, as every road of
// received alarms takes it: the store's write lock is tried once, never
// waited for (nothing on the alarm path waits in a nested event loop), and
// only a commit lets the caller acknowledge what it stored.
struct StoreAttempt
{
    enum Outcome {
        Committed,
        Busy,      // another program holds the store: nothing was written
        Failed,    // the unit rolled back; error says why (empty: abandoned quietly)
        Gone,      // the caller went away while storing (fill said so): rolled back
    };
    Outcome outcome = Failed;
    QString error;
};

// Runs fill inside the unit of work once the lock is held; fill stores its
// rows (through the data module's one road) and returns false when its
// owner went away. Every failure is caught and told in the result.
StoreAttempt attemptStore(store::Database &db, const std::function<bool()> &fill);

// When the store refuses received rows: a held store is tried again soon
// and reported once it lasts; any other failure is tried again after a
// pause that doubles up to a longest, and reported once.
class StoreRetry
{
public:
    static constexpr int kLockRetryMs = 50;
    static constexpr int kBusyReportMs = 5000;
    static constexpr int kFailureRetryMs = 100;
    static constexpr int kMaxFailureRetryMs = 2000;

    // A commit: the next refusal starts afresh. True when the refusals
    // before it had been reported (their report is out of date now).
    bool committed();
    // The store was held at nowMs (a monotonic clock); true the one time
    // it has been held long enough to tell the operator.
    bool busy(qint64 nowMs);
    // Another failure: the pause before the next attempt. *report is true
    // the first time, until a commit.
    int failed(bool *report);

private:
    qint64 m_busySinceMs = -1;
    bool m_busyReported = false;
    int m_failureRetryMs = 0;
    bool m_failureReported = false;
};

} // namespace pipeline
