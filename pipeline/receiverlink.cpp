#include "pipeline/receiverlink.h"

#include "localization/texts.h"
#include "core/clock.h"
#include "store/errors.h"
#include "store/tdmod.h"
#include "pipeline/eventcatalogue.h"
#include "localization/format.h"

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
// A repeat of the last frame of a line that was cut comes this soon after it:
// later, the same frame is a new report.
constexpr qint64 kCarriedRepeatMs = 60 * 1000;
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

} // namespace

ReceiverLink::ReceiverLink(store::TDMod &dm, LinkConsole &console, QObject *parent)
    : QObject(parent), m_dm(dm), m_console(console), m_server(new QTcpServer(this)),
      m_tickTmr(new QTimer(this)), m_intake(&Intake::of(dm))
{
    m_tickTmr->setObjectName(u"TickTmr"_s);
    m_tickTmr->setInterval(1000);
    connect(m_tickTmr, &QTimer::timeout, this, &ReceiverLink::TickTmrTimer);
    connect(m_server, &QTcpServer::newConnection, this, &ReceiverLink::TCPortWsAccept);
    m_reopenTimer = new QTimer(this);
    m_reopenTimer->setSingleShot(true);
    connect(m_reopenTimer, &QTimer::timeout, this, &ReceiverLink::openDevice);
    m_intake->attach(this);
}

ReceiverLink::~ReceiverLink()
{
    if (m_intake)
        m_intake->detach(this);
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
            notify(u"link.open"_s, core::NoticeLevel::Alarm, [port] {
                return loc::text("'%1' is not a valid port number").arg(port);
            });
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
        notify(u"link.address"_s, core::NoticeLevel::Warning, [wanted] {
            return loc::text("'%1' is not an address to listen on; the receiver port listens on "
                             "this machine only (127.0.0.1)")
                .arg(wanted);
        });
        address = QHostAddress::LocalHost;
    }
    if (m_server->isListening() && m_server->serverAddress() == address && number != 0 &&
        m_server->serverPort() == number) {
        m_port = port;
        return true; // already listening there: its connections stay
    }
    auto *server = new QTcpServer(this);
    if (!server->listen(address, static_cast<quint16>(number))) {
        const QString reason = server->errorString();
        delete server;
        if (error)
            *error = loc::text("Cannot listen on port %1: %2").arg(port, reason);
        else
            notify(u"link.open"_s, core::NoticeLevel::Alarm, [port, reason] {
                return loc::text("Cannot listen on port %1: %2").arg(port, reason);
            });
        return false;
    }
    resolve(u"link.open"_s);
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
    // Its frames are dropped below: no repeat of them may be taken as stored.
    m_carried = {};
    const QList<QIODevice *> devices = m_connections.keys();
    m_connections.clear();
    // Never acknowledged, so never stored: the receiver repeats them to
    // whichever link answers it next.
    if (m_intake)
        m_intake->drop(this, [&devices](const IntakeItem &item) {
            return item.origin && devices.contains(qobject_cast<QIODevice *>(item.origin.data()));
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
    if (!std::exchange(m_openFailureReported, true)) {
        const QString name = m_name.isEmpty() ? linkName(m_source == Source::Serial
                                                             ? toSettings(m_serialLine)
                                                             : toSettings(m_clientAddress))
                                              : m_name;
        notify(u"link.open"_s, core::NoticeLevel::Alarm, [name, error] {
            return loc::text("%1 cannot be opened: %2. It is tried again until it opens.")
                .arg(name, error);
        });
    }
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
    resolve(u"receiver.offline"_s);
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
        resolve(u"link.open"_s);
        // The frame last taken before a cut: the receiver's first frame on
        // the new line may be its repeat.
        if (m_carried.arrivedMs >= 0) {
            Connection &c = m_connections[device];
            c.lastFrame = m_carried.frame;
            c.lastArrivedMs = m_carried.arrivedMs;
            c.carried = true;
        }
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
    keepCarried(device);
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
    process();
}

void ReceiverLink::TCPortTriggerAvail(QIODevice *device)
{
    readFrom(device, false);
    process();
}

void ReceiverLink::keepCarried(QIODevice *device)
{
    if (device != m_device || m_source == Source::Port || !m_intake)
        return;
    // The first of its frames still waiting: stored after the cut, its ACK
    // goes nowhere, and the receiver repeats it first on the next line. (One
    // taken and rolled back waits again at the front.)
    m_intake->holds(this, [&](const IntakeItem &item) {
        if (item.origin != device || item.rows.isEmpty())
            return false;
        m_carried = {item.payload, item.arrivedMs};
        return true;
    });
}

void ReceiverLink::readFrom(QIODevice *socket, bool force)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    // A full queue leaves the bytes in the socket until the intake has room.
    if (!force && m_intake && !m_intake->hasRoom(this))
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
            submitFrame(connection.buffer.left(kMaxFrameLength), socket);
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
    submitFrame(frame.left(kMaxFrameLength), from);
    process();
}

