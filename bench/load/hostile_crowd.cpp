#include "bench/load/hostile_crowd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tests/testkit/resident_memory.h"

namespace loadbench {

namespace {

constexpr int kPeersAnAddress = 100;
constexpr double kDripEverySeconds = 1;
constexpr const char* kSlowStart = "GET /v1/web/leaderboard HTTP/1.1\r\nHost: 127.0.0.1\r\n";
constexpr const char* kDrip = "X-Drip: 1\r\n";
constexpr const char* kHeldRequest = "GET /web/leaderboard.css HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

std::string SourceAddress(size_t index) {
    const size_t address = index / kPeersAnAddress;
    return "127.2." + std::to_string(address / 250) + "." + std::to_string(1 + address % 250);
}

}  // namespace

HostileCrowd::HostileCrowd(std::string host, int port, Sizes sizes)
    : host_(std::move(host)), port_(port), sizes_(sizes), poller_(epoll_create1(EPOLL_CLOEXEC)) {}

HostileCrowd::~HostileCrowd() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (Peer& peer : peers_)
        if (peer.socket >= 0) close(peer.socket);
    close(poller_);
}

bool HostileCrowd::Connect(Peer& peer, size_t index) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    inet_pton(AF_INET, SourceAddress(index).c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, host_.c_str(), &to.sin_addr);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // The port is picked at connect, for this destination: picked at bind, each would be
    // searched for among every port in use, and ten thousand connections open slowly.
    setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    // Not waited for: with the server's backlog full a connect waits a second for its SYN to
    // be sent again, and every other peer's sends would wait with it.
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        (connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS)) {
        const int failure = errno;
        close(fd);
        errno = failure;
        return false;
    }
    epoll_event watched{};
    watched.events = EPOLLIN;
    watched.data.u64 = index;
    epoll_ctl(poller_, EPOLL_CTL_ADD, fd, &watched);
    peer.socket = fd;
    peer.awaiting = 0;
    peer.begun = false;
    peer.received.clear();
    // A slowloris peer starts its header as soon as it is connected; held ones are spread
    // over the period, so that they ask at an even rate.
    const double now = Seconds();
    peer.nextSend = peer.kind == Kind::Held
                        ? now + sizes_.heldEverySeconds * static_cast<double>(index % 997) / 997
                        : now;
    ++open_;
    return true;
}

bool HostileCrowd::Start() {
    const auto add = [&](Kind kind, int count) {
        for (int i = 0; i < count; ++i) {
            Peer peer;
            peer.kind = kind;
            peers_.push_back(std::move(peer));
        }
    };
    add(Kind::Idle, sizes_.idle);
    add(Kind::Slowloris, sizes_.slowloris);
    add(Kind::Held, sizes_.held);
    start_ = Clock::now();
    // The peers are opened by the thread that sends, a few hundred a pass, so that those
    // opened first ask in time while the rest are still being opened.
    thread_ = std::thread([this] { Run(); });
    while (open_ < peers_.size() && connectFailure_ == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (connectFailure_ != 0) {
        std::fprintf(stderr, "bench_load: a hostile connection of %zu: %s\n", peers_.size(),
                     std::strerror(connectFailure_));
        return false;
    }
    return true;
}

void HostileCrowd::Send(Peer& peer, double now) {
    const char* bytes = peer.kind == Kind::Held ? kHeldRequest : peer.begun ? kDrip : kSlowStart;
    // Still connecting: sent on the next pass.
    if (send(peer.socket, bytes, std::strlen(bytes), MSG_NOSIGNAL) <= 0) return;
    peer.begun = true;
    if (peer.kind == Kind::Held) ++peer.awaiting;
    peer.nextSend = now + (peer.kind == Kind::Held ? sizes_.heldEverySeconds : kDripEverySeconds);
}

bool HostileCrowd::Receive(Peer& peer) {
    char chunk[16384];
    for (;;) {
        const ssize_t got = recv(peer.socket, chunk, sizeof chunk, 0);
        if (got == 0) return false;
        if (got < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        if (peer.kind != Kind::Held) continue;
        peer.received.append(chunk, static_cast<size_t>(got));
        // Whole answers: their status, then off the front.
        for (;;) {
            const size_t headerEnd = peer.received.find("\r\n\r\n");
            if (headerEnd == std::string::npos) break;
            const size_t lengthAt = peer.received.find("Content-Length: ");
            const size_t length =
                lengthAt < headerEnd
                    ? std::strtoul(peer.received.c_str() + lengthAt + 16, nullptr, 10)
                    : 0;
            if (peer.received.size() < headerEnd + 4 + length) break;
            if (peer.received.compare(0, 12, "HTTP/1.1 200") != 0) ++heldFailures_;
            if (peer.awaiting > 0) --peer.awaiting;
            peer.received.erase(0, headerEnd + 4 + length);
        }
    }
}

double HostileCrowd::Seconds() const {
    return std::chrono::duration<double>(Clock::now() - start_).count();
}

void HostileCrowd::Run() {
    // The crowd must cost the machine little beside the server: readiness comes from epoll,
    // and the sends are looked for a hundred times a second.
    constexpr double kSendScanSeconds = 0.01;
    constexpr size_t kConnectsPerScan = 500;
    std::vector<epoll_event> events(1024);
    double scanned = 0;
    while (!stop_) {
        const int ready = epoll_wait(poller_, events.data(), static_cast<int>(events.size()), 10);
        for (int e = 0; e < ready; ++e) {
            const size_t i = events[static_cast<size_t>(e)].data.u64;
            Peer& peer = peers_[i];
            if (peer.socket < 0 || Receive(peer)) continue;
            close(peer.socket);
            peer.socket = -1;
            --open_;
            ++reopened_;
            heldFailures_ += peer.awaiting;
        }
        const double now = Seconds();
        if (now - scanned < kSendScanSeconds) continue;
        scanned = now;
        size_t connects = 0;
        for (size_t i = 0; i < peers_.size() && !stop_; ++i) {
            Peer& peer = peers_[i];
            if (peer.socket < 0) {
                if (connects == kConnectsPerScan) continue;
                ++connects;
                if (!Connect(peer, i)) {
                    if (connectFailure_ == 0) connectFailure_ = errno;
                    continue;
                }
            }
            if (peer.kind != Kind::Idle && now >= peer.nextSend) Send(peer, now);
        }
    }
}

ResidentWatch::ResidentWatch(std::vector<int> pids) : pids_(std::move(pids)) {
    peak_ = Now();
    thread_ = std::thread([this] {
        while (!stop_) {
            const size_t now = Now();
            size_t peak = peak_;
            while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

ResidentWatch::~ResidentWatch() {
    stop_ = true;
    thread_.join();
}

size_t ResidentWatch::Now() const {
    size_t sum = 0;
    for (int pid : pids_) sum += testkit::ResidentBytes(pid);
    return sum;
}

std::string LoadAverage() {
    std::ifstream file("/proc/loadavg");
    std::string first;
    file >> first;
    return first;
}

}  // namespace loadbench
