#include "pipeline/intake.h"

#include "core/notices.h"
#include "localization/format.h"
#include "localization/texts.h"
#include "store/database.h"
#include "store/tdmod.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace pipeline {

using namespace Qt::StringLiterals;

namespace {

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const QString kBusyNotice = u"store.busy"_s;
const QString kFailedNotice = u"store.failed"_s;

} // namespace

Intake &Intake::of(store::TDMod &dm)
{
    if (auto *existing = dm.findChild<Intake *>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new Intake(dm);
}

Intake::Intake(store::TDMod &dm) : QObject(&dm), m_dm(dm)
{
    const auto timer = [this] {
        auto *t = new QTimer(this);
        t->setSingleShot(true);
        connect(t, &QTimer::timeout, this, &Intake::process);
        return t;
    };
    m_resumeTimer = timer();
    m_retryTimer = timer();
    m_giveWayTimer = timer();
    // Supervision's events take the same road as received ones.
    dm.setSyntheticSink([this](const store::CommsRow &row) { submitSynthetic(row); });
}

Intake::~Intake()
{
    // The data module is being destroyed: nothing here touches it any more.
}

bool Intake::attached(const IntakeSource *source) const
{
    return std::find(m_sources.cbegin(), m_sources.cend(), source) != m_sources.cend();
}

void Intake::attach(IntakeSource *source)
{
    if (!attached(source))
        m_sources.push_back(source);
}

void Intake::detach(IntakeSource *source)
{
    std::erase(m_sources, source);
    std::erase_if(m_queue, [this, source](IntakeItem &item) {
        if (item.source != source)
            return false;
        // A source's own event (a transmitter that fell silent) has no
        // sender to repeat it: it stays, as the intake's own.
        if (item.payload.isEmpty() && !item.rows.isEmpty()) {
            item.source = nullptr;
            ++m_counts[nullptr];
            return false;
        }
        return true;
    });
    m_counts.remove(source);
}

bool Intake::hasRoom(const IntakeSource *source) const
{
    return m_counts.value(source) < kMaxPerSource;
}

std::size_t Intake::queued(const IntakeSource *source) const
{
    return source ? m_counts.value(source) : m_queue.size();
}

void Intake::submit(IntakeItem item)
{
    if (item.arrivedMs == 0)
        item.arrivedMs = monotonicMs();
    ++m_counts[item.source];
    m_queue.push_back(std::move(item));
}

bool Intake::holds(const IntakeSource *source,
                   const std::function<bool(const IntakeItem &)> &which) const
{
    return std::any_of(m_queue.cbegin(), m_queue.cend(), [&](const IntakeItem &item) {
        return item.source == source && which(item);
    });
}

void Intake::drop(const IntakeSource *source, const std::function<bool(const IntakeItem &)> &which)
{
    std::erase_if(m_queue, [&](const IntakeItem &item) {
        if (item.source != source || !which(item))
            return false;
        --m_counts[source];
        return true;
    });
}

void Intake::submitSynthetic(const store::CommsRow &row)
{
    IntakeItem item;
    item.rows.append(row);
    submit(std::move(item));
    // From the top of the event loop: the caller may be inside a unit of work.
    if (!m_running)
        resumeLater(m_resumeTimer, 0);
}

bool Intake::pullAll(bool poll)
{
    bool any = false;
    const std::vector<IntakeSource *> sources = m_sources;
    for (IntakeSource *source : sources) {
        if (attached(source))
            any = source->pull(poll) || any;
    }
    return any;
}

void Intake::settleAll()
{
    const std::vector<IntakeSource *> sources = m_sources;
    for (IntakeSource *source : sources) {
        if (attached(source))
            source->settle();
    }
}

void Intake::resumeLater(QTimer *timer, int ms)
{
    if (!timer->isActive())
        timer->start(ms);
}

void Intake::process()
{
    // Items are handled one at a time, in the order they came. Nothing in
    // here waits for the store or dispatches events; the guard is for a
    // caller that reaches us from inside a step of the loop.
    if (m_running)
        return;
    QPointer<Intake> self(this);
    m_running = true;
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        pullAll(false);
        if (!self)
            return;
        if (m_queue.empty() && !pullAll(true))
            break;
        if (!self)
            return;
        if (m_queue.empty())
            continue;
        // A flood is taken in slices, so that the timers run on time and the
        // screen repaints between them.
        if (slice.elapsed() >= kSliceMs) {
            resumeLater(m_resumeTimer, 0);
            break;
        }
        // The store refused the item at the front: everything waits behind
        // it, in order, until the retry.
        if (m_retryTimer->isActive())
            break;
        // Closing: no answer, the sender repeats it to the next start.
        // Nothing to store: answered in its turn.
        const bool closing = m_dm.AppClosing();
        if (closing || m_queue.front().rows.isEmpty()) {
            IntakeItem item = std::move(m_queue.front());
            m_queue.pop_front();
            --m_counts[item.source];
            if (item.source && closing)
                item.source->refused(item);
            else if (item.source)
                item.source->answer(item);
            if (!self)
                return;
            continue;
        }
        // Another handler's unit of work is open below us (we run inside
        // one of its boxes): a row stored now would commit or roll back with
        // it, after its answer had gone.
        if (m_dm.database().inUnitOfWork()) {
            resumeLater(m_giveWayTimer, kGiveWayRetryMs);
            break;
        }
        storeGroup();
        if (!self)
            return;
    }
    settleAll();
    if (self)
        m_running = false;
}

