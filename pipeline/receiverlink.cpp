#include "pipeline/receiverlink.h"

#include "localization/texts.h"
#include "core/clock.h"
#include "store/errors.h"
#include "core/messages.h"
#include "store/tdmod.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace pipeline {

using namespace Qt::StringLiterals;

namespace {

constexpr char kDC4 = '\x14';
constexpr char kAck = '\x06';
// Frames cut but not yet handled. Past this the sockets are left unread, so
// a flood waits in the network buffers instead of in memory.
constexpr std::size_t kMaxQueuedFrames = 1024;
// How soon a frame that gave way to another unit of work is tried again.
constexpr int kGiveWayRetryMs = 100;
// A copy of an unacknowledged frame coming this much later is the receiver
// repeating it after its ACK timeout; sooner, it is a second frame of a stream
// sent without waiting for ACKs.
constexpr qint64 kRepeatAfterMs = 500;

// A connection to our port or to a receiver is up while connected; a serial
// line while open.
bool isUp(const QIODevice *device)
{
    if (const auto *socket = qobject_cast<const QAbstractSocket *>(device))
        return socket->state() == QAbstractSocket::ConnectedState;
    return device->isOpen();
}

// Ends a connection or closes a line. What is already written (ACKs) still
// goes out before a connection closes, unless it is aborted.
void endDevice(QIODevice *device, bool abort)
{
    auto *socket = qobject_cast<QAbstractSocket *>(device);
    if (socket && !abort) {
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
        return;
    }
    if (socket)
        socket->abort();
    else
        device->close();
    device->deleteLater();
}

qint64 monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Positions 2-20 of a heartbeat: 011, eleven spaces, @, four spaces.
const QString &heartbeatBody()
{
    static const QString body = u"011"_s + QString(11, u' ') + u'@' + QString(4, u' ');
    return body;
}

// An optional sign, then digits; no blanks.
std::optional<int> decimalNumber(const QString &text)
{
    qsizetype i = 0;
    if (!text.isEmpty() && (text.at(0) == u'-' || text.at(0) == u'+'))
        i = 1;
    if (i >= text.size())
        return std::nullopt;
    for (qsizetype k = i; k < text.size(); ++k) {
        if (text.at(k) < u'0' || text.at(k) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

ReceiverLink::ReceiverLink(store::TDMod &dm, LinkConsole &console, QObject *parent)
    : QObject(parent), m_dm(dm), m_console(console), m_server(new QTcpServer(this)),
      m_tickTmr(new QTimer(this)), m_giveWayTimer(new QTimer(this))
{
    m_tickTmr->setObjectName(u"TickTmr"_s);
    m_tickTmr->setInterval(1000);
    connect(m_tickTmr, &QTimer::timeout, this, &ReceiverLink::TickTmrTimer);
    connect(m_server, &QTcpServer::newConnection, this, &ReceiverLink::TCPortWsAccept);
    m_giveWayTimer->setSingleShot(true);
    m_giveWayTimer->setInterval(kGiveWayRetryMs);
    connect(m_giveWayTimer, &QTimer::timeout, this, &ReceiverLink::processQueue);
    m_resumeTimer = new QTimer(this);
    m_resumeTimer->setSingleShot(true);
    m_resumeTimer->setInterval(0);
    connect(m_resumeTimer, &QTimer::timeout, this, &ReceiverLink::processQueue);
    m_storeRetry = new QTimer(this);
    m_storeRetry->setSingleShot(true);
    connect(m_storeRetry, &QTimer::timeout, this, &ReceiverLink::processQueue);
    m_reopenTimer = new QTimer(this);
    m_reopenTimer->setSingleShot(true);
    connect(m_reopenTimer, &QTimer::timeout, this, &ReceiverLink::openDevice);
}

ReceiverLink::~ReceiverLink()
{
    for (auto it = m_connections.keyBegin(); it != m_connections.keyEnd(); ++it) {
        (*it)->disconnect(this);
        if (auto *socket = qobject_cast<QAbstractSocket *>(*it))
            socket->abort();
        else
            (*it)->close();
    }
    m_connections.clear();
}

bool ReceiverLink::open(const QString &port, QString *error)
{
    // The new port is opened before the old one closes: a port that cannot
    // be opened leaves the receiver's current one listening.
    bool ok = false;
    const uint number = port.trimmed().toUInt(&ok, 10);
    if (!ok || number > 65535) {
        const QString text = loc::text("'%1' is not a valid port number").arg(port);
        if (error)
            *error = text;
        else
            core::messages().error(text);
        return false;
    }
    QHostAddress address(QHostAddress::LocalHost);
    const QString wanted = m_listenAddress.trimmed();
    if (wanted.compare(u"any"_s, Qt::CaseInsensitive) == 0) {
        address = QHostAddress::Any;
    } else if (wanted.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 || wanted.isEmpty()) {
        address = QHostAddress::LocalHost;
    } else if (!address.setAddress(wanted)) {
        // Never a port left closed for a typing error, nor waiting for the
        // box about it: the receiver runs here.
        reportError(
            loc::text("'%1' is not an address to listen on; the receiver port listens on "
                      "this machine only (127.0.0.1)")
                .arg(wanted));
        address = QHostAddress::LocalHost;
    }
    if (m_server->isListening() && m_server->serverAddress() == address && number != 0 &&
        m_server->serverPort() == number) {
        m_port = port;
        return true; // already listening there: its connections stay
    }
    auto *server = new QTcpServer(this);
    if (!server->listen(address, static_cast<quint16>(number))) {
        const QString text =
            loc::text("Cannot listen on port %1: %2").arg(port, server->errorString());
        delete server;
        if (error)
            *error = text;
        else
            core::messages().error(text);
        return false;
    }
    close();
    delete m_server;
    m_server = server;
    connect(m_server, &QTcpServer::newConnection, this, &ReceiverLink::TCPortWsAccept);
    m_source = Source::Port;
    m_port = port;
    return true;
}

void ReceiverLink::openSerial(const SerialLine &line)
{
    close();
    m_source = Source::Serial;
    m_serialLine = line;
    m_reopenMs = 0;
    m_openFailureReported = false;
    openDevice();
}

void ReceiverLink::openClient(const ClientAddress &address)
{
    close();
    m_source = Source::Client;
    m_clientAddress = address;
    m_reopenMs = 0;
    m_openFailureReported = false;
    openDevice();
}

void ReceiverLink::close()
{
    m_server->close();
    m_reopenTimer->stop();
    ++m_closes;
    const QList<QIODevice *> devices = m_connections.keys();
    m_connections.clear();
    // Never acknowledged, so never stored: the receiver repeats them to
    // whichever link answers it next.
    std::erase_if(m_queue, [&devices](const QueuedFrame &q) {
        return q.from && devices.contains(q.from.data());
    });
    for (QIODevice *device : devices) {
        device->disconnect(this);
        endDevice(device, false);
    }
    // A connection to a receiver still being made.
    if (m_device && !devices.contains(m_device.data())) {
        m_device->disconnect(this);
        endDevice(m_device, true);
    }
    m_device = nullptr;
    if (!devices.isEmpty())
        showLinkStatus();
}

void ReceiverLink::openDevice()
{
    if (m_device || m_source == Source::Port)
        return;
    if (m_source == Source::Serial) {
        auto *port = new QSerialPort(this);
        port->setPortName(m_serialLine.device);
        port->setBaudRate(m_serialLine.baudRate);
        port->setDataBits(static_cast<QSerialPort::DataBits>(m_serialLine.dataBits));
        using Line = SerialLine;
        static constexpr QSerialPort::Parity parities[] = {
            QSerialPort::NoParity, QSerialPort::EvenParity, QSerialPort::OddParity,
            QSerialPort::MarkParity, QSerialPort::SpaceParity};
        static constexpr QSerialPort::StopBits stopBits[] = {
            QSerialPort::OneStop, QSerialPort::OneAndHalfStop, QSerialPort::TwoStop};
        static constexpr QSerialPort::FlowControl flows[] = {
            QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
            QSerialPort::SoftwareControl};
        static_assert(int(Line::Parity::Space) == 4 && int(Line::StopBits::Two) == 2 &&
                      int(Line::FlowControl::Software) == 2);
        port->setParity(parities[int(m_serialLine.parity)]);
        port->setStopBits(stopBits[int(m_serialLine.stopBits)]);
        port->setFlowControl(flows[int(m_serialLine.flowControl)]);
        if (!port->open(QIODevice::ReadWrite)) {
            const QString error = port->errorString();
            delete port;
            openFailed(error);
            return;
        }
        // What reached the line while nobody read it has no ACK coming: the
        // receiver repeats it. Taken now, stale copies and half frames would
        // put the ACKs out of step with the receiver's frames.
        port->clear(QSerialPort::Input);
        m_device = port;
        attach(port);
        connect(port, &QSerialPort::errorOccurred, this, [this, port](QSerialPort::SerialPortError e) {
            // A line unplugged, or its far end gone, is lost; opened again later.
            if (e != QSerialPort::NoError && e != QSerialPort::TimeoutError)
                TCPortWsDisconnect(port);
        });
        return;
    }
    auto *socket = new QTcpSocket(this);
    m_device = socket;
    connect(socket, &QAbstractSocket::connected, this, [this, socket] {
        if (socket != m_device)
            return;
        attach(socket);
        connect(socket, &QAbstractSocket::disconnected, this,
                [this, socket] { TCPortWsDisconnect(socket); });
    });
    // A connection not made: tried again later. An error of a connection
    // that is up ends in its disconnected, as on our port.
    auto failed = [this, socket](const QString &error) {
        if (socket != m_device || m_connections.contains(socket))
            return;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        m_device = nullptr;
        openFailed(error);
    };
    connect(socket, &QAbstractSocket::errorOccurred, this,
            [socket, failed] { failed(socket->errorString()); });
    // An unreachable host answers nothing at all: given up after a while.
    QTimer::singleShot(kConnectTimeoutMs, socket,
                       [failed] { failed(loc::text("the receiver does not answer")); });
    socket->connectToHost(m_clientAddress.host, m_clientAddress.port);
}

void ReceiverLink::openFailed(const QString &error)
{
    if (!std::exchange(m_openFailureReported, true))
        reportError(loc::text("%1 cannot be opened: %2. It is tried again until it opens.")
                        .arg(m_name.isEmpty() ? linkName(m_source == Source::Serial
                                                             ? toSettings(m_serialLine)
                                                             : toSettings(m_clientAddress))
                                              : m_name,
                             error));
    reopenLater();
}

void ReceiverLink::reopenLater()
{
    m_reopenMs = m_reopenMs <= 0 ? kReopenMs : std::min(m_reopenMs * 2, kMaxReopenMs);
    m_reopenTimer->start(m_reopenMs);
}

void ReceiverLink::setListenAddress(const QString &address)
{
    m_listenAddress = address;
}

bool ReceiverLink::isListening() const
{
    return m_server->isListening();
}

bool ReceiverLink::isOpen() const
{
    if (m_source == Source::Port)
        return m_server->isListening();
    return m_device && m_connections.contains(m_device.data());
}

quint16 ReceiverLink::serverPort() const
{
    return m_server->serverPort();
}

void ReceiverLink::start()
{
    m_watchdog = kWatchdogSeconds;
    m_tickTmr->start();
}

void ReceiverLink::disarm()
{
    m_tickTmr->stop();
    m_watchdog = 0;
    m_offlineWarningPending = false;
}

bool ReceiverLink::ReceiverConnected() const
{
    return !m_connections.isEmpty();
}

QString ReceiverLink::logFileName() const
{
    return u"RxWinsock_Log.TXT"_s;
}

// ---- Connections -----------------------------------------------------------

void ReceiverLink::TCPortWsAccept()
{
    // Every connection offered is taken, each with its own buffer.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        attach(socket);
        connect(socket, &QAbstractSocket::disconnected, this,
                [this, socket] { TCPortWsDisconnect(socket); });
    }
}

void ReceiverLink::attach(QIODevice *device)
{
    m_connections.insert(device, Connection{});
    if (auto *socket = qobject_cast<QAbstractSocket *>(device)) {
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        // ACKs are one byte a frame: a small kernel buffer is plenty, and a
        // peer that does not read them is found soon (flushAcks).
        socket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, kMaxUnsentBytes);
        // Bounded, so bytes we are not ready for wait in the network buffers.
        socket->setReadBufferSize(kMaxBufferedBytes);
    } else if (auto *port = qobject_cast<QSerialPort *>(device)) {
        port->setReadBufferSize(kMaxBufferedBytes);
    }
    if (device == m_device) {
        m_reopenMs = 0;
        m_openFailureReported = false;
    }
    connect(device, &QIODevice::readyRead, this, [this, device] { TCPortTriggerAvail(device); });
    showLinkStatus();
}

void ReceiverLink::TCPortWsDisconnect(QIODevice *device)
{
    if (!m_connections.contains(device))
        return;
    // Frames that came in just before the close are still stored; their ACK
    // has nowhere to go, so the receiver repeats them.
    readFrom(device, true);
    m_connections.remove(device);
    device->disconnect(this);
    if (qobject_cast<QSerialPort *>(device))
        device->close();
    device->deleteLater();
    if (device == m_device) {
        m_device = nullptr;
        reopenLater();
    }
    showLinkStatus();
    processQueue();
}

void ReceiverLink::TCPortTriggerAvail(QIODevice *device)
{
    readFrom(device, false);
    processQueue();
}

void ReceiverLink::readFrom(QIODevice *socket, bool force)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // A full queue leaves the bytes in the socket until the loop has room.
    if (!force && m_queue.size() >= kMaxQueuedFrames)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty() || it->closing)
        return;
    cutFrames(socket, it.value(), bytes);
    emit received();
}

