#include "pipeline/dc09listener.h"

#include "core/clock.h"
#include "core/errors.h"
#include "localization/format.h"
#include "localization/texts.h"
#include "store/database.h"
#include "store/tdmod.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <chrono>
#include <vector>

namespace pipeline {

using namespace Qt::StringLiterals;

namespace {

// An item's tag for a refusal (NAK or DUH): only these are held back.
constexpr int kRefusalTag = 2;
// Peers whose refusals are counted one by one; beyond them, newcomers
// share one count (a flood of forged senders).
constexpr int kMaxRefusalPeers = 1024;

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString txKeyOf(const QByteArray &linePrefix, const QByteArray &account)
{
    return store::transmitterIdentity(QString::fromLatin1(linePrefix), QString::fromLatin1(account));
}

// What a repeat is known by in the store: a digest of the sender and of
// what it sent, but for the pad and the timestamp a retry renews.
QByteArray digestOf(const QString &sender, const dc09::Message &m)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(sender.toLatin1());
    for (const QByteArray &part : {m.token, m.sequence, m.data}) {
        hash.addData(QByteArrayView("\n"));
        hash.addData(part);
    }
    for (const QByteArray &more : m.extended) {
        hash.addData(QByteArrayView("["));
        hash.addData(more);
        hash.addData(QByteArrayView("]"));
    }
    return hash.result().toHex();
}

QString shownName(const QByteArray &linePrefix, const QByteArray &account)
{
    return QString::fromLatin1("L" + linePrefix + " #" + account);
}

int smallHex(const QByteArray &hex)
{
    bool ok = false;
    const qlonglong value = hex.toLongLong(&ok, 16);
    return ok ? int(std::min<qlonglong>(value, 32767)) : 0;
}

std::optional<quint16> portValue(const QString &text, bool *given)
{
    const QString t = text.trimmed();
    *given = !t.isEmpty();
    if (t.isEmpty())
        return quint16(0);
    bool ok = false;
    const uint port = t.toUInt(&ok);
    if (!ok || port == 0 || port > 65535)
        return std::nullopt;
    return quint16(port);
}

// One peer, as far as its share goes: an IPv4 address, or the /64 network
// of an IPv6 address (one host holds all of it).
QHostAddress peerOf(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4);
    Q_IPV6ADDR v6 = address.toIPv6Address();
    for (int i = 8; i < 16; ++i)
        v6[i] = 0;
    return QHostAddress(v6);
}

QHostAddress listenAddressOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(u"any"_s, Qt::CaseInsensitive) == 0)
        return QHostAddress::Any;
    if (t.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return QHostAddress::LocalHost;
    return QHostAddress(t);
}

} // namespace

Dc09OptionsResult dc09Options(const LinkSettings &link)
{
    Dc09OptionsResult result;
    Dc09Options o;
    bool tcpGiven = false, udpGiven = false;
    const auto tcp = portValue(link.value(u"TCP Port"_s), &tcpGiven);
    if (!tcp) {
        result.error = loc::format(loc::text("'%s' is not a TCP port (1 to 65535)."),
                                   {link.value(u"TCP Port"_s)});
        return result;
    }
    const auto udp = portValue(link.value(u"UDP Port"_s), &udpGiven);
    if (!udp) {
        result.error = loc::format(loc::text("'%s' is not a UDP port (1 to 65535)."),
                                   {link.value(u"UDP Port"_s)});
        return result;
    }
    if (!tcpGiven && !udpGiven) {
        result.error = loc::text("A DC-09 receiver needs a TCP port, a UDP port, or both.");
        return result;
    }
    if (tcpGiven)
        o.tcpPort = *tcp;
    if (udpGiven)
        o.udpPort = *udp;
    o.listenAddress = link.value(u"Listen Address"_s).trimmed();
    if (listenAddressOf(o.listenAddress).isNull()) {
        result.error = loc::format(loc::text("'%s' is not an address to listen on."),
                                   {o.listenAddress});
        return result;
    }
    result.options = o;
    return result;
}

LinkSettings toSettings(const Dc09Options &options)
{
    LinkSettings link;
    link.kind = QString::fromLatin1(kDc09Kind);
    if (options.tcpPort)
        link.values.insert(u"TCP Port"_s, QString::number(*options.tcpPort));
    if (options.udpPort)
        link.values.insert(u"UDP Port"_s, QString::number(*options.udpPort));
    if (!options.listenAddress.isEmpty())
        link.values.insert(u"Listen Address"_s, options.listenAddress);
    return link;
}

