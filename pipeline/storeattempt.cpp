#include "pipeline/storeattempt.h"

#include "core/errors.h"
#include "store/database.h"
#include "store/errors.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace pipeline {

StoreAttempt attemptStore(store::Database &db, const std::function<bool()> &fill)
{
    StoreAttempt result;
    try {
        store::WriteScope scope(db);
        if (!db.tryWriteLock()) {
            result.outcome = StoreAttempt::Busy;
            return result;
        }
        if (!fill()) {
            result.outcome = StoreAttempt::Gone;
            return result;
        }
        scope.commit();
        result.outcome = StoreAttempt::Committed;
    } catch (const store::EEngineError &e) {
        result.outcome = e.isBusy() ? StoreAttempt::Busy : StoreAttempt::Failed;
        result.error = e.message();
    } catch (const core::EAbort &) {
        // Abandoned quietly by a hook: tried again, with no message.
    } catch (const core::Error &e) {
        result.error = e.message();
    } catch (const std::exception &e) {
        result.error = QString::fromLocal8Bit(e.what());
    }
    return result;
}

bool StoreRetry::committed()
{
    const bool reported = m_busyReported || m_failureReported;
    m_busySinceMs = -1;
    m_busyReported = false;
    m_failureRetryMs = 0;
    m_failureReported = false;
    return reported;
}

bool StoreRetry::busy(qint64 nowMs)
{
    if (m_busySinceMs < 0)
        m_busySinceMs = nowMs;
    return nowMs - m_busySinceMs >= kBusyReportMs && !std::exchange(m_busyReported, true);
}

int StoreRetry::failed(bool *report)
{
    m_failureRetryMs = m_failureRetryMs <= 0 ? kFailureRetryMs
                                             : std::min(m_failureRetryMs * 2, kMaxFailureRetryMs);
    if (report)
        *report = !std::exchange(m_failureReported, true);
    return m_failureRetryMs;
}

} // namespace pipeline
