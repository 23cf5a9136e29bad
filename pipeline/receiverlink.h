#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include "pipeline/linksettings.h"
#include "pipeline/storeattempt.h"

#include <deque>
#include <optional>

class QIODevice;
class QTcpServer;

namespace store {
class TDMod;
}

namespace pipeline {

// What the receiver link needs of the console window.
class LinkConsole
{
public:
    virtual ~LinkConsole() = default;
    // Status bar panels: 0 link status, 3 receiver status.
    virtual void setStatusText(int panel, const QString &text) = 0;
    // The console refresh hook: panel 0 text and the priority count labels.
    virtual void RefreshStatusAndCounts() = 0;
    // The system's default beep.
    virtual void beep() = 0;
};

// Our end of a receiver's automation output: frames cut at DC4, each
// answered with 0x06, logged on request, and every event frame stored as a
// Comms row before it is acknowledged. The frames come over the connections
// to our listening port, over a serial line, or over our connection to a
// receiver that listens; a station has one link for each.
class ReceiverLink : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWatchdogSeconds = 99;
    static constexpr int kMaxFrameLength = 255;
    static constexpr int kMaxBufferedBytes = 64 * 1024;
    // Frames already waiting are stored and processed in one unit of work of
    // at most this many, or as many as this many milliseconds take, then
    // acknowledged each on its own connection.
    static constexpr int kMaxGroupFrames = 64;
    static constexpr int kMaxGroupMs = 20;
    // Longest run of frame handling before the timers and the screen get a turn.
    static constexpr int kSliceMs = 50;
    // A store held by another program is tried again this often. The frames
    // wait meanwhile, in the order they came, and nothing behind them on any
    // connection is stored or acknowledged first.
    static constexpr int kLockRetryMs = StoreRetry::kLockRetryMs;
    // The operator is told once the store has been held this long.
    static constexpr int kBusyReportMs = StoreRetry::kBusyReportMs;
    // Any other failure to store is tried again after a growing pause.
    static constexpr int kFailureRetryMs = StoreRetry::kFailureRetryMs;
    static constexpr int kMaxFailureRetryMs = StoreRetry::kMaxFailureRetryMs;
    // ACK bytes a connection may leave unread before it is closed.
    static constexpr int kMaxUnsentBytes = 64 * 1024;
    // A serial line or a receiver's address that cannot be opened is tried
    // again after a pause that doubles up to the longest.
    static constexpr int kReopenMs = 1000;
    static constexpr int kMaxReopenMs = 30000;
    // A connection to a receiver not made by then has failed.
    static constexpr int kConnectTimeoutMs = 10000;

    ReceiverLink(store::TDMod &dm, LinkConsole &console, QObject *parent = nullptr);
    ~ReceiverLink() override;

    // Listens on the port given as text ("2000") at the listen address.
    // Reports a port that cannot be opened and returns false; with error
    // given, the report goes there instead of a box.
    bool open(const QString &port, QString *error = nullptr);
    // The local address the port listens on, as text: an IPv4 or IPv6
    // address, "localhost", or "any" for every interface. Empty means the
    // loopback address: the receiver program runs on this machine, and
    // nobody else may hand over (or hold up) alarms. Takes effect at open().
    void setListenAddress(const QString &address);
    QString listenAddress() const { return m_listenAddress; }
    // A receiver's serial automation port, opened now and again whenever it
    // cannot be opened or is lost: reported once, tried again with a pause.
    void openSerial(const SerialLine &line);
    // A receiver listening at a network address: we connect to it, and
    // connect again the same way when it refuses or the connection drops.
    void openClient(const ClientAddress &address);
    // Closes the port, the line or the connection, and stops reopening it.
    void close();
    bool isListening() const;
    // Listening, or the serial line or the connection to the receiver is up.
    bool isOpen() const;
    // The link's name, in its reports and boxes; empty for the only link.
    void setName(const QString &name) { m_name = name; }
    QString name() const { return m_name; }
    QString port() const { return m_port; }
    // The port actually listened on (the one chosen when opened on "0").
    quint16 serverPort() const;

    // Start-up: watchdog armed at 99 seconds and TickTmr running.
    void start();
    // No watchdog: a link that is not used has no receiver to miss.
    void disarm();

    bool ReceiverConnected() const;
    int ReceiverWatchdog() const { return m_watchdog; }
    bool LogReceiverMessages() const { return m_log; }
    // Switching it on also makes an existing log file this user's alone.
    void setLogReceiverMessages(bool on);
    // The frame log, "RxWinsock_Log.TXT" in the current directory.
    QString logFileName() const;

