#pragma once

#include "core/notices.h"
#include "pipeline/dc09.h"
#include "pipeline/linksettings.h"
#include "pipeline/intake.h"
#include "store/eventstore.h"
#include "store/transmitters.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <deque>
#include <optional>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QUdpSocket;

namespace store {
class TDMod;
}

namespace pipeline {

// The kind of a DC-09 receiver in the list of receiver links.
inline constexpr const char *kDc09Kind = "dc09";

// Where a DC-09 receiver listens. A port left out leaves that transport
// off (0: any free port, for tests). Panels reach it over the network, so
// it listens on every interface unless an address is given.
struct Dc09Options
{
    std::optional<quint16> tcpPort;
    std::optional<quint16> udpPort;
    QString listenAddress; // empty or "any": every interface
};
struct Dc09OptionsResult
{
    std::optional<Dc09Options> options;
    QString error; // translated, naming the value
};
Dc09OptionsResult dc09Options(const LinkSettings &link);
LinkSettings toSettings(const Dc09Options &options);

// A DC-09 receiver: messages from IP alarm transmitters over TCP and UDP,
// answered ACK only once their Comms row (and its processing) committed,
// NAK when damaged or out of the time window, DUH when it cannot be taken.
// A message that cannot be stored gets no answer, so that the panel repeats
// it; a repeat of a stored message is acknowledged again, never stored twice.
// Every message waits its turn in one queue, in the order it came.
class Dc09Listener : public QObject, public IntakeSource
{
    Q_OBJECT
public:
    static constexpr int kMaxConnections = 256;
    // Answer bytes a TCP peer may leave unread before it is closed.
    static constexpr int kMaxUnsentBytes = 64 * 1024;
    // How long a stored message is remembered, in the store, to know the
    // panel's repeat and a replay: longer than any timestamp window.
    static constexpr int kRepeatWindowMs = 5 * 60 * 1000;

    // What one peer may take of the receiver: anyone who reaches the ports
    // can send anything, and a datagram's sender can be forged.
    // Refusals (NAK, DUH) sent to one address in a second, at most; an ACK
    // answers a registered transmitter and is never held back.
    static constexpr int kMaxRefusalsPerSecond = 20;
    // A connection's bytes are read this many at a time: one that sent much
    // waits for its next turn behind the others and the event loop.
    static constexpr int kReadSliceBytes = 16 * 1024;
    // Connections from one address (an IPv6 host: its /64), well below
    // kMaxConnections: one peer never takes every place a panel needs.
    static constexpr int kMaxConnectionsPerPeer = 32;
    // A connection that completes no message for this long, from its start
    // or its last message, is closed: a panel sends within seconds of
    // connecting, and bytes that never end a message keep nothing open.
    static constexpr int kIdleTimeoutMs = 30 * 1000;
    void setIdleTimeoutMs(int ms); // tests make it shorter

    explicit Dc09Listener(store::TDMod &dm, QObject *parent = nullptr);
    ~Dc09Listener() override;

    // Opens the ports; false (and the reason in *error) when one cannot be
    // opened. What opened stays open.
    bool open(const Dc09Options &options, QString *error = nullptr);
    void close();
    quint16 tcpPort() const;
    quint16 udpPort() const;

    // Reads the Transmitters table again (after an edit).
    void reloadTransmitters();
    // Transmitters heard from within their supervision interval (or ever,
    // when unsupervised).
    int transmittersOnline() const { return int(onlineTransmitters().size()); }
    // The same, by line prefix and account ("0#1234").
    QSet<QString> onlineTransmitters() const;
    int transmittersRegistered() const { return int(m_transmitters.size()); }
    qsizetype queued() const { return m_intake ? qsizetype(m_intake->queued(this)) : 0; }

    // A whole message (without LF and CR) as if it came over UDP from
    // nowhere: for fuzzers and tests. Its answer goes nowhere.
    void handleMessage(const QByteArray &message);