Dc09Listener::Dc09Listener(store::TDMod &dm, QObject *parent)
    : QObject(parent), m_dm(dm), m_intake(&Intake::of(dm))
{
    connect(&m_dm, &store::TDMod::transmittersChanged, this, &Dc09Listener::reloadTransmitters);
    m_superviseTimer = new QTimer(this);
    m_superviseTimer->setInterval(kSuperviseTickMs);
    connect(m_superviseTimer, &QTimer::timeout, this, &Dc09Listener::checkSupervision);
    m_superviseTimer->start();
    m_startedMs = monotonicMs();
    m_intake->attach(this);
    reloadTransmitters();
}

void Dc09Listener::setSuperviseTickMs(int ms)
{
    m_superviseTimer->start(ms);
}

void Dc09Listener::checkSupervision()
{
    const qint64 now = monotonicMs();
    const int before = transmittersOnline();
    for (auto it = m_transmitters.cbegin(); it != m_transmitters.cend(); ++it) {
        const qint64 interval = qint64(it->tx.superviseMins) * m_minuteMs;
        if (interval <= 0)
            continue;
        TxState &state = m_states[it.key()];
        const qint64 since = state.lastHeardMs >= 0 ? state.lastHeardMs : m_startedMs;
        if (!state.failed && now - since > interval) {
            state.failed = true;
            raiseSynthetic(it->tx.accountNo, u'E');
            const QString name = it->tx.linePrefix + u" #"_s + it->tx.txAccount;
            const QString account = it->tx.accountNo;
            core::notices().raise(u"dc09.linkfailed"_s, it.key(), core::NoticeLevel::Alarm,
                                  [name, account] {
                                      return loc::format(
                                          loc::text("IP transmitter L%s (account %s) has sent "
                                                    "nothing within its supervision interval: "
                                                    "communication failure."),
                                          {name, account});
                                  });
        }
    }
    const int after = transmittersOnline();
    if (after != before)
        emit onlineCountChanged(after);
    if (m_intake)
        m_intake->process();
}

void Dc09Listener::raiseSynthetic(const QString &accountNo, QChar qualifier)
{
    // Through the intake as the messages: in order, and tried again while
    // the store cannot take it. Nobody waits for an answer.
    if (!m_intake)
        return;
    IntakeItem item;
    item.source = this;
    store::CommsRow row;
    row.protocol = 1;
    row.data = u"18"_s + accountNo + qualifier + u"35000000"_s;
    item.rows.append(row);
    m_intake->submit(std::move(item));
}

Dc09Listener::~Dc09Listener()
{
    if (m_intake)
        m_intake->detach(this);
    close();
}

bool Dc09Listener::open(const Dc09Options &options, QString *error)
{
    close();
    if (!m_readTimer) {
        m_readTimer = new QTimer(this);
        m_readTimer->setSingleShot(true);
        connect(m_readTimer, &QTimer::timeout, this, [this] {
            if (m_intake)
                m_intake->process();
        });
        m_idleTimer = new QTimer(this);
        connect(m_idleTimer, &QTimer::timeout, this, &Dc09Listener::closeIdle);
        setIdleTimeoutMs(m_idleTimeoutMs);
    }
    const QHostAddress address = listenAddressOf(options.listenAddress);
    QStringList failures;
    if (options.tcpPort) {
        m_tcp = new QTcpServer(this);
        m_tcp->setMaxPendingConnections(kMaxConnections);
        connect(m_tcp, &QTcpServer::newConnection, this, &Dc09Listener::accept);
        if (!m_tcp->listen(address, *options.tcpPort)) {
            failures << loc::format(loc::text("TCP port %s: %s"),
                                    {QString::number(*options.tcpPort), m_tcp->errorString()});
            delete m_tcp;
            m_tcp = nullptr;
        }
    }
    if (options.udpPort) {
        m_udp = new QUdpSocket(this);
        connect(m_udp, &QUdpSocket::readyRead, this, &Dc09Listener::readUdp);
        if (!m_udp->bind(address, *options.udpPort)) {
            failures << loc::format(loc::text("UDP port %s: %s"),
                                    {QString::number(*options.udpPort), m_udp->errorString()});
            delete m_udp;
            m_udp = nullptr;
        }
    }
    if (error)
        *error = failures.join(u"; "_s);
    return failures.isEmpty();
}