void ReceiverLink::cutFrames(QIODevice *socket, Connection &connection, const QByteArray &bytes)
{
    qsizetype pos = 0;
    while (pos < bytes.size() && !connection.closing) {
        const qsizetype dc4 = bytes.indexOf(kDC4, pos);
        const qsizetype end = dc4 < 0 ? bytes.size() : dc4;
        if (!connection.discarding) {
            if (connection.buffer.size() + (end - pos) > kMaxBufferedBytes) {
                // Not a receiver frame, and a real frame may be caught in it.
                connection.buffer.clear();
                connection.buffer.squeeze();
                logLine(core::now(),
                        loc::text("(more than %1 bytes without DC4 dropped up to the next DC4)")
                            .arg(kMaxBufferedBytes));
                if (socket) {
                    // The receiver matches ACKs to frames in order: the next
                    // ACK would be taken for the frame lost in the run. The
                    // connection ends once the frames before the run are
                    // answered (closeAnswered), and the receiver repeats the
                    // rest on its next.
                    connection.closing = true;
                    return;
                }
                connection.discarding = true;
            } else {
                connection.buffer.append(bytes.constData() + pos, end - pos);
            }
        }
        if (dc4 < 0)
            break;
        if (connection.discarding) {
            connection.discarding = false;
        } else {
            m_queue.push_back({connection.buffer.left(kMaxFrameLength), socket, monotonicMs()});
            connection.buffer.clear();
        }
        pos = dc4 + 1;
    }
}