void Intake::storeGroup()
{
    QPointer<Intake> self(this);
    std::vector<IntakeItem> taken;
    const int limit = m_singleItems > 0 || m_storeUnprocessed ? 1 : kMaxGroupItems;
    const bool processNow = !m_storeUnprocessed;
    const StoreAttempt attempt = attemptStore(m_dm.database(), [&]() {
        for (IntakeSource *source : std::vector<IntakeSource *>(m_sources))
            source->unitStarting();
        QElapsedTimer group;
        group.start();
        while (!m_queue.empty() && int(taken.size()) < limit &&
               (taken.empty() || group.elapsed() < kMaxGroupMs)) {
            IntakeItem &front = m_queue.front();
            if (front.rows.isEmpty())
                break; // answered in its turn, after what is stored before it
            const bool repeat = front.source && front.source->isRepeat(front);
            front.repeat = repeat;
            if (front.source)
                front.source->taking(front);
            taken.push_back(std::move(front));
            m_queue.pop_front();
            --m_counts[taken.back().source];
            if (repeat)
                continue; // the one answer of the first answers both
            for (const store::CommsRow &row : std::as_const(taken.back().rows)) {
                m_dm.StoreEvent(row, processNow);
                if (!self)
                    return false;
            }
        }
        return true;
    });
    if (!self || attempt.outcome == StoreAttempt::Gone)
        return;
    if (attempt.outcome == StoreAttempt::Committed) {
        m_singleItems = std::max(0, m_singleItems - int(taken.size()));
        if (!taken.empty())
            m_storeUnprocessed = false;
        // The store takes alarms again: what was told of it is over.
        if (m_retry.committed()) {
            core::notices().resolve(kBusyNotice);
            core::notices().resolve(kFailedNotice);
        }
        // Each source reads what its peers sent meanwhile, then the answers
        // go out in order.
        std::vector<IntakeSource *> sources;
        for (const IntakeItem &item : taken) {
            if (item.source &&
                std::find(sources.cbegin(), sources.cend(), item.source) == sources.cend())
                sources.push_back(item.source);
        }
        for (IntakeSource *source : sources) {
            if (!attached(source))
                continue;
            std::vector<IntakeItem *> mine;
            for (IntakeItem &item : taken) {
                if (item.source == source)
                    mine.push_back(&item);
            }
            source->committed(mine);
            if (!self)
                return;
        }
        for (const IntakeItem &item : taken) {
            if (item.source && attached(item.source))
                item.source->answer(item);
            if (!self)
                return;
        }
        // Out now: a receiver that waits for each answer sends its next frame
        // at once, and the loop finds it without a turn of the event loop.
        for (IntakeSource *source : sources) {
            if (attached(source))
                source->settle();
            if (!self)
                return;
        }
        return;
    }
    // Nothing of this unit is stored: every item goes back where it was, but
    // for those of sources gone meanwhile.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (it->source && (!attached(it->source) || !it->source->keep(*it)))
            continue;
        ++m_counts[it->source];
        m_queue.push_front(std::move(*it));
    }
    if (attempt.outcome == StoreAttempt::Busy) {
        // Held by another program, or its server away: tried again soon, and
        // the operator is told when it lasts.
        if (m_retry.busy(monotonicMs())) {
            const bool away = m_dm.database().isReconnecting();
            core::notices().raise(kBusyNotice, QString(), core::NoticeLevel::Alarm, [away] {
                return away ? loc::text("Received alarms are waiting: the store's server cannot "
                                        "be reached. They are stored and acknowledged as soon "
                                        "as it is back.")
                            : loc::text("Received alarms are waiting: the store is held by "
                                        "another program. They are stored and acknowledged as "
                                        "soon as it is free.");
            });
        }
        m_retryTimer->start(StoreRetry::kLockRetryMs);
        return;
    }
    if (taken.size() > 1) {
        // One at a time, so that the one that fails is found.
        m_singleItems = int(taken.size());
        return;
    }
    if (!taken.empty() && processNow) {
        // Processing it in the same unit of work failed: stored alone, it is
        // answered, and the processor's own retry takes it up.
        m_storeUnprocessed = true;
        return;
    }
    // The row itself cannot be stored (a full disk, a failing store): it
    // waits with everything behind it, and is tried again.
    bool report = false;
    const int pause = m_retry.failed(&report);
    if (!attempt.error.isEmpty() && report) {
        const QString error = attempt.error;
        core::notices().raise(kFailedNotice, QString(), core::NoticeLevel::Alarm, [error] {
            return loc::format(loc::text("A received alarm cannot be stored: %s. It is not "
                                         "acknowledged, and it is tried again until it is "
                                         "stored."),
                               {error});
        });
    }
    m_retryTimer->start(pause);
}

} // namespace pipeline