    // One frame (without its DC4): log, acknowledge, store. Public so that
    // tests and fuzzers can drive it without a socket. Called while another
    // frame is being handled (from a nested event loop), it is queued and
    // handled right after that one; an event frame also waits while another
    // handler's unit of work on the store is open below it.
    void HandleReceiverFrame(const QByteArray &frame, QIODevice *from = nullptr);
    // Bytes as they come off a connection, cut at DC4 with the same bounds as
    // a socket's, for fuzzers and tests without one; ACKs go nowhere.
    void FeedReceiverBytes(const QByteArray &bytes);
    // The one-second watchdog tick.
    void TickTmrTimer();

    QTimer *TickTmr() const { return m_tickTmr; }

signals:
    // Activity lights: bytes went out / came in.
    void transmitted();
    void received();

private:
    // Where the frames come from.
    enum class Source
    {
        Port,   // connections to our listening port
        Serial, // a serial line we open
        Client, // our connection to a receiver that listens
    };

    // A receiver connection and the characters it sent since its last DC4.
    struct Connection
    {
        QByteArray buffer;
        bool discarding = false; // dropping an overlong run up to its DC4 (no socket)
        // Closed once the frames it sent before are answered: an overlong
        // run may have swallowed a frame, and the receiver matches ACKs to
        // frames in order, so nothing after it may be acknowledged.
        bool closing = false;
        // The last event frame stored from it, to know the receiver's repeat.
        QByteArray lastFrame;
        qint64 lastArrivedMs = -1;
        qint64 lastAckedMs = -1; // -1: not yet acknowledged
    };
    // A cut frame waiting its turn, with the connection its ACK goes back on.
    struct QueuedFrame
    {
        QByteArray frame;
        QPointer<QIODevice> from;
        qint64 arrivedMs = 0; // monotonic clock, when it was cut
        bool logged = false;  // its log line is written (a group that failed)
    };
    // An event frame's Comms values, when the frame is one that is stored.
    struct EventFrame
    {
        int rxNo = 0;
        int lineNo = 0;
        int protocol = 1;
        QString data;
    };

    void TCPortWsAccept();
    void attach(QIODevice *device);
    void TCPortWsDisconnect(QIODevice *device);
    void TCPortTriggerAvail(QIODevice *device);
    void readFrom(QIODevice *device, bool force);
    void cutFrames(QIODevice *device, Connection &connection, const QByteArray &bytes);
    // The serial line or the receiver's address: opened, or tried again later.
    void openDevice();
    void openFailed(const QString &error);
    void reopenLater();
    void processQueue();
    void readWaitingBytes();
    // Reads what the connections hold now; true when there is something to handle.
    bool pollConnections();
    bool mustGiveWay(const QueuedFrame &queued) const;
    void handleFrame(const QueuedFrame &queued);
    std::optional<EventFrame> storableEvent(const QueuedFrame &queued) const;
    void storeGroup();
    bool isRepeat(const QueuedFrame &queued) const;
    void closeConnection(QIODevice *device, bool dropQueued);
    void closeAnswered();
    void SendAck(QIODevice *to);
    void flushAcks();
    bool AppendLogLine(const QString &fileName, const QString &line, QString *error);
    void logLine(const QDateTime &at, const QString &text);
    void markReceiverOnline();
    void showLinkStatus();
    void reportError(const QString &text);
    void scheduleReports();
    void showReports();
    void showOfflineWarning();

    store::TDMod &m_dm;
    LinkConsole &m_console;
    QTcpServer *m_server = nullptr;
    QTimer *m_tickTmr = nullptr;
    QTimer *m_giveWayTimer = nullptr;
    QTimer *m_resumeTimer = nullptr; // the frame loop again, after giving way to the event loop
    QTimer *m_storeRetry = nullptr;  // the front frame again, after the store refused it
    int m_singleFrames = 0; // frames of a failed group, now stored one per unit of work
    bool m_storeUnprocessed = false; // the front frame failed with its processing: store it alone
    StoreRetry m_retry; // when the store refuses the front frame
    QSet<QIODevice *> m_unflushed; // ACKs written, not yet sent
    Source m_source = Source::Port;
    QString m_port;
    QString m_listenAddress;
    SerialLine m_serialLine;
    ClientAddress m_clientAddress;
    QString m_name;
    QPointer<QIODevice> m_device; // the serial line or the connection we made
    QTimer *m_reopenTimer = nullptr;
    int m_reopenMs = 0;             // the pause before the next attempt
    bool m_openFailureReported = false;
    QHash<QIODevice *, Connection> m_connections;
    int m_closes = 0;         // times close() ran: a unit of work learns its connections went
    Connection m_unconnected; // the buffer FeedReceiverBytes cuts
    std::deque<QueuedFrame> m_queue;
    int m_watchdog = kWatchdogSeconds;
    bool m_offlineWarningShown = false;
    bool m_offlineWarningPending = false;
    bool m_log = false;
    bool m_logFailing = false;
    bool m_handling = false; // the frame loop is running (maybe below a nested event loop)
    bool m_errorBoxOpen = false;
    bool m_reportScheduled = false;
    QString m_pendingError;
};

} // namespace pipeline
