/*
 * Keeps the program's notice list newest first, one entry per kind and source, and folds a flood
 * of new sources of one kind into a single summary entry. raise() finds or makes an entry and
 * moves it to the front, then trim() bounds the list. Every change goes out as one deferred
 * changed() signal per event-loop turn. Per-kind Flood state decides when summarising starts and
 * ends, and forgetSummary() clears the remembered sources when a summary entry is resolved or
 * removed.
 */
#include "core/notices.h"

#include "core/clock.h"

#include <QTimer>

#include <algorithm>

namespace core {

namespace {

// Sources remembered as counted in a summary; past this each message counts.
constexpr int kMaxSummarised = 4096;

} // namespace

Notices::Notices(QObject *parent) : QObject(parent) {}

Notice *Notices::entry(const QString &kind, const QString &source)
{
    for (Notice &n : m_entries) {
        if (n.kind == kind && n.source == source)
            return &n;
    }
    return nullptr;
}

const Notice *Notices::find(const QString &kind, const QString &source) const
{
    return const_cast<Notices *>(this)->entry(kind, source);
}

Notice &Notices::toFront(Notice *n)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [n](const Notice &e) { return &e == n; });
    // Erasing from the middle of a deque invalidates references into it, so callers go on with the
    // returned front reference only; an entry already in front stays where it is.
    if (it != m_entries.begin()) {
        Notice moved = std::move(*it);
        m_entries.erase(it);
        m_entries.push_front(std::move(moved));
    }
    return m_entries.front();
}

bool Notices::summarise(Flood &flood, const QDateTime &now)
{
    // The flood ends once no new source has come for more than kFloodWindowSecs; its remembered
    // sources are cleared so that they count one by one again.
    if (flood.flooding && flood.lastNewSource.secsTo(now) > kFloodWindowSecs) {
        // The flood ebbed: its sources count one by one again.
        flood.flooding = false;
        flood.newSources.clear();
        flood.summarised.clear();
    }
    // Only new sources inside the window count: with kFloodSources at 10, the eleventh new source
    // within 60 seconds finds ten timestamps queued, starts the flood and goes into the summary.
    while (!flood.newSources.empty() && flood.newSources.front().secsTo(now) > kFloodWindowSecs)
        flood.newSources.pop_front();
    if (!flood.flooding && int(flood.newSources.size()) >= kFloodSources)
        flood.flooding = true;
    // While flooding, the queue is not fed; only lastNewSource moves, so each further new source
    // prolongs the flood.
    if (flood.flooding)
        flood.lastNewSource = now;
    else
        flood.newSources.push_back(now);
    return flood.flooding;
}

void Notices::forgetSummary(const Notice &n)
{
    // Only a summary entry stands for the kind's summarised set; clearing it lets those sources be
    // counted again instead of skipped as counted already.
    if (!n.summary)
        return;
    const auto it = m_floods.find(n.kind);
    if (it != m_floods.end())
        it->summarised.clear();
}

void Notices::raise(const QString &kind, const QString &source, NoticeLevel level,
                    NoticeText text, NoticeSummary summary)
{
    const QDateTime now = core::now();
    bool alarm = false;
    bool news = false; // made, or back after it was resolved
    if (Notice *found = entry(kind, source)) {
        Notice &n = toFront(found);
        ++n.count;
        n.lastSeen = now;
        // Back after its cause ended, or grown into an alarm: told anew.
        const bool escalated = level == NoticeLevel::Alarm && n.level != NoticeLevel::Alarm;
        // A repeat of a resolved entry, or one now raised as Alarm at a lower level before, is
        // news and unseen again; a plain repeat only counts and takes the new level and text.
        if (n.resolved || escalated) {
            n.resolved = false;
            n.seen = false;
            alarm = level == NoticeLevel::Alarm;
            news = true;
        }
        n.level = level;
        n.text = std::move(text);
    } else if (summary && summarise(m_floods[kind], now)) {
        // A flood of distinct sources: one entry counts them all.
        Flood &flood = m_floods[kind];
        // Only sources with no entry of their own reach here, and only for kinds raised with a
        // summary text; past kMaxSummarised remembered sources, each repeat counts again.
        if (flood.summarised.contains(source))
            return; // counted already
        if (flood.summarised.size() < kMaxSummarised)
            flood.summarised.insert(source);
        Notice *s = entry(kind, QStringLiteral("*"));
        if (!s) {
            Notice n;
            n.id = m_nextId++;
            n.kind = kind;
            n.source = QStringLiteral("*");
            n.level = level;
            n.summary = true;
            n.count = 0;
            n.firstSeen = now;
            m_entries.push_front(std::move(n));
            s = &m_entries.front();
            alarm = level == NoticeLevel::Alarm;
            news = true;
        }
        Notice &sum = toFront(s);
        // A resolved summary that floods again restarts its count and first-seen time.
        if (sum.resolved) {
            sum.resolved = false;
            sum.seen = false;
            sum.count = 0;
            sum.firstSeen = now;
            alarm = level == NoticeLevel::Alarm;
            news = true;
        }
        sum.summaryText = std::move(summary);
        ++sum.count;
        sum.lastSeen = now;
    } else {
        Notice n;
        n.id = m_nextId++;
        n.kind = kind;
        n.source = source;
        n.level = level;
        n.text = std::move(text);
        n.firstSeen = now;
        n.lastSeen = now;
        m_entries.push_front(std::move(n));
        alarm = level == NoticeLevel::Alarm;
        news = true;
    }
    // The entry told of is at the front now. Also in the program's output,
    // for a station that runs unattended.
    if (news) {
        // Rendered now, so the log line and raised() carry the wording of the language in use.
        const QString told = m_entries.front().render();
        qWarning("Notice (%s): %s", qUtf8Printable(kind), qUtf8Printable(told));
        emit raised(kind, told);
    }
    trim();
    scheduleChanged();
    if (alarm)
        emit alarmRaised();
}

