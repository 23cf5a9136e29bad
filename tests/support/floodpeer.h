#pragma once

#include <QByteArray>

#include <sys/types.h>

// A peer that sends without ever reading what comes back, with a small
// receive window, so that what it is sent piles up on the sender's side.
// A plain non-blocking socket: the toolkit's would read for it.
class FloodPeer
{
public:
    explicit FloodPeer(quint16 port);
    ~FloodPeer();
    FloodPeer(const FloodPeer &) = delete;
    FloodPeer &operator=(const FloodPeer &) = delete;

    bool connected() const { return m_connected; }
    // Sends what the socket takes now: the bytes taken (0 when it is full),
    // or -1 once the other side has closed the connection.
    qint64 send(const QByteArray &bytes);

private:
    int m_fd = -1;
    bool m_connected = false;
};
