#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>

class QTcpSocket;
class QTimer;
class QUdpSocket;

namespace dc09sim {

// One IP alarm transmitter as a panel behaves: it sends its messages one
// at a time over TCP or UDP, waits for each answer, and repeats a message
// (same sequence number, fresh timestamp and pad) when none comes in time.
// ACK ends a message; NAK is repeated like a missing answer; DUH gives up.
class Dc09Panel : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QHostAddress host = QHostAddress::LocalHost;
        quint16 port = 0;
        bool udp = false;
        QByteArray key;          // raw AES key; empty sends in clear
        QByteArray token = "ADM-CID";
        QByteArray receiver = "1";
        QByteArray linePrefix = "0";
        QByteArray account = "1234";
        QList<QByteArray> data;  // sent in turn, one message each
        int count = 1;           // messages in all
        int answerTimeoutMs = 4000;
        int maxRepeats = 3;      // after the first send of a message
        int firstSequence = 1;
    };

    struct Report
    {
        int sent = 0; // messages, each counted once
        int acks = 0;
        int naks = 0;
        int duhs = 0;
        int repeats = 0;
        int unanswered = 0; // given up after every repeat
        int badAnswers = 0; // unreadable, or for another sequence
        QList<qint64> latenciesUs; // first send to its ACK
        qint64 percentileUs(double p) const;
    };

    explicit Dc09Panel(const Options &options, QObject *parent = nullptr);
    ~Dc09Panel() override;

    void start();
    bool isFinished() const { return m_finished; }
    const Report &report() const { return m_report; }

signals:
    void finished();

private:
    void connectTcp();
    void sendCurrent(bool repeat);
    void onBytes(const QByteArray &bytes);
    void onAnswer(const QByteArray &unframed);
    void onTimeout();
    void next();
    QByteArray sequence() const;

    Options m_options;
    Report m_report;
    QTcpSocket *m_tcp = nullptr;
    QUdpSocket *m_udp = nullptr;
    QTimer *m_timeout = nullptr;
    QByteArray m_buffer;
    int m_index = 0;   // message being sent
    int m_tries = 0;   // sends of it so far
    bool m_waiting = false;
    bool m_finished = false;
    QElapsedTimer m_sentAt;
};

} // namespace dc09sim