void ReceiverLink::showLinkStatus()
{
    m_console.setStatusText(0, ReceiverConnected() ? loc::text("Status: Receiving Data...")
                                                   : loc::text("Status: Monitoring..."));
    m_console.RefreshStatusAndCounts();
}

// ---- Frames ----------------------------------------------------------------

void ReceiverLink::HandleReceiverFrame(const QByteArray &frame, QIODevice *from)
{
    m_queue.push_back({frame.left(kMaxFrameLength), from, monotonicMs()});
    processQueue();
}

void ReceiverLink::FeedReceiverBytes(const QByteArray &bytes)
{
    cutFrames(nullptr, m_unconnected, bytes);
    processQueue();
}

void ReceiverLink::processQueue()
{
    // Frames are handled one at a time, in the order they came. Nothing in
    // here waits for the store or dispatches events; the guard is for a
    // caller that reaches us from inside a step of the loop.
    if (m_handling)
        return;
    QPointer<ReceiverLink> self(this);
    m_handling = true;
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        readWaitingBytes();
        if (m_queue.empty() && !pollConnections())
            break;
        if (m_queue.empty())
            continue;
        // A flood is taken in slices, so that the timers run on time and the
        // screen repaints between them.
        if (slice.elapsed() >= kSliceMs) {
            flushAcks();
            closeAnswered();
            m_resumeTimer->start();
            m_handling = false;
            return; // boxes wait until the frames waiting now are handled
        }
        // The store refused the frame at the front: everything waits behind
        // it, in order, until the retry.
        if (m_storeRetry->isActive())
            break;
        if (mustGiveWay(m_queue.front())) {
            m_giveWayTimer->start();
            break;
        }
        if (storableEvent(m_queue.front())) {
            storeGroup();
            if (!self)
                return;
            continue;
        }
        const QueuedFrame queued = m_queue.front();
        m_queue.pop_front();
        handleFrame(queued);
        if (!self)
            return;
    }
    flushAcks();
    closeAnswered();
    m_handling = false;
    if (!m_pendingError.isEmpty() || m_offlineWarningPending)
        scheduleReports();
}