void Dc09Listener::close()
{
    for (QTcpSocket *socket : m_cutters.keys())
        forget(socket);
    delete m_tcp;
    m_tcp = nullptr;
    delete m_udp;
    m_udp = nullptr;
}

quint16 Dc09Listener::tcpPort() const
{
    return m_tcp ? m_tcp->serverPort() : 0;
}

quint16 Dc09Listener::udpPort() const
{
    return m_udp ? m_udp->localPort() : 0;
}

void Dc09Listener::reloadTransmitters()
{
    QHash<QString, Known> known;
    QSet<QString> ambiguous;
    if (m_dm.database().isOpen()) {
        try {
            for (const store::Transmitter &t : store::TransmitterStore(m_dm.database()).all()) {
                // Two rows one identity (a store edited before prefixes were
                // compared as numbers): neither is taken, rather than a guess.
                const QString identity = store::transmitterIdentity(t);
                if (known.contains(identity))
                    ambiguous.insert(identity);
                known.insert(identity, {t, dc09::keyFromHex(t.aesKey.toLatin1())});
            }
        } catch (const core::Error &e) {
            const QString error = e.message();
            core::notices().raise(u"dc09.transmitters"_s, QString(), core::NoticeLevel::Warning,
                                  [error] { return error; });
            return; // the table as it was stays in use
        }
    }
    core::notices().resolve(u"dc09.transmitters"_s);
    for (const QString &identity : std::as_const(ambiguous))
        known.remove(identity);
    m_transmitters = known;
    core::notices().resolve(u"dc09.ambiguous"_s);
    for (const QString &identity : std::as_const(ambiguous)) {
        core::notices().raise(u"dc09.ambiguous"_s, identity, core::NoticeLevel::Alarm, [identity] {
            return loc::format(loc::text("Two IP transmitters are registered as %s (line prefix "
                                         "and account are numbers: 0 and 00 are the same). Their "
                                         "messages are refused until one of them is removed in "
                                         "the account manager."),
                               {identity});
        });
    }
    m_ambiguous = ambiguous;
    // A transmitter registered now is unknown no longer, and is told about
    // again should its key or encryption fail.
    for (auto it = m_transmitters.cbegin(); it != m_transmitters.cend(); ++it) {
        core::notices().resolve(u"dc09.unknown"_s, it.key());
        core::notices().resolve(u"dc09.key"_s, it.key());
        core::notices().resolve(u"dc09.plain"_s, it.key());
    }
    emit onlineCountChanged(transmittersOnline());
}

QSet<QString> Dc09Listener::onlineTransmitters() const
{
    QSet<QString> online;
    const qint64 now = monotonicMs();
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        const auto known = m_transmitters.constFind(it.key());
        if (known == m_transmitters.cend() || it->lastHeardMs < 0)
            continue;
        const qint64 interval = qint64(known->tx.superviseMins) * m_minuteMs;
        if (interval <= 0 || now - it->lastHeardMs <= interval)
            online.insert(it.key());
    }
    return online;
}

void Dc09Listener::accept()
{
    while (QTcpSocket *socket = m_tcp->nextPendingConnection()) {
        const QHostAddress peer = peerOf(socket->peerAddress());
        if (m_cutters.size() >= kMaxConnections ||
            m_perPeer.value(peer) >= kMaxConnectionsPerPeer) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_cutters.insert(socket, {});
        m_connections.insert(socket, {peer, monotonicMs()});
        ++m_perPeer[peer];
        if (!m_idleTimer->isActive())
            m_idleTimer->start();
        // What the socket holds is bounded too: beyond it the bytes wait in
        // the network, and the peer is slowed down, not the receiver.
        socket->setReadBufferSize(kReadSliceBytes);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readTcp(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            // What it sent before it closed is still read (at most one
            // buffer); what finds no room is repeated on its next connection.
            while (feedTcp(socket)) {
            }
            forget(socket);
            if (m_intake)
                m_intake->process();
        });
    }
}

void Dc09Listener::readTcp(QTcpSocket *socket)
{
    if (feedTcp(socket) && m_intake)
        m_intake->process();
}

bool Dc09Listener::feedTcp(QTcpSocket *socket)
{
    auto it = m_cutters.find(socket);
    if (it == m_cutters.end() || !m_intake)
        return false;
    // A full intake leaves the bytes in the socket: the panel waits, and
    // pull() takes them once there is room.
    if (!m_intake->hasRoom(this)) {
        m_leftUnread = true;
        return false;
    }
    const QByteArray bytes = socket->read(kReadSliceBytes);
    if (socket->bytesAvailable() > 0)
        readLater();
    if (bytes.isEmpty())
        return false;
    const QList<QByteArray> messages = it->feed(bytes);
    if (!messages.isEmpty())
        m_connections[socket].lastMessageMs = monotonicMs();
    for (const QByteArray &message : messages)
        enqueue(message, socket, {}, 0);
    return true;
}