    // Link supervision: a transmitter with a supervision interval that sends
    // nothing (link tests included) for longer raises a communication
    // failure (350) for its account, once, and its restore when it reports
    // again; counted from the start when it never reported. Checked on this
    // tick (tests make it shorter).
    static constexpr int kSuperviseTickMs = 5000;
    void setSuperviseTickMs(int ms);
    // The minutes of an interval, in milliseconds (tests make them shorter).
    void setSuperviseMinuteMs(qint64 ms) { m_minuteMs = ms; }
    void checkSupervision();

signals:
    void onlineCountChanged(int count);
    void answered(const QByteArray &answer);
    // A refusal that was due but not sent: its peer had its share.
    void withheld(const QByteArray &answer);

private:
    // What a message comes to once read.
    struct Verdict
    {
        enum Kind { Answer, Store, LinkTest } kind = Answer;
        QByteArray answer;   // for Answer; the ACK for Store and LinkTest
        QString txKey;       // the transmitter, when known
        store::CommsRow row; // for Store
        QByteArray content;  // what a repeat must match: a digest, hex
    };
    struct TxState
    {
        qint64 lastHeardMs = -1;
        bool failed = false; // supervision raised its communication failure
    };
    struct Known
    {
        store::Transmitter tx;
        QByteArray key;
    };

    void accept();
    void readTcp(QTcpSocket *socket);
    // Reads a connection's bytes into the intake when it has room.
    bool feedTcp(QTcpSocket *socket);
    void readUdp();
    // Read as it comes, then queued in the intake (when it has room).
    void enqueue(const QByteArray &message, QTcpSocket *socket, const QHostAddress &peer,
                 quint16 peerPort);
    Verdict judge(const QByteArray &message);
    void send(const IntakeItem &to, const QByteArray &answer);
    void heard(const QString &txKey);
    void raiseSynthetic(const QString &accountNo, QChar qualifier);
    void tell(const QString &kind, const QString &txKey, core::NoticeText text,
              core::NoticeSummary summary = {});

    // The intake's side of the receiver.
    bool pull(bool poll) override;
    void unitStarting() override;
    bool isRepeat(const IntakeItem &item) const override;
    void taking(IntakeItem &item) override;
    void answer(const IntakeItem &item) override;

    store::TDMod &m_dm;
    QTcpServer *m_tcp = nullptr;
    QUdpSocket *m_udp = nullptr;
    QPointer<Intake> m_intake;
    QTimer *m_superviseTimer = nullptr;
    qint64 m_startedMs = 0;
    qint64 m_minuteMs = 60000;
    QHash<QTcpSocket *, dc09::StreamCutter> m_cutters;
    QHash<QString, Known> m_transmitters; // by line prefix "#" account
    QHash<QString, TxState> m_states;
    QSet<QString> m_ambiguous; // identities two rows share: refused
    qint64 m_lastPruneMs = -1;
    bool m_leftUnread = false; // a connection's bytes wait for room in the intake

    // What one peer may take.
    struct RefusalShare
    {
        qint64 sinceMs = 0;
        int sent = 0;
    };
    bool mayRefuse(const QHostAddress &address);
    // Bytes were left in a connection: pull() reads them at the event
    // loop's next turn, whether or not more arrive.
    void readLater();
    QTimer *m_readTimer = nullptr;
    QHash<QHostAddress, RefusalShare> m_refusals; // by peer, bounded
    qint64 m_refusalsSweptMs = 0;

    struct Connection
    {
        QHostAddress peer;
        qint64 lastMessageMs = 0; // or when it connected
    };
    void closeIdle();
    void forget(QTcpSocket *socket);
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<QHostAddress, int> m_perPeer; // connections by peer
    QTimer *m_idleTimer = nullptr;      // one for every connection
    int m_idleTimeoutMs = kIdleTimeoutMs;
};

} // namespace pipeline