std::optional<ReceiverLink::EventFrame> ReceiverLink::storableEvent(const QueuedFrame &queued) const
{
    if (m_dm.AppClosing() || queued.frame.isEmpty())
        return std::nullopt;
    const char type = queued.frame.at(0);
    if (type != '5' && type != 'S')
        return std::nullopt;
    const QString frame = QString::fromLatin1(queued.frame.left(kMaxFrameLength));
    const std::optional<int> rxNo = decimalNumber(frame.mid(1, 2));
    const std::optional<int> lineNo = decimalNumber(frame.mid(3, 1));
    if (!rxNo || !lineNo)
        return std::nullopt; // taken and reported one by one
    EventFrame event;
    event.rxNo = *rxNo;
    event.lineNo = *lineNo;
    if (type == '5') {
        event.protocol = 1;
        event.data = frame.mid(5, 15);
    } else {
        event.protocol = 2;
        const qsizetype bracket = frame.indexOf(u'[');
        event.data = bracket < 0 ? frame : frame.mid(bracket);
    }
    return event;
}

void ReceiverLink::storeGroup()
{
    // The frames waiting at the front are stored and processed in one unit
    // of work; only after its commit is each acknowledged, in order. The
    // store is never waited for here: a refused lock leaves every frame where
    // it is and tries again from a timer, so that no box or dialog opened
    // meanwhile can hold up storing and acknowledging.
    QPointer<ReceiverLink> self(this);
    std::vector<QueuedFrame> taken;
    const int limit = m_singleFrames > 0 || m_storeUnprocessed ? 1 : kMaxGroupFrames;
    const bool processNow = !m_storeUnprocessed;
    const int closesBefore = m_closes;
    const StoreAttempt attempt = attemptStore(m_dm.database(), [&]() {
        QElapsedTimer group;
        group.start();
        while (!m_queue.empty() && int(taken.size()) < limit &&
               (taken.empty() || group.elapsed() < kMaxGroupMs)) {
            QueuedFrame &queued = m_queue.front();
            const std::optional<EventFrame> event = storableEvent(queued);
            if (!event)
                break;
            const QDateTime at = core::now();
            if (!queued.logged) {
                logLine(at, QString::fromLatin1(queued.frame));
                queued.logged = true;
            }
            if (isRepeat(queued)) {
                // The receiver's repeat of a frame it has no ACK for yet:
                // that frame's one ACK answers both.
                m_queue.pop_front();
                continue;
            }
            if (event->protocol == 1)
                markReceiverOnline();
            // Should this unit not commit, the frame is taken again first,
            // before anything this could be compared with.
            if (QIODevice *socket = queued.from.data()) {
                auto connection = m_connections.find(socket);
                if (connection != m_connections.end()) {
                    connection->lastFrame = queued.frame;
                    connection->lastArrivedMs = queued.arrivedMs;
                    connection->lastAckedMs = -1;
                }
            }
            store::CommsRow row;
            row.at = at;
            row.rxNo = event->rxNo;
            row.lineNo = event->lineNo;
            row.protocol = event->protocol;
            row.data = event->data;
            taken.push_back(queued);
            m_queue.pop_front();
            m_dm.StoreEvent(row, processNow);
            if (!self)
                return false;
        }
        return true;
    });
    if (!self || attempt.outcome == StoreAttempt::Gone)
        return;
    if (attempt.outcome == StoreAttempt::Committed) {
        m_singleFrames = std::max(0, m_singleFrames - int(taken.size()));
        if (!taken.empty())
            m_storeUnprocessed = false;
        m_retry.committed();
        // A repeat the receiver sent before this ACK must be known as one:
        // read what it sent so far before the ACK goes out.
        QSet<QIODevice *> read;
        for (const QueuedFrame &queued : taken) {
            QIODevice *socket = queued.from.data();
            if (socket && !read.contains(socket)) {
                read.insert(socket);
                readFrom(socket, true);
            }
        }
        for (const QueuedFrame &queued : taken) {
            SendAck(queued.from);
            if (!self)
                return;
            if (QIODevice *socket = queued.from.data()) {
                auto connection = m_connections.find(socket);
                if (connection != m_connections.end())
                    connection->lastAckedMs = monotonicMs();
            }
        }
        flushAcks();
        return;
    }
    // Nothing of this unit is stored: every frame goes back where it was,
    // but for those of connections the link closed meanwhile (given up
    // while the store's server was away), which close() dropped too.
    const bool closedMeanwhile = m_closes != closesBefore;
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
        if (!closedMeanwhile || !it->from || m_connections.contains(it->from.data()))
            m_queue.push_front(*it);
    }
    if (attempt.outcome == StoreAttempt::Busy) {
        // Held by another program: tried again soon, and the operator is told
        // when it lasts.
        if (m_retry.busy(monotonicMs()))
            reportError(m_dm.database().isReconnecting()
                            ? loc::text("Received alarms are waiting: the store's server cannot be "
                                        "reached. They are stored and acknowledged as soon as it is "
                                        "back.")
                            : loc::text("Received alarms are waiting: the store is held by another "
                                        "program. They are stored and acknowledged as soon as it is "
                                        "free."));
        m_storeRetry->start(kLockRetryMs);
        return;
    }
    if (taken.size() > 1) {
        // One frame at a time, so that the one that fails is found.
        m_singleFrames = int(taken.size());
        return;
    }
    if (!taken.empty() && processNow) {
        // Processing it in the same unit of work failed: stored alone, it is
        // acknowledged, and the processor's own retry takes it up.
        m_storeUnprocessed = true;
        return;
    }
    // The row itself cannot be stored (a full disk, a failing store): it
    // waits with everything behind it, and is tried again.
    bool report = false;
    const int pause = m_retry.failed(&report);
    if (!attempt.error.isEmpty() && report)
        reportError(loc::text("A received alarm cannot be stored: %1. It is not acknowledged, "
                              "and it is tried again until it is stored.")
                        .arg(attempt.error));
    m_storeRetry->start(pause);
}