void Dc09Listener::setIdleTimeoutMs(int ms)
{
    m_idleTimeoutMs = ms;
    // Closed within a quarter of the timeout after it ran out.
    if (m_idleTimer)
        m_idleTimer->setInterval(std::clamp(ms / 4, 10, 1000));
}

void Dc09Listener::closeIdle()
{
    const qint64 now = monotonicMs();
    QList<QTcpSocket *> idle;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        if (now - it->lastMessageMs > m_idleTimeoutMs)
            idle << it.key();
    }
    // What the intake holds of theirs is still stored; its answer goes
    // nowhere, and the panel repeats it on its next connection.
    for (QTcpSocket *socket : std::as_const(idle))
        forget(socket);
    if (m_connections.isEmpty())
        m_idleTimer->stop();
}

void Dc09Listener::forget(QTcpSocket *socket)
{
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    m_cutters.remove(socket);
    const auto connection = m_connections.constFind(socket);
    if (connection != m_connections.cend()) {
        const auto count = m_perPeer.find(connection->peer);
        if (count != m_perPeer.end() && --*count <= 0)
            m_perPeer.erase(count);
        m_connections.erase(connection);
    }
}

void Dc09Listener::readLater()
{
    m_leftUnread = true;
    if (m_readTimer && !m_readTimer->isActive())
        m_readTimer->start(0);
}

bool Dc09Listener::pull(bool)
{
    // What waits unannounced in the sockets (beyond a slice, or left there
    // while the intake was full) is taken when it has room again.
    if (!m_leftUnread || !m_intake || !m_intake->hasRoom(this))
        return false;
    m_leftUnread = false;
    const std::size_t before = m_intake->queued(this);
    const QList<QTcpSocket *> sockets = m_cutters.keys();
    for (QTcpSocket *socket : sockets) {
        if (m_cutters.contains(socket) && socket->bytesAvailable() > 0)
            feedTcp(socket);
    }
    return m_intake->queued(this) > before;
}

void Dc09Listener::readUdp()
{
    while (m_udp && m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udp->receiveDatagram(dc09::kMaxMessageLength + 16);
        // One message per datagram, framed as on a stream.
        dc09::StreamCutter cutter;
        const QList<QByteArray> messages = cutter.feed(datagram.data());
        for (const QByteArray &message : std::as_const(messages))
            enqueue(message, nullptr, datagram.senderAddress(), quint16(datagram.senderPort()));
    }
    if (m_intake)
        m_intake->process();
}

void Dc09Listener::handleMessage(const QByteArray &message)
{
    enqueue(message, nullptr, {}, 0);
    if (m_intake)
        m_intake->process();
}

void Dc09Listener::enqueue(const QByteArray &message, QTcpSocket *socket,
                           const QHostAddress &peer, quint16 peerPort)
{
    // Beyond its share a message gets no answer: the panel repeats it.
    if (!m_intake || !m_intake->hasRoom(this))
        return;
    // An answer is never answered: two receivers would answer each other
    // for as long as the network carries them.
    if (dc09::isAnswer(message))
        return;
    // A datagram's sender may be forged: what is no message at all gets no
    // answer, and no refusal is longer than what it answers, so that nobody
    // can make the receiver send more at someone else than they sent.
    const bool datagram = socket == nullptr;
    if (datagram && !dc09::isFramed(message))
        return;
    // Read as it comes: its time window is the one it arrived in, however
    // long it then waits behind a store held by another program.
    Verdict v = judge(message);
    if (datagram && v.kind == Verdict::Answer && v.answer.size() > message.size() + 2)
        return;
    IntakeItem item;
    item.source = this;
    item.origin = socket;
    item.payload = message;
    item.peer = peer;
    item.peerPort = peerPort;
    item.answer = v.answer;
    item.sender = v.txKey;
    item.content = v.content;
    if (v.kind == Verdict::Store) {
        item.rows.append(v.row);
    } else if (v.kind == Verdict::LinkTest) {
        item.tag = 1;
    } else {
        item.tag = kRefusalTag;
    }
    m_intake->submit(std::move(item));
}

