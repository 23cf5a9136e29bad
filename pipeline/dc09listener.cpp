#include "pipeline/dc09listener.h"
#include "pipeline/siacodes.h"

#include "core/clock.h"
#include "core/errors.h"
#include "localization/format.h"
#include "localization/texts.h"
#include "store/database.h"
#include "store/tdmod.h"

#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <chrono>
#include <vector>

namespace pipeline {

using namespace Qt::StringLiterals;

namespace {

// The Comms row's data field holds this many characters.
constexpr int kMaxRowData = 30;

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Line prefixes are numbers: "0" and "00" are the same line.
QString lineKey(const QString &linePrefix)
{
    QString out = linePrefix.toUpper();
    while (out.size() > 1 && out.startsWith(u'0'))
        out.remove(0, 1);
    return out;
}

QString txKeyOf(const QString &linePrefix, const QString &account)
{
    return lineKey(linePrefix) + u'#' + account.toUpper();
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

Dc09Listener::Dc09Listener(store::TDMod &dm, QObject *parent) : QObject(parent), m_dm(dm)
{
    m_retryTimer = new QTimer(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &QTimer::timeout, this, &Dc09Listener::processQueue);
    m_resumeTimer = new QTimer(this);
    m_resumeTimer->setSingleShot(true);
    connect(m_resumeTimer, &QTimer::timeout, this, &Dc09Listener::processQueue);
    connect(&m_dm, &store::TDMod::transmittersChanged, this, &Dc09Listener::reloadTransmitters);
    m_superviseTimer = new QTimer(this);
    m_superviseTimer->setInterval(kSuperviseTickMs);
    connect(m_superviseTimer, &QTimer::timeout, this, &Dc09Listener::checkSupervision);
    m_superviseTimer->start();
    m_startedMs = monotonicMs();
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
        }
    }
    const int after = transmittersOnline();
    if (after != before)
        emit onlineCountChanged(after);
    processQueue();
}

void Dc09Listener::raiseSynthetic(const QString &accountNo, QChar qualifier)
{
    // Through the same queue and store as the messages: in order, and tried
    // again while the store cannot take it. Nobody waits for an answer.
    Incoming in;
    in.udp = true;
    in.arrivedMs = monotonicMs();
    Verdict v;
    v.kind = Verdict::Store;
    v.row.protocol = 1;
    v.row.data = u"18"_s + accountNo + qualifier + u"35000000"_s;
    in.verdict = v;
    m_queue.push_back(std::move(in));
}

Dc09Listener::~Dc09Listener()
{
    close();
}

bool Dc09Listener::open(const Dc09Options &options, QString *error)
{
    close();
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
    for (QTcpSocket *socket : m_cutters.keys()) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    m_cutters.clear();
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
    if (m_dm.database().isOpen()) {
        try {
            for (const store::Transmitter &t : store::TransmitterStore(m_dm.database()).all())
                known.insert(txKeyOf(t.linePrefix, t.txAccount), {t, dc09::keyFromHex(t.aesKey.toLatin1())});
        } catch (const core::Error &e) {
            emit notice(e.message());
            return; // the table as it was stays in use
        }
    }
    m_transmitters = known;
    // A transmitter registered now is told about again, should it fail again.
    m_told.clear();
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
        if (m_cutters.size() >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_cutters.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { readTcp(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket]() {
            readTcp(socket);
            m_cutters.remove(socket);
            socket->deleteLater();
        });
    }
}

void Dc09Listener::readTcp(QTcpSocket *socket)
{
    auto it = m_cutters.find(socket);
    if (it == m_cutters.end())
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    const qint64 now = monotonicMs();
    for (const QByteArray &message : it->feed(bytes)) {
        Incoming in;
        in.message = message;
        in.socket = socket;
        in.arrivedMs = now;
        enqueue(std::move(in));
    }
    processQueue();
}

void Dc09Listener::readUdp()
{
    const qint64 now = monotonicMs();
    while (m_udp && m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udp->receiveDatagram(dc09::kMaxMessageLength + 16);
        // One message per datagram, framed as on a stream.
        dc09::StreamCutter cutter;
        QList<QByteArray> messages = cutter.feed(datagram.data());
        if (messages.isEmpty())
            messages << datagram.data(); // answered NAK
        for (const QByteArray &message : std::as_const(messages)) {
            Incoming in;
            in.message = message;
            in.udp = true;
            in.peer = datagram.senderAddress();
            in.peerPort = quint16(datagram.senderPort());
            in.arrivedMs = now;
            enqueue(std::move(in));
        }
    }
    processQueue();
}

void Dc09Listener::handleMessage(const QByteArray &message)
{
    Incoming in;
    in.message = message;
    in.udp = true;
    in.arrivedMs = monotonicMs();
    enqueue(std::move(in));
    processQueue();
}

void Dc09Listener::enqueue(Incoming in)
{
    // Beyond the bound a message gets no answer: the panel repeats it.
    if (m_queue.size() >= size_t(kMaxQueued))
        return;
    // Read as it comes: its time window is the one it arrived in, however
    // long it then waits behind a store held by another program.
    in.verdict = judge(in);
    m_queue.push_back(std::move(in));
}

bool Dc09Listener::mustGiveWay() const
{
    // Another handler's unit of work is open below us: a row stored now
    // would commit or roll back with it, after its ACK had gone.
    const store::Dataset::State comms = m_dm.tbComms->state();
    return m_dm.database().inUnitOfWork() || comms == store::Dataset::State::Insert ||
           comms == store::Dataset::State::Edit;
}

void Dc09Listener::processQueue()
{
    if (m_handling)
        return;
    QPointer<Dc09Listener> self(this);
    m_handling = true;
    QElapsedTimer slice;
    slice.start();
    while (!m_queue.empty()) {
        if (slice.elapsed() >= kSliceMs) {
            m_resumeTimer->start(0);
            break;
        }
        if (m_retryTimer->isActive())
            break;
        Incoming &front = m_queue.front();
        if (!front.verdict)
            front.verdict = judge(front);
        if (front.verdict->kind == Verdict::Store) {
            if (m_dm.AppClosing())
                break; // no answer: the panel repeats it to the next start
            if (mustGiveWay()) {
                m_resumeTimer->start(10);
                break;
            }
            storeGroup();
            if (!self)
                return;
            continue;
        }
        const Incoming in = std::move(front);
        m_queue.pop_front();
        if (in.verdict->kind == Verdict::LinkTest)
            heard(in.verdict->txKey);
        send(in, in.verdict->answer);
    }
    m_handling = false;
}

Dc09Listener::Verdict Dc09Listener::judge(const Incoming &in)
{
    Verdict v;
    const QDateTime nowUtc = core::now().toUTC();
    const dc09::Parsed parsed =
        dc09::parse(in.message, nowUtc, [this](const QByteArray &linePrefix, const QByteArray &account) {
            const auto it = m_transmitters.constFind(
                txKeyOf(QString::fromLatin1(linePrefix), QString::fromLatin1(account)));
            return it == m_transmitters.cend() ? QByteArray() : it->key;
        });
    const dc09::Message &m = parsed.message;
    const QString key = txKeyOf(QString::fromLatin1(m.linePrefix), QString::fromLatin1(m.account));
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
    if (known == m_transmitters.cend()) {
        tellOnce(u"unknown "_s + key,
                 loc::format(loc::text("IP transmitter %s is not registered: its messages are "
                                       "refused (DUH). Register it in the account manager."),
                             {name}));
        v.answer = dc09::duh(m);
        return v;
    }
    if (parsed.fault == dc09::Fault::Encrypted) {
        tellOnce(u"key "_s + key,
                 loc::format(loc::text("The encrypted messages of IP transmitter %s (account "
                                       "%s) cannot be read: check its AES key."),
                             {name, known->tx.accountNo}));
        v.answer = dc09::duh(m);
        return v;
    }
    if (known->tx.encRequired && !m.encrypted) {
        tellOnce(u"plain "_s + key,
                 loc::format(loc::text("IP transmitter %s (account %s) sent a message without "
                                       "the encryption it requires: refused (DUH)."),
                             {name, known->tx.accountNo}));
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
    v.content = m.token + ' ' + m.sequence + ' ' + m.data;
    for (const QByteArray &more : m.extended)
        v.content += '[' + more + ']';
    const QString data = QString::fromLatin1(m.data);
    const QString event = data.mid(data.lastIndexOf(u'|') + 1);
    static const QRegularExpression contactId(u"^([136])(\\d{3}) (\\d{2}) (\\d{3})$"_s);
    const QRegularExpressionMatch cid = contactId.match(event);
    if (m.token == "ADM-CID" && cid.hasMatch()) {
        // The same event message a receiver hands over for protocol 1.
        const QChar qualifier = cid.captured(1) == u"1"_s ? u'E' : cid.captured(1) == u"3"_s ? u'R' : u'P';
        v.row.protocol = 1;
        v.row.data = u"18"_s + known->tx.accountNo + qualifier + cid.captured(2) + cid.captured(3) +
                     cid.captured(4);
    } else if (const auto block = m.token == "SIA-DCS"
                                      ? ParseSiaBlock(data.startsWith(u'#') ? data
                                                                           : u"#0|"_s + data)
                                      : std::nullopt) {
        // Each event a type-S row of our account, which the processor takes
        // as its Contact ID equivalent: one row per event, so that none is
        // cut off by the row's length.
        v.row.protocol = 2;
        for (const SiaEvent &sia : block->events) {
            store::CommsRow row = v.row;
            row.data = u"[#"_s + known->tx.accountNo + u"|N"_s +
                       (sia.area > 0 ? u"ri"_s + QString::number(sia.area) + u'/' : QString()) +
                       sia.code + QString::number(sia.number).rightJustified(3, u'0') + u']';
            if (&sia == &block->events.front())
                v.row = row;
            else
                v.moreRows.append(row);
        }
    } else {
        // Kept as it came, and shown nowhere: nothing in it can be read.
        v.row.protocol = 2;
        v.row.data = (u'[' + data + u']').left(kMaxRowData);
    }
    return v;
}

void Dc09Listener::storeGroup()
{
    QPointer<Dc09Listener> self(this);
    std::vector<Incoming> taken;
    QSet<QByteArray> inGroup;
    const int limit = m_singleMessages > 0 || m_storeUnprocessed ? 1 : kMaxGroup;
    const bool processNow = !m_storeUnprocessed;
    const qint64 now = monotonicMs();
    const StoreAttempt attempt = attemptStore(m_dm.database(), [&]() {
        QElapsedTimer group;
        group.start();
        while (!m_queue.empty() && int(taken.size()) < limit &&
               (taken.empty() || group.elapsed() < kMaxGroupMs)) {
            Incoming &front = m_queue.front();
            if (!front.verdict)
                front.verdict = judge(front);
            if (front.verdict->kind != Verdict::Store)
                break;
            const Verdict &v = *front.verdict;
            const QByteArray repeatKey = v.txKey.toLatin1() + ' ' + v.content;
            const auto state = m_states.constFind(v.txKey);
            const qint64 storedAt =
                state == m_states.cend() ? -1 : state->recent.value(v.content, -1);
            const bool repeat = !v.txKey.isEmpty() &&
                                (inGroup.contains(repeatKey) ||
                                 (storedAt >= 0 && now - storedAt <= kRepeatWindowMs));
            if (!repeat) {
                store::CommsRow row = v.row;
                row.at = core::now();
                const QList<store::CommsRow> more = v.moreRows;
                inGroup.insert(repeatKey);
                taken.push_back(std::move(front));
                m_queue.pop_front();
                m_dm.StoreEvent(row, processNow);
                if (!self)
                    return false;
                for (store::CommsRow next : more) {
                    next.at = row.at;
                    m_dm.StoreEvent(next, processNow);
                    if (!self)
                        return false;
                }
            } else {
                taken.push_back(std::move(front));
                m_queue.pop_front();
            }
        }
        return true;
    });
    if (!self || attempt.outcome == StoreAttempt::Gone)
        return;
    if (attempt.outcome == StoreAttempt::Committed) {
        m_singleMessages = std::max(0, m_singleMessages - int(taken.size()));
        if (!taken.empty())
            m_storeUnprocessed = false;
        m_retry.committed();
        for (const Incoming &in : taken) {
            if (in.verdict->txKey.isEmpty())
                continue; // a synthetic event
            TxState &state = m_states[in.verdict->txKey];
            if (!state.recent.contains(in.verdict->content))
                state.recent.insert(in.verdict->content, now);
            if (state.recent.size() > 256) {
                for (auto it = state.recent.begin(); it != state.recent.end();)
                    it = now - it.value() > kRepeatWindowMs ? state.recent.erase(it) : std::next(it);
            }
        }
        for (const Incoming &in : taken) {
            heard(in.verdict->txKey);
            send(in, in.verdict->answer);
            if (!self)
                return;
        }
        return;
    }
    // Nothing of this unit is stored, nothing is answered: every message
    // goes back where it was.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        m_queue.push_front(std::move(*it));
    if (attempt.outcome == StoreAttempt::Busy) {
        if (m_retry.busy(monotonicMs()))
            emit notice(m_dm.database().isReconnecting()
                            ? loc::text("Alarms from IP transmitters are waiting: the store's server "
                                        "cannot be reached. They are stored and acknowledged as soon "
                                        "as it is back.")
                            : loc::text("Alarms from IP transmitters are waiting: the store is held by "
                                        "another program. They are stored and acknowledged as soon as "
                                        "it is free."));
        m_retryTimer->start(StoreRetry::kLockRetryMs);
        return;
    }
    if (taken.size() > 1) {
        m_singleMessages = int(taken.size()); // one at a time, to find the one that fails
        return;
    }
    if (!taken.empty() && processNow) {
        // Processing it failed: stored alone, the processor's retry takes it up.
        m_storeUnprocessed = true;
        return;
    }
    bool report = false;
    const int pause = m_retry.failed(&report);
    if (report && !attempt.error.isEmpty())
        emit notice(loc::format(loc::text("An alarm from an IP transmitter cannot be stored: %s. "
                                          "It is not acknowledged, and it is tried again until it "
                                          "is stored."),
                                {attempt.error}));
    m_retryTimer->start(pause);
}

void Dc09Listener::send(const Incoming &to, const QByteArray &answer)
{
    if (answer.isEmpty())
        return; // a synthetic event: nobody to answer
    if (to.udp) {
        if (m_udp && to.peerPort != 0)
            m_udp->writeDatagram(answer, to.peer, to.peerPort);
    } else if (QTcpSocket *socket = to.socket.data()) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write(answer);
        // A peer that leaves its answers unread is closed; it repeats what
        // it has no answer for on its next connection.
        if (socket->bytesToWrite() > kMaxUnsentBytes)
            socket->abort();
    }
    emit answered(answer);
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
        const auto known = m_transmitters.constFind(txKey);
        if (known != m_transmitters.cend())
            raiseSynthetic(known->tx.accountNo, u'R');
    }
    const int after = transmittersOnline();
    if (after != before)
        emit onlineCountChanged(after);
}

void Dc09Listener::tellOnce(const QString &key, const QString &text)
{
    if (m_told.contains(key))
        return;
    m_told.insert(key);
    emit notice(text);
}

} // namespace pipeline
