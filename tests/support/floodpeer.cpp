/*
 * A test peer that opens a loopback TCP connection with a 4096-byte receive buffer set before
 * connecting and then turns non-blocking, so sending never waits. A full socket shows up as 0
 * bytes sent instead of blocking the test.
 */
#include "support/floodpeer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

FloodPeer::FloodPeer(quint16 port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0))
{
    if (m_fd < 0)
        return;
    const int small = 4096;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // connected stays false if any of the three steps fails; the buffer must be set before connect
    // to shape the window offered.
    m_connected = ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small) == 0 &&
                  ::connect(m_fd, reinterpret_cast<const sockaddr *>(&to), sizeof to) == 0 &&
                  ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK) == 0;
}

FloodPeer::~FloodPeer()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 FloodPeer::send(const QByteArray &bytes)
{
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE.
    const ssize_t n = ::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    if (n >= 0)
        return n;
    return errno == EAGAIN || errno == EWOULDBLOCK ? 0 : -1;
}