Dc09Listener::Verdict Dc09Listener::judge(const QByteArray &message)
{
    Verdict v;
    const QDateTime nowUtc = core::nowUtc();
    const dc09::Parsed parsed =
        dc09::parse(message, nowUtc, [this](const QByteArray &linePrefix, const QByteArray &account) {
            const auto it = m_transmitters.constFind(txKeyOf(linePrefix, account));
            return it == m_transmitters.cend() ? QByteArray() : it->key;
        });
    const dc09::Message &m = parsed.message;
    const QString key = txKeyOf(m.linePrefix, m.account);
    const auto known = m_transmitters.constFind(key);
    switch (parsed.fault) {
    case dc09::Fault::Framing:
    case dc09::Fault::Crc:
    case dc09::Fault::Length:
    case dc09::Fault::Syntax:
    case dc09::Fault::Timestamp:
        v.answer = dc09::nak(nowUtc);
        return v;
    case dc09::Fault::Token:
        v.answer = dc09::duh(m);
        return v;
    case dc09::Fault::Encrypted:
    case dc09::Fault::None:
        break;
    }
    const QString name = shownName(m.linePrefix, m.account);
    if (m_ambiguous.contains(key)) {
        v.answer = dc09::duh(m); // told of when the table was read
        return v;
    }
    if (known == m_transmitters.cend()) {
        // Anyone who reaches the port can send these: one entry for each of
        // the first few, then one counting the rest.
        tell(u"dc09.unknown"_s, key,
             [name] {
                 return loc::format(loc::text("IP transmitter %s is not registered: its messages "
                                              "are refused (DUH). Register it in the account "
                                              "manager."),
                                    {name});
             },
             [](int sources) {
                 return loc::format(loc::text("%d more unregistered IP transmitters: their "
                                              "messages are refused (DUH)."),
                                    {sources});
             });
        v.answer = dc09::duh(m);
        return v;
    }
    if (parsed.fault == dc09::Fault::Encrypted) {
        const QString account = known->tx.accountNo;
        tell(u"dc09.key"_s, key, [name, account] {
            return loc::format(loc::text("The encrypted messages of IP transmitter %s (account "
                                         "%s) cannot be read: check its AES key."),
                               {name, account});
        });
        v.answer = dc09::duh(m);
        return v;
    }
    if (known->tx.encryptionRequired() && !m.encrypted) {
        const QString account = known->tx.accountNo;
        tell(u"dc09.plain"_s, key, [name, account] {
            return loc::format(loc::text("IP transmitter %s (account %s) sent a message without "
                                         "the encryption it requires: refused (DUH)."),
                               {name, account});
        });
        v.answer = dc09::duh(m);
        return v;
    }
    v.txKey = key;
    v.answer = dc09::ack(m, known->key, nowUtc);
    if (m.token == "NULL") {
        v.kind = Verdict::LinkTest;
        return v;
    }
    v.kind = Verdict::Store;
    v.row.rxNo = smallHex(m.receiver);
    v.row.lineNo = smallHex(m.linePrefix);
    v.content = digestOf(key, m);
    const QString data = QString::fromLatin1(m.data);
    const QString event = data.mid(data.lastIndexOf(u'|') + 1);
    static const QRegularExpression contactId(u"^([136])(\\d{3}) (\\d{2}) (\\d{3})$"_s);
    const QRegularExpressionMatch cid = contactId.match(event);
    QString extended;
    for (const QByteArray &more : m.extended)
        extended += u'[' + QString::fromLatin1(more) + u']';
    if (m.token == "ADM-CID" && cid.hasMatch()) {
        // The same event message a receiver hands over for protocol 1.
        const QChar qualifier = cid.captured(1) == u"1"_s ? u'E' : cid.captured(1) == u"3"_s ? u'R' : u'P';
        v.row.protocol = 1;
        v.row.data = u"18"_s + known->tx.accountNo + qualifier + cid.captured(2) + cid.captured(3) +
                     cid.captured(4);
    } else if (m.token == "SIA-DCS") {
        // The whole block as a type-S row of our account, names, free text
        // and further fields with it: the processor reads every event of it
        // in the same unit of work, and the row keeps all of it.
        v.row.protocol = 2;
        const qsizetype bar = data.startsWith(u'#') ? data.indexOf(u'|') : -1;
        const QString events = bar >= 0 ? data.mid(bar + 1) : data;
        v.row.data = u"[#"_s + known->tx.accountNo + u'|' + events + u']' + extended;
    } else {
        // Kept as it came, and shown nowhere: nothing in it can be read.
        v.row.protocol = 2;
        v.row.data = u'[' + data + u']' + extended;
    }
    return v;
}