void ReceiverLink::FeedReceiverBytes(const QByteArray &bytes)
{
    cutFrames(nullptr, m_unconnected, bytes);
    process();
}

void ReceiverLink::process()
{
    if (m_intake)
        m_intake->process();
}

void ReceiverLink::submitFrame(const QByteArray &frame, QIODevice *from)
{
    if (!m_intake)
        return;
    IntakeItem item;
    item.source = this;
    item.origin = from;
    item.payload = frame;
    item.epoch = m_closes;
    // An event frame with readable numbers is stored before its ACK; every
    // other frame is answered in its turn.
    if (const std::optional<EventFrame> event = storableEvent(frame)) {
        store::CommsRow row;
        row.rxNo = event->rxNo;
        row.lineNo = event->lineNo;
        row.protocol = event->protocol;
        row.data = event->data;
        item.rows.append(row);
    }
    m_intake->submit(std::move(item));
}

std::optional<ReceiverLink::EventFrame> ReceiverLink::storableEvent(const QByteArray &bytes) const
{
    if (bytes.isEmpty())
        return std::nullopt;
    const char type = bytes.at(0);
    if (type != '5' && type != 'S')
        return std::nullopt;
    const QString frame = QString::fromLatin1(bytes.left(kMaxFrameLength));
    const std::optional<int> rxNo = decimalField(frame.mid(1, 2));
    const std::optional<int> lineNo = decimalField(frame.mid(3, 1));
    if (!rxNo || !lineNo)
        return std::nullopt; // taken and reported in its turn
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

// ---- The intake's side -----------------------------------------------------

bool ReceiverLink::pull(bool poll)
{
    const std::size_t before = m_intake ? m_intake->queued(this) : 0;
    readWaitingBytes();
    if (poll)
        pollConnections();
    return m_intake && m_intake->queued(this) > before;
}

bool ReceiverLink::isRepeat(const IntakeItem &item) const
{
    // A receiver that waits for each ACK repeats its frame when the ACK is
    // late (a store held longer than its ACK timeout). A copy of the last
    // frame stored from the same connection that came well after it and
    // before its ACK is that repeat: stored again it would be a duplicate,
    // and its own ACK would answer a frame sent after it, before that one
    // is stored. A copy coming sooner is a second frame of a stream sent
    // without waiting.
    auto *socket = qobject_cast<QIODevice *>(item.origin.data());
    if (!socket)
        return false;
    const auto it = m_connections.constFind(socket);
    if (it == m_connections.cend() || it->lastArrivedMs < 0 || item.payload != it->lastFrame)
        return false;
    if (it->carried) // the first frame after a cut of the line
        return item.arrivedMs - it->lastArrivedMs <= kCarriedRepeatMs;
    return item.arrivedMs - it->lastArrivedMs >= kRepeatAfterMs &&
           (it->lastAckedMs < 0 || item.arrivedMs < it->lastAckedMs);
}

void ReceiverLink::taking(IntakeItem &item)
{
    const QDateTime at = core::now();
    for (store::CommsRow &row : item.rows)
        row.at = at;
    if (!item.logged) {
        logLine(at, QString::fromLatin1(item.payload));
        item.logged = true;
    }
    auto *socket = qobject_cast<QIODevice *>(item.origin.data());
    const auto connection = socket ? m_connections.find(socket) : m_connections.end();
    if (item.repeat) {
        // Repeated after a cut: its first ACK may never have reached the
        // receiver, so this one is answered. Otherwise the first frame's ACK
        // answers both.
        item.tag = connection != m_connections.end() && connection->carried ? 1 : 0;
        if (connection != m_connections.end())
            connection->carried = false;
        return;
    }
    if (!item.rows.isEmpty() && item.rows.front().protocol == 1)
        markReceiverOnline();
    // Should this unit not commit, the frame is taken again first, before
    // anything this could be compared with.
    if (connection != m_connections.end()) {
        connection->lastFrame = item.payload;
        connection->lastArrivedMs = item.arrivedMs;
        connection->lastAckedMs = -1;
        connection->carried = false;
    }
}

void ReceiverLink::committed(const std::vector<IntakeItem *> &items)
{
    // A repeat the receiver sent before this ACK must be known as one: read
    // what it sent so far before the ACK goes out.
    QSet<QIODevice *> read;
    for (const IntakeItem *item : items) {
        auto *socket = qobject_cast<QIODevice *>(item->origin.data());
        if (socket && !read.contains(socket)) {
            read.insert(socket);
            readFrom(socket, true);
        }
    }
}

bool ReceiverLink::keep(const IntakeItem &item) const
{
    // Frames of connections the link closed (given up while the store's
    // server was away) were dropped with them: never acknowledged.
    auto *socket = qobject_cast<QIODevice *>(item.origin.data());
    return item.epoch == m_closes || !item.origin || m_connections.contains(socket);
}

void ReceiverLink::refused(const IntakeItem &item)
{
    // The program closes: logged, neither acknowledged nor stored.
    if (!item.logged)
        logLine(core::now(), QString::fromLatin1(item.payload));
}

void ReceiverLink::answer(const IntakeItem &item)
{
    auto *socket = qobject_cast<QIODevice *>(item.origin.data());
    if (!item.rows.isEmpty()) {
        if (item.repeat && item.tag == 0)
            return;
        SendAck(socket);
        const auto connection = socket ? m_connections.find(socket) : m_connections.end();
        // An ACK of its line cut meanwhile went nowhere: what is carried
        // stays for the next line.
        if (connection != m_connections.end()) {
            connection->lastAckedMs = monotonicMs();
            m_carried = {};
        }
        return;
    }
    // A failure in one frame is reported and never stops the frames after it.
    try {
        const QString frame = QString::fromLatin1(item.payload.left(kMaxFrameLength));
        if (!item.logged)
            logLine(core::now(), frame);
        const QChar type = frame.isEmpty() ? QChar() : frame.at(0);
        if (type == u'5')
            markReceiverOnline();
        SendAck(socket);
        if (type == u'1' && frame.mid(1, 19) == heartbeatBody())
            markReceiverOnline();
        if (type == u'5' || type == u'S') {
            // Numbers that cannot be read: repeating it would not make it
            // readable, so it is taken, and told.
            const QString rxText = frame.mid(1, 2);
            const QString lineText = frame.mid(3, 1);
            const QString bad = decimalField(rxText) ? lineText : rxText;
            notify(u"frame.invalid"_s, core::NoticeLevel::Warning, [bad] {
                return loc::text("'%1' is not a valid integer value").arg(bad);
            });
        }
    } catch (const std::exception &e) {
        const QString what = QString::fromLocal8Bit(e.what());
        notify(u"frame.failed"_s, core::NoticeLevel::Warning, [what] { return what; });
    }
}

void ReceiverLink::settle()
{
    flushAcks();
    closeAnswered();
}

void ReceiverLink::pollConnections()
{
    // A socket whose read buffer once filled up may announce nothing more
    // while the peer's bytes wait in the network buffers: a receiver that
    // sent a burst and now waits for its ACKs would wait for ever. So the
    // intake, once empty, asks every connection directly.
    const QList<QIODevice *> sockets = m_connections.keys();
    for (QIODevice *socket : sockets) {
        if (!m_connections.contains(socket) || !isUp(socket))
            continue;
        socket->waitForReadyRead(0);
        if (socket->bytesAvailable() > 0)
            readFrom(socket, false);
    }
}

void ReceiverLink::readWaitingBytes()
{
    // A socket emits no readyRead while its own readyRead is still being
    // handled further down the stack: what it got meanwhile is picked up here.
    const QList<QIODevice *> sockets = m_connections.keys();
    for (QIODevice *socket : sockets) {
        if (m_connections.contains(socket) && socket->bytesAvailable() > 0)
            readFrom(socket, false);
    }
}

void ReceiverLink::closeAnswered()
{
    // A connection marked closing ends once nothing it sent waits for an answer.
    QList<QIODevice *> answered;
    for (auto it = m_connections.cbegin(); it != m_connections.cend(); ++it) {
        QIODevice *socket = it.key();
        if (it->closing &&
            !(m_intake && m_intake->holds(this, [socket](const IntakeItem &item) {
                return item.origin == socket;
            })))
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
    if (dropQueued && m_intake)
        m_intake->drop(this, [socket](const IntakeItem &item) { return item.origin == socket; });
    // Only what is still to be stored is carried: a dropped frame's repeat
    // is a frame to store.
    keepCarried(socket);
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
        !QFile::setPermissions(fileName, owner)) {
        const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
        notify(u"log.private"_s, core::NoticeLevel::Warning, [path] {
            return loc::text("Cannot make the receiver log %1 private to this user").arg(path);
        });
    }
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
        if (std::exchange(m_logFailing, false))
            resolve(u"log.write"_s);
        return;
    }
    // The log never costs a frame: told once per run of failures.
    if (m_logFailing)
        return;
    m_logFailing = true;
    const QString path = QDir::toNativeSeparators(QFileInfo(fileName).absoluteFilePath());
    notify(u"log.write"_s, core::NoticeLevel::Warning, [path, error] {
        return loc::text("Cannot write the receiver log %1: %2").arg(path, error);
    });
}

