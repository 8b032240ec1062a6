/*
 * Drives one TCP connection to the server through plain sockets and takes HTTP answers out of the
 * bytes that come back. All reading goes through Receive(), which waits for a deadline and appends
 * to `received_`. ReadStatus() cuts whole answers off the front of that buffer into `answer_`,
 * while ClosedWithin() reads on to the end and leaves the bytes for a later ReadStatus(). Once
 * Receive() has set `closed_` it reads no more, but answers already buffered can still be taken.
 */
#include "server/http/raw_peer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace servertest {

// `socket_` is set only after connect() succeeds, so any earlier failure leaves it at -1:
// Connected() is false and the destructor has nothing to close.
RawPeer::RawPeer(int port, const std::string& source, std::chrono::milliseconds bound) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    const int on = 1;
    // Without this the kernel may hold back a small piece of a request while earlier bytes are
    // unacknowledged.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Linux holds connect() to the send timeout too.
    const timeval limit{static_cast<time_t>(bound.count() / 1000),
                        static_cast<suseconds_t>(bound.count() % 1000 * 1000)};
    // A bound of 1500 ms becomes 1 s and 500000 us. Reads are not covered by it; Receive() limits
    // those with poll().
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    // The port is picked at connect() for the whole address pair, so the thousands of peers a
    // test opens from one source address neither hold a port each from bind() on nor collide
    // with the ports that earlier connections keep waiting after their close.
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return;
    }
    socket_ = fd;
}

RawPeer::~RawPeer() {
    if (socket_ >= 0) close(socket_);
}

// The source is left with -1, so just one of the two destructors closes the socket. A vector of
// peers relies on this when it grows.
RawPeer::RawPeer(RawPeer&& other) noexcept
    : socket_(std::exchange(other.socket_, -1)),
      closed_(other.closed_),
      received_(std::move(other.received_)),
      answer_(std::move(other.answer_)) {}

bool RawPeer::Send(std::string_view bytes) {
    while (!bytes.empty() && socket_ >= 0) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        const ssize_t sent = send(socket_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) {
            if (sent < 0 && errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return socket_ >= 0;
}

bool RawPeer::Receive(std::chrono::steady_clock::time_point until) {
    if (socket_ < 0 || closed_) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd ready{socket_, POLLIN, 0};
    // A deadline already past is clamped to 0, so bytes that have arrived are still picked up; a
    // negative timeout would make poll() wait forever.
    if (poll(&ready, 1, static_cast<int>(std::max<long>(0, left.count()))) <= 0) return false;
    char chunk[16384];
    const ssize_t got = recv(socket_, chunk, sizeof chunk, 0);
    // 0 is the server's orderly end and a negative result an error such as a reset; both count as
    // closed.
    if (got <= 0) {
        closed_ = true;
        return false;
    }
    received_.append(chunk, static_cast<size_t>(got));
    return true;
}

std::optional<int> RawPeer::ReadStatus(std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const size_t headerEnd = received_.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
            size_t length = 0;
            const std::string header = received_.substr(0, headerEnd);
            for (const char* name : {"Content-Length: ", "content-length: "})
                if (const size_t at = header.find(name); at != std::string::npos)
                    length = std::strtoul(header.c_str() + at + std::string_view(name).size(),
                                          nullptr, 10);
            // The 4 is the blank line's "\r\n\r\n". With 80 header bytes before it and a
            // Content-Length of 20, the answer is 104 bytes; anything after them stays buffered
            // for the next call. With no length found, the body counts as empty.
            const size_t whole = headerEnd + 4 + length;
            if (received_.size() >= whole) {
                answer_ = received_.substr(0, whole);
                received_.erase(0, whole);
                // "HTTP/1.1 200 OK"
                if (answer_.size() < 12) return std::nullopt;
                // "HTTP/1.1 " is nine characters, and atoi() stops at the space after the number.
                return std::atoi(answer_.c_str() + 9);
            }
        }
        if (!Receive(until)) return std::nullopt;
    }
}

bool RawPeer::ClosedWithin(std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (Receive(until)) {
    }
    return closed_;
}

bool RawPeer::QuietlyOpen() {
    // A deadline of now makes this a check without waiting. Bytes left over from earlier reads
    // count as arrived too.
    return !Receive(std::chrono::steady_clock::now()) && !closed_ && received_.empty();
}

std::string RawRequest(std::string_view method, std::string_view path, std::string_view body,
                       std::string_view contentType) {
    std::string request =
        std::string(method) + " " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!contentType.empty()) request += "Content-Type: " + std::string(contentType) + "\r\n";
    // A POST with an empty body still states a length of 0; a GET without a body states none.
    if (method == "POST" || !body.empty())
        request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    request += "\r\n";
    request += body;
    return request;
}

}  // namespace servertest