void Notices::resolve(const QString &kind, const QString &source)
{
    bool any = false;
    for (Notice &n : m_entries) {
        // An empty source resolves every entry of the kind, the summary included.
        if (n.kind == kind && (source.isEmpty() || n.source == source) && !n.resolved) {
            n.resolved = true;
            forgetSummary(n);
            any = true;
        }
    }
    if (any)
        scheduleChanged();
}

void Notices::dismiss(quint64 id)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [id](const Notice &n) { return n.id == id; });
    if (it == m_entries.end())
        return;
    forgetSummary(*it);
    m_entries.erase(it);
    scheduleChanged();
}

void Notices::dismissResolved()
{
    const auto before = m_entries.size();
    std::erase_if(m_entries, [this](const Notice &n) {
        if (n.resolved)
            forgetSummary(n);
        return n.resolved;
    });
    if (m_entries.size() != before)
        scheduleChanged();
}

void Notices::markAllSeen()
{
    bool any = false;
    // std::exchange runs first for every entry, and any becomes true if at least one was unseen.
    for (Notice &n : m_entries)
        any = !std::exchange(n.seen, true) || any;
    if (any)
        scheduleChanged();
}

void Notices::clear()
{
    m_entries.clear();
    m_floods.clear();
    scheduleChanged();
}

int Notices::unseenAlarms() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Notice &n) {
        return n.level == NoticeLevel::Alarm && !n.resolved && !n.seen;
    }));
}

const Notice *Notices::latestUnseenAlarm() const
{
    for (const Notice &n : m_entries) {
        if (n.level == NoticeLevel::Alarm && !n.resolved && !n.seen)
            return &n;
    }
    return nullptr;
}

void Notices::trim()
{
    // The oldest resolved entries go first, then the oldest seen ones, then
    // the oldest that are no alarm, then the oldest of all: the list never
    // grows past its bound.
    const auto dropOldest = [this](auto pred) {
        // Walks from the back, where the oldest entries are, and removes just one match per call
        // so the size check runs again.
        for (auto it = m_entries.end(); it != m_entries.begin();) {
            --it;
            if (pred(*it)) {
                forgetSummary(*it);
                m_entries.erase(it);
                return true;
            }
        }
        return false;
    };
    while (int(m_entries.size()) > kMaxEntries) {
        if (dropOldest([](const Notice &n) { return n.resolved; }))
            continue;
        if (dropOldest([](const Notice &n) { return n.seen && n.level != NoticeLevel::Alarm; }))
            continue;
        // An alarm not yet resolved is the last thing to lose.
        if (dropOldest([](const Notice &n) { return n.level != NoticeLevel::Alarm; }))
            continue;
        // Every entry left is an unresolved alarm, so the oldest of them goes.
        forgetSummary(m_entries.back());
        m_entries.pop_back();
    }
}

void Notices::scheduleChanged()
{
    // A flood of notices repaints the area once per turn of the event loop.
    if (std::exchange(m_changeScheduled, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_changeScheduled = false;
        emit changed();
    });
}

Notices &notices()
{
    // Made on first use and never deleted, so it outlives the windows that connect to it.
    static Notices *instance = new Notices;
    return *instance;
}

} // namespace core