bool ReceiverLink::isRepeat(const QueuedFrame &queued) const
{
    // A receiver that waits for each ACK repeats its frame when the ACK is
    // late (a store held longer than its ACK timeout). A copy of the last
    // frame stored from the same connection that came well after it and
    // before its ACK is that repeat: stored again it would be a duplicate,
    // and its own ACK would answer a frame sent after it, before that one
    // is stored. A copy coming sooner is a second frame of a stream sent
    // without waiting.
    QIODevice *socket = queued.from.data();
    if (!socket)
        return false;
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.cend() || it->lastArrivedMs < 0 || queued.frame != it->lastFrame)
        return false;
    return queued.arrivedMs - it->lastArrivedMs >= kRepeatAfterMs &&
           (it->lastAckedMs < 0 || queued.arrivedMs < it->lastAckedMs);
}

bool ReceiverLink::mustGiveWay(const QueuedFrame &queued) const
{
    if (m_dm.AppClosing() || queued.frame.isEmpty() ||
        (queued.frame.at(0) != '5' && queued.frame.at(0) != 'S'))
        return false;
    // Another handler's unit of work is open below us (we run inside one of
    // its waits or boxes): a row stored now would commit or roll back with
    // it, after its ACK had gone. Nor may we post a row it is building.
    const store::Dataset::State comms = m_dm.tbComms->state();
    return m_dm.database().inUnitOfWork() || comms == store::Dataset::State::Insert ||
           comms == store::Dataset::State::Edit;
}