bool Dc09Listener::isRepeat(const IntakeItem &item) const
{
    // The panel's repeat of a message stored within the window, on this
    // link or another, before a restart or in this same unit of work:
    // answered again, never stored twice. Asked inside the unit of work.
    if (item.sender.isEmpty())
        return false; // a synthetic event
    const QDateTime since = core::nowUtc().addMSecs(-kRepeatWindowMs);
    return m_dm.events().seenSince(QString::fromLatin1(item.content), since);
}

void Dc09Listener::unitStarting()
{
    // Digests older than the window are of no use: cleared now and then, in
    // the unit of work that stores the next messages.
    const qint64 now = monotonicMs();
    if (m_lastPruneMs >= 0 && now - m_lastPruneMs < kRepeatWindowMs / 5)
        return;
    m_lastPruneMs = now;
    m_dm.events().forgetSeenBefore(core::nowUtc().addMSecs(-2 * kRepeatWindowMs));
}

void Dc09Listener::taking(IntakeItem &item)
{
    const QDateTime at = core::now();
    for (store::CommsRow &row : item.rows)
        row.at = at;
    if (!item.repeat && !item.sender.isEmpty())
        m_dm.events().noteSeen(QString::fromLatin1(item.content), core::nowUtc());
}

void Dc09Listener::answer(const IntakeItem &item)
{
    if (!item.rows.isEmpty() || item.tag == 1)
        heard(item.sender);
    send(item, item.answer);
}

void Dc09Listener::send(const IntakeItem &to, const QByteArray &answer)
{
    if (answer.isEmpty())
        return; // a synthetic event: nobody to answer
    if (to.peerPort != 0) {
        if (to.tag == kRefusalTag && !mayRefuse(to.peer)) {
            emit withheld(answer);
            return;
        }
        if (m_udp)
            m_udp->writeDatagram(answer, to.peer, to.peerPort);
    } else if (auto *socket = qobject_cast<QTcpSocket *>(to.origin.data())) {
        if (socket->state() == QAbstractSocket::ConnectedState) {
            socket->write(answer);
            socket->flush(); // out now, not at the event loop's next turn
        }
        // A peer that leaves its answers unread is closed; it repeats what
        // it has no answer for on its next connection.
        if (socket->bytesToWrite() > kMaxUnsentBytes)
            socket->abort();
    }
    emit answered(answer);
}

bool Dc09Listener::mayRefuse(const QHostAddress &address)
{
    const qint64 now = monotonicMs();
    const QHostAddress peer = peerOf(address);
    auto it = m_refusals.find(peer);
    if (it == m_refusals.end()) {
        if (m_refusals.size() >= kMaxRefusalPeers && now - m_refusalsSweptMs >= 1000) {
            m_refusalsSweptMs = now;
            m_refusals.removeIf(
                [now](const auto &share) { return now - share.value().sinceMs >= 1000; });
        }
        // A null address stands for every peer the table has no room for.
        it = m_refusals.size() < kMaxRefusalPeers ? m_refusals.insert(peer, {now, 0})
                                                  : m_refusals.find(QHostAddress());
        if (it == m_refusals.end())
            it = m_refusals.insert(QHostAddress(), {now, 0});
    }
    if (now - it->sinceMs >= 1000)
        *it = {now, 0};
    if (it->sent >= kMaxRefusalsPerSecond)
        return false;
    ++it->sent;
    return true;
}

void Dc09Listener::heard(const QString &txKey)
{
    if (txKey.isEmpty())
        return;
    const int before = transmittersOnline();
    TxState &state = m_states[txKey];
    state.lastHeardMs = monotonicMs();
    if (state.failed) {
        state.failed = false;
        core::notices().resolve(u"dc09.linkfailed"_s, txKey);
        const auto known = m_transmitters.constFind(txKey);
        if (known != m_transmitters.cend())
            raiseSynthetic(known->tx.accountNo, u'R');
    }
    const int after = transmittersOnline();
    if (after != before)
        emit onlineCountChanged(after);
}

void Dc09Listener::tell(const QString &kind, const QString &txKey, core::NoticeText text,
                        core::NoticeSummary summary)
{
    core::notices().raise(kind, txKey, core::NoticeLevel::Warning, std::move(text),
                          std::move(summary));
}

} // namespace pipeline