// ---- Receiver watchdog -----------------------------------------------------

void ReceiverLink::markReceiverOnline()
{
    m_console.setStatusText(3, loc::text("Receiver: Online"));
    resolve(u"receiver.offline"_s);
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
    if (!m_connections.isEmpty() && !(m_intake && m_intake->running()))
        process();
    if (m_watchdog <= 0)
        return;
    if (--m_watchdog > 0)
        return;
    m_console.setStatusText(3, loc::text("Receiver: Offline"));
    // Told once for each silence, with the default beep, and never in a box
    // that would stand in front of the alarms: the notice stays until the
    // receiver is back.
    const QString name = m_name;
    notify(u"receiver.offline"_s, core::NoticeLevel::Alarm, [name] {
        const QString text = loc::text("Rovask Alarm Receiver is Offline !");
        return name.isEmpty() ? text : text + u" "_s + name;
    });
}

// ---- Notices ---------------------------------------------------------------

QString ReceiverLink::noticeSource() const
{
    // Each link has its own entries; the only link has the empty name.
    return m_name.isEmpty() ? u"port"_s : m_name;
}

void ReceiverLink::notify(const QString &kind, core::NoticeLevel level, core::NoticeText text)
{
    // Also in the program's output, for a station that runs it unattended.
    qWarning("Receiver link: %s", qUtf8Printable(text()));
    core::notices().raise(kind, noticeSource(), level, std::move(text));
}

void ReceiverLink::resolve(const QString &kind)
{
    core::notices().resolve(kind, noticeSource());
}

} // namespace pipeline
