#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include "core/notices.h"
#include "pipeline/linksettings.h"
#include "pipeline/intake.h"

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
};

// Our end of a receiver's automation output: frames cut at DC4, each
// answered with 0x06, logged on request, and every event frame stored as a
// Comms row before it is acknowledged. The frames come over the connections
// to our listening port, over a serial line, or over our connection to a
// receiver that listens; a station has one link for each.
class ReceiverLink : public QObject, public IntakeSource
{
    Q_OBJECT
public:
    static constexpr int kWatchdogSeconds = 99;
    static constexpr int kMaxFrameLength = 255;
    static constexpr int kMaxBufferedBytes = 64 * 1024;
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
    // given, the report goes there instead of the notice area.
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
    // The link's name, in its notices; empty for the only link.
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
    // tests and fuzzers can drive it without a socket. It takes its turn in
    // the intake behind everything that came before it.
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
        // lastFrame came before a cut of the line: its ACK may never have
        // reached the receiver, which repeats it first on the new one.
        bool carried = false;
    };
    // An event frame's Comms values, when the frame is one that is stored.
    struct EventFrame
    {
        int rxNo = 0;
        int lineNo = 0;
        int protocol = 1;
        QString data;
    };
    // The first event frame of a serial line or of our connection to a
    // receiver that was still unanswered when the line was cut: the
    // receiver repeats it first on the next line.
    struct Carried
    {
        QByteArray frame;
        qint64 arrivedMs = -1;
    };

    // The intake's side of the link.
    bool pull(bool poll) override;
    bool isRepeat(const IntakeItem &item) const override;
    void taking(IntakeItem &item) override;
    void committed(const std::vector<IntakeItem *> &items) override;
    bool keep(const IntakeItem &item) const override;
    void answer(const IntakeItem &item) override;
    void refused(const IntakeItem &item) override;
    void settle() override;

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
    void submitFrame(const QByteArray &frame, QIODevice *from);
    // A line or connection of our own goes: its unanswered frame is kept.
    void keepCarried(QIODevice *device);
    void process();
    void readWaitingBytes();
    // Reads what the connections hold now, also those that announced nothing.
    void pollConnections();
    std::optional<EventFrame> storableEvent(const QByteArray &frame) const;
    void closeConnection(QIODevice *device, bool dropQueued);
    void closeAnswered();
    void SendAck(QIODevice *to);
    void flushAcks();
    bool AppendLogLine(const QString &fileName, const QString &line, QString *error);
    void logLine(const QDateTime &at, const QString &text);
    void markReceiverOnline();
    void showLinkStatus();
    // Told in the notice area (kind, with the link as its source).
    void notify(const QString &kind, core::NoticeLevel level, core::NoticeText text);
    void resolve(const QString &kind);
    QString noticeSource() const;

    store::TDMod &m_dm;
    LinkConsole &m_console;
    QTcpServer *m_server = nullptr;
    QTimer *m_tickTmr = nullptr;
    QPointer<Intake> m_intake;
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
    Carried m_carried;
    int m_watchdog = kWatchdogSeconds;
    bool m_log = false;
    bool m_logFailing = false;
};

} // namespace pipeline