bool ReceiverLink::pollConnections()
{
    // A socket whose read buffer once filled up may announce nothing more
    // while the peer's bytes wait in the network buffers: a receiver that
    // sent a burst and now waits for its ACKs would wait for ever. So the
    // queue, once empty, asks every connection directly.
    const QList<QIODevice *> sockets = m_connections.keys();
    bool waiting = false;
    for (QIODevice *socket : sockets) {
        if (!m_connections.contains(socket) || !isUp(socket))
            continue;
        socket->waitForReadyRead(0);
        waiting = waiting || socket->bytesAvailable() > 0;
    }
    return waiting || !m_queue.empty();
}

void ReceiverLink::readWaitingBytes()
{
    // A socket emits no readyRead while its own readyRead is still being
    // handled further down the stack: what it got meanwhile is picked up here.
    const QList<QIODevice *> sockets = m_connections.keys();
    for (QIODevice *socket : sockets) {
        if (socket->bytesAvailable() > 0)
            readFrom(socket, false);
    }
}

void ReceiverLink::handleFrame(const QueuedFrame &queued)
{
    // A failure in one frame is reported and never stops the frames after it.
    try {
        const QString frame = QString::fromLatin1(queued.frame.left(kMaxFrameLength));
        if (!queued.logged)
            logLine(core::now(), frame);
        if (m_dm.AppClosing())
            return;

        const QChar type = frame.isEmpty() ? QChar() : frame.at(0);
        if (type != u'5' && type != u'S') {
            SendAck(queued.from);
            if (type == u'1' && frame.mid(1, 19) == heartbeatBody())
                markReceiverOnline();
            return;
        }

        if (type == u'5')
            markReceiverOnline();
        const QString rxText = frame.mid(1, 2);
        const QString lineText = frame.mid(3, 1);
        const std::optional<int> rxNo = decimalNumber(rxText);
        const std::optional<int> lineNo = decimalNumber(lineText);
        if (!rxNo || !lineNo) {
            // Repeating it would not make it readable: taken, and reported.
            SendAck(queued.from);
            reportError(
                loc::text("'%1' is not a valid integer value").arg(rxNo ? lineText : rxText));
            return;
        }
        // Event frames with readable numbers are stored in groups (storeGroup).
    } catch (const std::exception &e) {
        reportError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        reportError(loc::text("Unexpected failure while handling a receiver frame"));
    }
}

