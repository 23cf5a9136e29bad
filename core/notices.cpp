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

void Notices::raise(const QString &kind, const QString &source, NoticeLevel level,
                    NoticeText text, NoticeSummary summary)
{
    const QDateTime now = core::now();
    bool alarm = false;
    const Notice *news = nullptr;
    if (Notice *n = entry(kind, source)) {
        ++n->count;
        n->lastSeen = now;
        n->level = level;
        n->text = std::move(text);
        if (n->resolved) {
            n->resolved = false;
            n->seen = false;
            alarm = level == NoticeLevel::Alarm;
            news = n;
        }
    } else {
        Flood &flood = m_floods[kind];
        while (!flood.newSources.empty() &&
               flood.newSources.front().secsTo(now) > kFloodWindowSecs)
            flood.newSources.pop_front();
        if (flood.newSources.empty())
            flood.summarised.clear();
        if (summary && int(flood.newSources.size()) >= kFloodSources) {
            // A flood of distinct sources: one entry counts them all.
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
                news = s;
            }
            if (s->resolved) {
                s->resolved = false;
                s->seen = false;
                s->count = 0;
                s->firstSeen = now;
                alarm = level == NoticeLevel::Alarm;
                news = s;
            }
            s->summaryText = std::move(summary);
            ++s->count;
            s->lastSeen = now;
        } else {
            if (summary)
                flood.newSources.push_back(now);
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
            news = &m_entries.front();
        }
    }
    if (news)
        emit raised(kind, news->render());
    trim();
    scheduleChanged();
    if (alarm)
        emit alarmRaised();
}

void Notices::resolve(const QString &kind, const QString &source)
{
    bool any = false;
    for (Notice &n : m_entries) {
        if (n.kind == kind && (source.isEmpty() || n.source == source) && !n.resolved) {
            n.resolved = true;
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
    m_entries.erase(it);
    scheduleChanged();
}

void Notices::dismissResolved()
{
    const auto before = m_entries.size();
    std::erase_if(m_entries, [](const Notice &n) { return n.resolved; });
    if (m_entries.size() != before)
        scheduleChanged();
}

void Notices::markAllSeen()
{
    bool any = false;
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
    // the oldest of all: the list never grows past its bound.
    const auto dropOldest = [this](auto pred) {
        for (auto it = m_entries.end(); it != m_entries.begin();) {
            --it;
            if (pred(*it)) {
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
    static Notices *instance = new Notices;
    return *instance;
}

} // namespace core
