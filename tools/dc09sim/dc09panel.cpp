#include "tools/dc09sim/dc09panel.h"

#include "pipeline/dc09.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>

namespace dc09sim {

namespace dc09 = pipeline::dc09;

qint64 Dc09Panel::Report::percentileUs(double p) const
{
    if (latenciesUs.isEmpty())
        return 0;
    QList<qint64> sorted = latenciesUs;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype at = std::min<qsizetype>(sorted.size() - 1,
                                             qsizetype(std::ceil(p / 100.0 * double(sorted.size()))) - 1);
    return sorted[std::max<qsizetype>(0, at)];
}

Dc09Panel::Dc09Panel(const Options &options, QObject *parent) : QObject(parent), m_options(options)
{
    if (m_options.data.isEmpty())
        m_options.data << QByteArray();
    m_timeout = new QTimer(this);
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, &Dc09Panel::onTimeout);
}

Dc09Panel::~Dc09Panel() = default;

void Dc09Panel::start()
{
    if (m_options.count <= 0) {
        m_finished = true;
        emit finished();
        return;
    }
    if (m_options.udp) {
        m_udp = new QUdpSocket(this);
        m_udp->bind(QHostAddress::Any, 0);
        connect(m_udp, &QUdpSocket::readyRead, this, [this] {
            while (m_udp->hasPendingDatagrams())
                onBytes(m_udp->receiveDatagram().data());
        });
        sendCurrent(false);
        return;
    }
    connectTcp();
}

void Dc09Panel::connectTcp()
{
    // A new connection for a message whose answer was lost with the old one.
    if (m_tcp) {
        m_tcp->disconnect(this);
        m_tcp->abort();
        m_tcp->deleteLater();
    }
    m_buffer.clear();
    m_tcp = new QTcpSocket(this);
    connect(m_tcp, &QTcpSocket::readyRead, this, [this] { onBytes(m_tcp->readAll()); });
    connect(m_tcp, &QTcpSocket::connected, this, [this] { sendCurrent(m_tries > 0); });
    m_tcp->connectToHost(m_options.host, m_options.port);
    m_timeout->start(m_options.answerTimeoutMs);
    m_waiting = true;
}

QByteArray Dc09Panel::sequence() const
{
    return QByteArray::number((m_options.firstSequence + m_index - 1) % 9999 + 1).rightJustified(4, '0');
}

void Dc09Panel::sendCurrent(bool repeat)
{
    dc09::Outgoing out;
    out.token = m_options.token;
    out.sequence = sequence();
    out.receiver = m_options.receiver;
    out.linePrefix = m_options.linePrefix;
    out.account = m_options.account;
    out.data = m_options.token == "NULL" ? QByteArray()
                                          : m_options.data[m_index % m_options.data.size()];
    if (!m_options.key.isEmpty())
        out.timestamp = QDateTime::currentDateTimeUtc();
    const QByteArray message = dc09::frame(dc09::body(out, m_options.key));
    if (repeat)
        ++m_report.repeats;
    else {
        ++m_report.sent;
        m_sentAt.start();
    }
    ++m_tries;
    if (m_udp)
        m_udp->writeDatagram(message, m_options.host, m_options.port);
    else if (m_tcp && m_tcp->state() == QAbstractSocket::ConnectedState)
        m_tcp->write(message);
    m_waiting = true;
    m_timeout->start(m_options.answerTimeoutMs);
}

void Dc09Panel::onBytes(const QByteArray &bytes)
{
    dc09::StreamCutter cutter;
    m_buffer += bytes;
    for (const QByteArray &answer : cutter.feed(m_buffer))
        onAnswer(answer);
    m_buffer = m_buffer.mid(m_buffer.lastIndexOf('\r') + 1).right(64 * 1024);
}

void Dc09Panel::onAnswer(const QByteArray &unframed)
{
    if (!m_waiting || m_finished)
        return;
    const QByteArray key = m_options.key;
    const dc09::Parsed parsed = dc09::parse(
        unframed, QDateTime::currentDateTimeUtc(),
        [&key](const QByteArray &, const QByteArray &) { return key; }, dc09::Side::Transmitter);
    if (parsed.fault != dc09::Fault::None) {
        ++m_report.badAnswers;
        return;
    }
    const dc09::Message &m = parsed.message;
    if (m.token == "NAK") {
        ++m_report.naks;
        if (m_tries > m_options.maxRepeats) {
            ++m_report.unanswered;
            next();
        } else {
            sendCurrent(true);
        }
        return;
    }
    if (m.sequence != sequence()) {
        ++m_report.badAnswers; // an answer to an earlier send, late
        return;
    }
    if (m.token == "ACK") {
        ++m_report.acks;
        m_report.latenciesUs << m_sentAt.nsecsElapsed() / 1000;
    } else if (m.token == "DUH") {
        ++m_report.duhs;
    } else {
        ++m_report.badAnswers;
        return;
    }
    next();
}

void Dc09Panel::onTimeout()
{
    if (!m_waiting || m_finished)
        return;
    if (m_tries > m_options.maxRepeats) {
        ++m_report.unanswered;
        next();
        return;
    }
    if (m_tcp && m_tcp->state() != QAbstractSocket::ConnectedState) {
        ++m_tries; // a try that could not even be sent
        connectTcp(); // sends again once connected
        return;
    }
    sendCurrent(m_tries > 0);
}

void Dc09Panel::next()
{
    m_waiting = false;
    m_timeout->stop();
    ++m_index;
    m_tries = 0;
    if (m_index >= m_options.count) {
        m_finished = true;
        emit finished();
        return;
    }
    if (m_tcp && m_tcp->state() != QAbstractSocket::ConnectedState)
        connectTcp();
    else
        sendCurrent(false);
}

} // namespace dc09sim