void ReceiverLink::closeAnswered()
{
    // A connection marked closing ends once nothing it sent waits for an answer.
    QList<QIODevice *> answered;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        QIODevice *socket = it.key();
        if (it->closing && std::none_of(m_queue.cbegin(), m_queue.cend(),
                                        [socket](const QueuedFrame &q) { return q.from == socket; }))
            answered.append(socket);
    }
    for (QIODevice *socket : std::as_const(answered))
        closeConnection(socket, false);
}

void ReceiverLink::closeConnection(QIODevice *socket, bool dropQueued)
{
    if (!m_connections.contains(socket))
        return;
    m_connections.remove(socket);
    socket->disconnect(this);
    // Never acknowledged, so never stored: the receiver repeats them.
    if (dropQueued)
        std::erase_if(m_queue, [socket](const QueuedFrame &q) { return q.from == socket; });
    endDevice(socket, dropQueued);
    // A line or a connection of our own is opened again: the receiver
    // repeats what has no ACK.
    if (socket == m_device) {
        m_device = nullptr;
        reopenLater();
    }
    showLinkStatus();
}

void ReceiverLink::SendAck(QIODevice *to)
{
    if (!to || !m_connections.contains(to) || !isUp(to))
        return;
    to->write(QByteArray(1, kAck));
    // Sent together when the frame loop stops or a group is answered.
    m_unflushed.insert(to);
    emit transmitted();
}

void ReceiverLink::flushAcks()
{
    // Out now, not when the event loop next gets round to it.
    const QSet<QIODevice *> sockets = std::exchange(m_unflushed, {});
    for (QIODevice *socket : sockets) {
        if (!m_connections.contains(socket))
            continue;
        if (auto *s = qobject_cast<QAbstractSocket *>(socket))
            s->flush();
        else if (auto *port = qobject_cast<QSerialPort *>(socket))
            port->flush();
        if (socket->bytesToWrite() > kMaxUnsentBytes) {
            // A peer that does not read its ACKs is no receiver: its answers
            // would only pile up here.
            logLine(core::now(), loc::text("(connection closed: its ACKs are not being read)"));
            closeConnection(socket, true);
        }
    }
}

// ---- Frame log -------------------------------------------------------------

void ReceiverLink::setLogReceiverMessages(bool on)
{
    m_log = on;
    const QString fileName = logFileName();
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                       QFileDevice::WriteUser;
    if (on && QFileInfo::exists(fileName) && (QFile::permissions(fileName) & ~owner) != 0 &&
        !QFile::setPermissions(fileName, owner))
        reportError(loc::text("Cannot make the receiver log %1 private to this user")
                        .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath())));
}

