#pragma once

#include "pipeline/storeattempt.h"
#include "store/eventstore.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QTimer;

namespace store {
class TDMod;
}

namespace pipeline {

class IntakeSource;

// One frame or message on its way in: the rows it stores (none: it is only
// answered, in its turn) and what its source needs to answer it.
struct IntakeItem
{
    IntakeSource *source = nullptr; // null: supervision's own, nobody to answer
    // The connection it came on, when it came on one: an item whose
    // connection is gone is still stored, and its answer goes nowhere.
    QPointer<QObject> origin;
    QList<store::CommsRow> rows;
    QByteArray payload;  // the frame or message as it came
    QByteArray answer;   // what goes back once it is stored
    QString sender;      // who sent it, for the source (a transmitter)
    QByteArray content;  // what a repeat must match
    QHostAddress peer;   // a datagram's sender
    quint16 peerPort = 0;
    qint64 arrivedMs = 0; // monotonic clock
    bool logged = false;  // its log line is written (a unit of work that failed)
    bool repeat = false;  // a repeat of one stored before: answered, not stored again
    int epoch = 0;        // the source's own count (of its closes, say) when it came
    int tag = 0;          // the source's own mark
};

// A road by which alarms come in: it reads and cuts its own bytes and writes
// its own answers; the intake stores and decides when to answer.
class IntakeSource
{
public:
    virtual ~IntakeSource() = default;
    // Reads what its connections hold now into the intake; true when it
    // submitted anything. poll: also ask connections that announced nothing.
    virtual bool pull(bool poll) = 0;
    // A unit of work starts: what the last one took is stored or rolled back.
    virtual void unitStarting() {}
    // At the front with rows to store: a repeat of one stored before, answered
    // and not stored again.
    virtual bool isRepeat(const IntakeItem &) const { return false; }
    // Taken into a unit of work, before its commit (its log line, what the
    // next repeat is compared with).
    virtual void taking(IntakeItem &) {}
    // A unit of work committed with these: what the peers sent meanwhile is
    // read before the answers go out, so a repeat sent before them is known.
    virtual void committed(const std::vector<IntakeItem *> &) {}
    // A unit of work with it rolled back: false when it is to be given up
    // unanswered instead of tried again (its connection was closed by us).
    virtual bool keep(const IntakeItem &) const { return true; }
    // Its turn: stored (or nothing to store). Answer it.
    virtual void answer(const IntakeItem &item) = 0;
    // The program closes: neither stored nor answered.
    virtual void refused(const IntakeItem &) {}
    // The loop stops for now: send what was written, end what is answered.
    virtual void settle() {}
};

// The one queue of everything that comes in, from every link and from
// supervision, and the one store-then-answer machine: items wait in the
// order they came; rows at the front are stored and processed in one unit
// of work, and only its commit lets their answers go out, in order. The
// store is never waited for: a refused lock leaves every item where it is
// and tries again from a timer.
class Intake : public QObject
{
    Q_OBJECT
public:
    // A unit of work takes at most this many items, or as many as this many
    // milliseconds take.
    static constexpr int kMaxGroupItems = 64;
    static constexpr int kMaxGroupMs = 20;
    // Longest run before the timers and the screen get a turn.
    static constexpr int kSliceMs = 50;
    // How soon items that gave way to another unit of work are tried again.
    static constexpr int kGiveWayRetryMs = 100;
    // Items one source may have waiting; beyond it the source leaves its
    // bytes unread, or drops datagrams unanswered (the sender repeats).
    static constexpr std::size_t kMaxPerSource = 4096;

    // The intake of a data module: made with it, gone with it.
    static Intake &of(store::TDMod &dm);
    ~Intake() override;

    void attach(IntakeSource *source);
    // The source goes: its items are dropped unanswered (their senders
    // repeat them), but for its own events, which the intake keeps.
    void detach(IntakeSource *source);

    // Queued behind everything before it. A source asks hasRoom before it
    // reads more: a stream's bytes then wait in the network buffers.
    void submit(IntakeItem item);
    bool hasRoom(const IntakeSource *source) const;
    // Whether any of the source's items waits.
    bool holds(const IntakeSource *source,
               const std::function<bool(const IntakeItem &)> &which) const;
    std::size_t queued(const IntakeSource *source = nullptr) const;
    // A source's items that will never be answered (its connections were
    // closed before they were stored): the sender repeats them elsewhere.
    void drop(const IntakeSource *source, const std::function<bool(const IntakeItem &)> &which);
    // A synthetic event: stored in its turn, tried again while the store
    // cannot take it, never waited for.
    void submitSynthetic(const store::CommsRow &row);

    // Runs the loop now, unless it is running already (further down the stack).
    void process();
    bool running() const { return m_running; }

private:
    explicit Intake(store::TDMod &dm);
    bool attached(const IntakeSource *source) const;
    bool pullAll(bool poll);
    void settleAll();
    void storeGroup();
    void resumeLater(QTimer *timer, int ms);

    store::TDMod &m_dm;
    std::deque<IntakeItem> m_queue;
    std::vector<IntakeSource *> m_sources;
    QHash<const IntakeSource *, std::size_t> m_counts;
    QTimer *m_resumeTimer = nullptr;  // the loop again, after giving the event loop a turn
    QTimer *m_retryTimer = nullptr;   // the front item again, after the store refused it
    QTimer *m_giveWayTimer = nullptr; // after another handler's unit of work
    StoreRetry m_retry;
    int m_singleItems = 0;           // items of a failed unit, now stored one per unit
    bool m_storeUnprocessed = false; // the front item failed with its processing: store it alone
    bool m_running = false;
};

} // namespace pipeline
