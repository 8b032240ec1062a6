#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/backend_address.h"
#include "platform/backend/backend_errors.h"

namespace testkit {

// A loopback server that answers every connection, one at a time, with `attack(socket)`
// until it stops. Shared by the client's tests and the benchmark of its frames.
class HostileServer {
  public:
    using Attack = std::function<void(int socket, const std::atomic<bool>& stopping)>;

    explicit HostileServer(Attack attack) : attack_(std::move(attack)) {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                const int peer = accept(listener_, nullptr, nullptr);
                if (peer < 0 || stopping_) {
                    if (peer >= 0) close(peer);
                    return;
                }
                char request[4096];
                recv(peer, request, sizeof request, 0);
                attack_(peer, stopping_);
                close(peer);
            }
        });
    }
    // Ends an attack under way at its next send; returns once the server's thread has.
    ~HostileServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;

    engine::BackendAddress Address() const { return {"127.0.0.1", port_}; }

  private:
    Attack attack_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Sends `start`, then `bytes` over and over until the client hangs up or the server stops.
inline void SendEndlessly(int socket, const std::string& start, const std::string& bytes,
                          const std::atomic<bool>& stopping) {
    send(socket, start.data(), start.size(), MSG_NOSIGNAL);
    while (!stopping && send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0) {
    }
}

// One attack on a login, and the error code the client must end it with.
struct HostileAttack {
    const char* what;
    HostileServer::Attack attack;
    const char* code;
};

// The answers a hostile server gives a login: too large, never ending, too slow, or with
// fields the protocol does not allow.
inline std::vector<HostileAttack> HostileLoginAttacks() {
    using namespace std::chrono_literals;
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::string chunk(64 * 1024, 'x');
    auto answerWith = [ok](std::string body) {
        return [answer = ok + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body](
                   int s, const std::atomic<bool>&) {
            send(s, answer.data(), answer.size(), MSG_NOSIGNAL);
        };
    };
    return {
        {"an endless chunked body",
         [ok, chunk](int s, const std::atomic<bool>& stop) {
             char size[16];
             std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
             SendEndlessly(s, ok + "Transfer-Encoding: chunked\r\n\r\n", size + chunk + "\r\n",
                           stop);
         },
         engine::kBadResponseCode},
        {"endless headers",
         [ok, chunk](int s, const std::atomic<bool>& stop) {
             SendEndlessly(s, ok, "X-More: " + chunk.substr(0, 64) + "\r\n", stop);
         },
         engine::kBadResponseCode},
        {"a 50 MB answer",
         [ok, chunk](int s, const std::atomic<bool>& stop) {
             SendEndlessly(s, ok + "Content-Length: 52428800\r\n\r\n", chunk, stop);
         },
         engine::kBadResponseCode},
        {"a byte every 0.2 s",
         [ok](int s, const std::atomic<bool>& stop) {
             const std::string answer = ok + "Content-Length: 2\r\n\r\n{}";
             for (char c : answer) {
                 if (stop || send(s, &c, 1, MSG_NOSIGNAL) <= 0) return;
                 std::this_thread::sleep_for(200ms);
             }
         },
         engine::kServiceUnavailableCode},
        {"a 50 KB ticket",
         answerWith(R"({"playerId":"P1","newlyCreated":true,"sessionTicket":")" +
                    std::string(50'000, 'a') + "\"}"),
         engine::kBadResponseCode},
        {"a string where the protocol has a boolean",
         answerWith(std::string(R"({"playerId":"P1","newlyCreated":"yes",)") +
                    R"("sessionTicket":")" + std::string(64, 'a') + "\"}"),
         engine::kBadResponseCode},
    };
}

}  // namespace testkit