bool ReceiverLink::AppendLogLine(const QString &fileName, const QString &line, QString *error)
{
    if (!m_log)
        return true;
    QFile file(fileName);
    // A new log is this user's alone: it holds the sites' reports.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray bytes = line.toUtf8() + "\r\n";
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    if (!written)
        *error = file.errorString();
    file.close();
    return written;
}

void ReceiverLink::logLine(const QDateTime &at, const QString &text)
{
    if (!m_log)
        return;
    QString error;
    const QString fileName = logFileName();
    if (AppendLogLine(fileName, core::dateTimeText(at) + u" -- "_s + text, &error)) {
        m_logFailing = false;
        return;
    }
    // The log never costs a frame: reported once per run of failures.
    if (m_logFailing)
        return;
    m_logFailing = true;
    reportError(loc::text("Cannot write the receiver log %1: %2")
                    .arg(QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath()), error));
}

// ---- Receiver watchdog -----------------------------------------------------

void ReceiverLink::markReceiverOnline()
{
    m_console.setStatusText(3, loc::text("Receiver: Online"));
    // A warning still waiting to be shown is out of date now.
    if (std::exchange(m_offlineWarningPending, false))
        m_offlineWarningShown = false;
    // A full 99 seconds from this frame.
    const bool running = m_tickTmr->isActive();
    m_tickTmr->stop();
    m_watchdog = kWatchdogSeconds;
    if (running)
        m_tickTmr->start();
}

void ReceiverLink::TickTmrTimer()
{
    // Once a second, whatever waits unannounced on a connection is taken.
    if (!m_handling && !m_connections.isEmpty())
        processQueue();
    if (m_watchdog <= 0)
        return;
    if (--m_watchdog > 0)
        return;
    m_console.setStatusText(3, loc::text("Receiver: Offline"));
    m_console.beep();
    if (m_offlineWarningShown)
        return;
    m_offlineWarningShown = true;
    if (m_handling) {
        // Not on top of a frame in hand: the box would hold up every frame
        // behind it until the operator answers.
        m_offlineWarningPending = true;
        scheduleReports();
        return;
    }
    showOfflineWarning();
}

void ReceiverLink::showOfflineWarning()
{
    QPointer<ReceiverLink> self(this);
    // With several links, the box names the one that is silent.
    const QString text = loc::text("Rovask Alarm Receiver is Offline !");
    core::messages().warning(m_name.isEmpty() ? text : text + u"\n"_s + m_name);
    if (self)
        m_offlineWarningShown = false;
}

// ---- Message boxes ---------------------------------------------------------

void ReceiverLink::reportError(const QString &text)
{
    // One box at a time: errors while one is open or waiting are not shown.
    if (m_errorBoxOpen || !m_pendingError.isEmpty())
        return;
    m_pendingError =
        text.isEmpty() ? loc::text("Unexpected failure while handling a receiver frame") : text;
    // Also in the program's output, for a station that runs it unattended.
    qWarning("Receiver link: %s", qUtf8Printable(m_pendingError));
    scheduleReports();
}

void ReceiverLink::scheduleReports()
{
    if (m_reportScheduled)
        return;
    m_reportScheduled = true;
    QTimer::singleShot(0, this, &ReceiverLink::showReports);
}

void ReceiverLink::showReports()
{
    m_reportScheduled = false;
    // Boxes are modal and run their own event loop. Opened outside the frame
    // loop, frames keep being handled and acknowledged while they are open.
    if (m_handling || m_resumeTimer->isActive())
        return; // processQueue schedules them again when it is done
    QPointer<ReceiverLink> self(this);
    if (m_offlineWarningPending) {
        m_offlineWarningPending = false;
        // Only while the receiver is still silent.
        if (m_watchdog > 0)
            m_offlineWarningShown = false;
        else
            showOfflineWarning();
        if (!self)
            return;
    }
    if (!m_pendingError.isEmpty() && !m_errorBoxOpen) {
        const QString text = std::exchange(m_pendingError, QString());
        m_errorBoxOpen = true;
        core::messages().error(text);
        if (!self)
            return;
        m_errorBoxOpen = false;
    }
}

} // namespace pipeline
