/*
 * Serves HTTP connections, each through a stream that puts byte and time limits under the
 * library's request reader. bindPort opens the listening socket; for an accepted connection,
 * process_and_close_socket loops over its requests, waiting for the first byte, restarting the
 * limits and handing the stream to process_request. The library's callback then lifts the head
 * limits, leaving the request's deadline and the read timeout. A limit that is hit surfaces as a
 * failed read.
 */
#include "BoundedServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

milliseconds timeoutOf(time_t seconds, time_t microseconds)
{
    // Drops what is under a millisecond: 5 seconds and 300900 microseconds give 5300.
    return milliseconds(seconds * 1000 + microseconds / 1000);
}

// False when the time ran out first.
bool waitFor(int fd, short events, milliseconds timeout)
{
    // Fixed once, so that a poll interrupted by a signal goes on with the time left, not the full
    // timeout.
    const Clock::time_point end = Clock::now() + timeout;
    pollfd entry{fd, events, 0};
    for (;;) {
        const auto left = std::max<milliseconds::rep>(
            0, std::chrono::duration_cast<milliseconds>(end - Clock::now()).count());
        const int ready = poll(&entry, 1, static_cast<int>(left));
        // A hang-up or socket error counts as ready too, leaving the next recv or send to report
        // it; a failed poll gives false.
        if (ready >= 0 || errno != EINTR)
            return ready > 0;
    }
}

void addressOf(int fd, bool peer, std::string& ip, int& port)
{
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    ip.clear();
    port = -1;
    if ((peer ? getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size)
              : getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size))
        != 0)
        return;
    char text[INET6_ADDRSTRLEN] = "";
    if (address.ss_family == AF_INET) {
        const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
        inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
        port = ntohs(ipv4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
        inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text);
        port = ntohs(ipv6.sin6_port);
    }
    ip = text;
}

// One connection, read through a buffer. While a request's head arrives, every byte handed
// on counts against the head's budget; a read past the budget, past the head's time or past
// the request's time fails as a broken connection would.
class BoundedStream : public httplib::Stream {
public:
    BoundedStream(int fd, milliseconds readTimeout, milliseconds writeTimeout)
        : fd(fd), readTimeout(readTimeout), writeTimeout(writeTimeout)
    {
    }

    // True when a request begins within the timeout.
    bool waitForRequest(milliseconds timeout) const { return buffered() > 0 || waitFor(fd, POLLIN, timeout); }

    void beginRequest()
    {
        headLeft = BoundedServer::kHeadBytes;
        inHead = true;
        const Clock::time_point now = Clock::now();
        headDeadline = now + std::chrono::seconds(BoundedServer::kHeadSeconds);
        // Both deadlines run from the same moment: a head that took 2 seconds leaves 28 for the
        // body.
        deadline = now + std::chrono::seconds(BoundedServer::kRequestSeconds);
    }
    void endHead() { inHead = false; }
    bool headEnded() const { return !inHead; }

    bool is_readable() const override { return buffered() > 0 || waitToRead(); }
    bool is_writable() const override { return waitFor(fd, POLLOUT, writeTimeout); }

    ssize_t read(char* target, size_t size) override
    {
        if (inHead && headLeft == 0)
            return -1;
        if (buffered() == 0) {
            if (!waitToRead())
                return -1;
            ssize_t count;
            do {
                // Fills the buffer whatever size was asked for, so a caller reading byte by byte
                // costs no system call each time.
                count = recv(fd, buffer, sizeof buffer, 0);
            } while (count < 0 && errno == EINTR);
            if (count <= 0)
                return count;
            begin = 0;
            end = static_cast<size_t>(count);
        }
        size_t count = std::min(size, buffered());
        if (inHead) {
            // Bytes are charged when handed on, not when received, so a next request already
            // buffered pays from its own budget. With 10 left, 50 asked for and 100 buffered, 10
            // go out and the next head read fails.
            count = std::min(count, headLeft);
            headLeft -= count;
        }
        std::memcpy(target, buffer + begin, count);
        begin += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char* data, size_t size) override
    {
        if (!is_writable())
            return -1;
        ssize_t count;
        do {
            // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which
            // by default ends the process.
            count = send(fd, data, size, MSG_NOSIGNAL);
        } while (count < 0 && errno == EINTR);
        return count;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(fd, true, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(fd, false, ip, port); }
    socket_t socket() const override { return fd; }

private:
    size_t buffered() const { return end - begin; }

    bool waitToRead() const
    {
        // The shorter limit wins: with 1500 ms until the deadline and a read timeout of 5000, the
        // wait is 1500; with none left it fails at once.
        const Clock::time_point end = inHead ? std::min(headDeadline, deadline) : deadline;
        const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
        return left.count() > 0 && waitFor(fd, POLLIN, std::min(left, readTimeout));
    }

    int fd;
    milliseconds readTimeout;
    milliseconds writeTimeout;
    char buffer[16 * 1024];
    size_t begin = 0;
    size_t end = 0;
    size_t headLeft = 0;
    bool inHead = false;
    Clock::time_point headDeadline;
    Clock::time_point deadline;
};

} // namespace

BoundedServer::BoundedServer()
{
    new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    set_keep_alive_timeout(kIdleSeconds);
    // A declared length above it is refused before its body is kept; a body without one is
    // counted as it is read.
    set_payload_max_length(kBodyBytes);
}

int BoundedServer::bindPort(const std::string& host, int port)
{
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound <= 0 || ::listen(svr_sock_, static_cast<int>(kWorkers)) != 0)
        return -1;
    return bound;
}

bool BoundedServer::process_and_close_socket(socket_t sock)
{
    // Lives for the whole connection, since its buffer may already hold the start of the next
    // request.
    BoundedStream stream(sock, timeoutOf(read_timeout_sec_, read_timeout_usec_),
                         timeoutOf(write_timeout_sec_, write_timeout_usec_));
    bool served = true;
    // svr_sock_ turns invalid when the server stops, ending the loop between requests; left == 1
    // tells the library to close after the last request allowed.
    for (size_t left = keep_alive_max_count_; served && left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
        if (!stream.waitForRequest(timeoutOf(keep_alive_timeout_sec_, 0)))
            break;
        stream.beginRequest();
        bool closed = false;
        // The library sets the request up once its head is read whole.
        served = process_request(stream, left == 1, closed, [&stream](httplib::Request&) { stream.endHead(); });
        // After a head that never ended, whatever follows on the connection is no request.
        if (closed || !stream.headEnded())
            break;
    }
    // Both breaks and the loop's own end come here, since this override has to close the socket
    // itself.
    shutdown(sock, SHUT_RDWR);
    close(sock);
    return served;
}
