#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <deque>
#include <functional>

namespace core {

// How much a notice matters to the operator.
enum class NoticeLevel
{
    Info,    // for the record (a link opened again after it was reported)
    Warning, // something is wrong, no alarm is at stake yet
    Alarm,   // alarms may be missed: sounds, and stays in the status bar until seen
};

// Renders a notice's text in the language in use (run again at a switch).
using NoticeText = std::function<QString()>;
// Renders the one entry that stands for many sources of a kind.
using NoticeSummary = std::function<QString(int sources)>;

// One thing the operator must know, told by the alarm path, the links, the
// store or supervision: one entry per kind and source, counted when it
// comes again.
struct Notice
{
    quint64 id = 0;
    QString kind;   // what happened: "receiver.offline", "dc09.unknown", ...
    QString source; // where: a link, a transmitter, an account; "*" for a summary
    NoticeLevel level = NoticeLevel::Warning;
    NoticeText text;
    QDateTime firstSeen;
    QDateTime lastSeen;
    int count = 1;        // times raised (for a summary: sources)
    bool resolved = false; // its cause has ended
    bool seen = false;     // the operator has looked at it
    bool summary = false;  // stands for count sources of the kind
    NoticeSummary summaryText;

    QString render() const
    {
        if (summary)
            return summaryText ? summaryText(count) : QString();
        return text ? text() : QString();
    }
};

// The notice area's contents: bounded, never modal, never waited for.
// Raising a notice costs a hash look-up: a flood of them is cheap, and a
// flood of distinct sources of one kind becomes one summary entry.
class Notices : public QObject
{
    Q_OBJECT
public:
    // Entries kept at most; the oldest resolved ones go first.
    static constexpr int kMaxEntries = 200;
    // More new sources of one kind than this within kFloodWindowSecs, and the
    // kind's further new sources are counted in one summary entry, for as
    // long as new ones keep coming within kFloodWindowSecs of each other.
    static constexpr int kFloodSources = 10;
    static constexpr int kFloodWindowSecs = 60;

    explicit Notices(QObject *parent = nullptr);

    // Raises the notice of kind and source, or counts it again. A kind that
    // may come from many sources gives its summary text.
    void raise(const QString &kind, const QString &source, NoticeLevel level, NoticeText text,
               NoticeSummary summary = {});
    // The cause ended: the entry of kind and source (every entry of the kind
    // when source is empty) is marked resolved, and goes from the status bar.
    void resolve(const QString &kind, const QString &source = {});
    // The operator dismissed it: removed.
    void dismiss(quint64 id);
    // Every resolved entry removed.
    void dismissResolved();
    // The operator looked at the notice area.
    void markAllSeen();
    void clear(); // for tests

    // Newest first: the one raised or counted last leads.
    const std::deque<Notice> &entries() const { return m_entries; }
    const Notice *find(const QString &kind, const QString &source) const;
    // Alarm entries, not resolved, the operator has not seen.
    int unseenAlarms() const;
    // The newest unresolved alarm entry not seen yet, or null.
    const Notice *latestUnseenAlarm() const;

signals:
    // The list changed (the notice area repaints once per event-loop turn).
    void changed();
    // An alarm entry was raised or raised again after it was resolved.
    void alarmRaised();
    // News: an entry was made, or one resolved was raised again (not sent
    // when an entry is only counted again). Its text as it reads now.
    void raised(const QString &kind, const QString &text);

private:
    struct Flood
    {
        std::deque<QDateTime> newSources; // when each recent new source came
        QDateTime lastNewSource;          // while flooding: the latest new source
        bool flooding = false;
        QSet<QString> summarised; // sources counted in the summary (bounded)
    };
    Notice *entry(const QString &kind, const QString &source);
    // Moves the entry to the front (it is the newest now); returns it there.
    Notice &toFront(Notice *n);
    // Whether a new source of kind goes into the kind's summary.
    bool summarise(Flood &flood, const QDateTime &now);
    // A summary that ended or went: its sources count as new again.
    void forgetSummary(const Notice &n);
    void trim();
    void scheduleChanged();

    std::deque<Notice> m_entries;
    QHash<QString, Flood> m_floods; // by kind
    quint64 m_nextId = 1;
    bool m_changeScheduled = false;
};

// The program's one notice area.
Notices &notices();

} // namespace core
