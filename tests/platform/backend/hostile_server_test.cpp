// The game's client against a server that attacks it: each answer is cut off at its cap or
// its deadline, the game frames on, and the login fails with one clear error.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>

#include "http_backend_fixture.h"
#include "platform/backend/backend_client.h"
#include "platform/backend/backend_errors.h"

namespace test {
namespace {

using namespace std::chrono_literals;

size_t ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:")) return std::stoul(line.substr(6)) * 1024;
    return 0;
}

// A loopback server that answers every connection with `attack(socket)` until it stops.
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
    ~HostileServer() {
        stopping_ = true;
        shutdown(listener_, SHUT_RDWR);
        close(listener_);
        thread_.join();
    }
    engine::BackendAddress Address() const { return {"127.0.0.1", port_}; }

  private:
    Attack attack_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Sends `bytes` over and over until the client hangs up or the server stops.
void Endless(int socket, const std::string& start, const std::string& bytes,
             const std::atomic<bool>& stopping) {
    send(socket, start.data(), start.size(), MSG_NOSIGNAL);
    while (!stopping && send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0) {
    }
}

struct Hostile {
    const char* what;
    HostileServer::Attack attack;
    const char* code;
};

TEST(HostileServer, EveryAttackEndsInOneErrorWithTheGameFramingOnAndMemoryBounded) {
    const std::string ok = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n";
    const std::string chunk(64 * 1024, 'x');
    const Hostile rows[] = {
        {"an endless chunked body",
         [&](int s, const auto& stop) {
             char size[16];
             std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
             Endless(s, ok + "Transfer-Encoding: chunked\r\n\r\n", size + chunk + "\r\n", stop);
         },
         engine::kBadResponseCode},
        {"endless headers",
         [&](int s, const auto& stop) {
             Endless(s, ok, "X-More: " + chunk.substr(0, 64) + "\r\n", stop);
         },
         engine::kBadResponseCode},
        {"a 50 MB answer",
         [&](int s, const auto& stop) {
             Endless(s, ok + "Content-Length: 52428800\r\n\r\n", chunk, stop);
         },
         engine::kBadResponseCode},
        {"a byte every 0.2 s",
         [&](int s, const auto& stop) {
             const std::string answer = ok + "Content-Length: 2\r\n\r\n{}";
             for (char c : answer) {
                 if (stop || send(s, &c, 1, MSG_NOSIGNAL) <= 0) return;
                 std::this_thread::sleep_for(200ms);
             }
         },
         engine::kServiceUnavailableCode},
        {"a 50 KB ticket",
         [&](int s, const auto&) {
             const std::string body = R"({"playerId":"P1","newlyCreated":true,"sessionTicket":")" +
                                      std::string(50'000, 'a') + "\"}";
             const std::string answer =
                 ok + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
             send(s, answer.data(), answer.size(), MSG_NOSIGNAL);
         },
         engine::kBadResponseCode},
        {"a number where the protocol has a string",
         [&](int s, const auto&) {
             const std::string body = std::string(R"({"playerId":"P1","newlyCreated":"yes",)") +
                                      R"("sessionTicket":")" + std::string(64, 'a') + "\"}";
             const std::string answer =
                 ok + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
             send(s, answer.data(), answer.size(), MSG_NOSIGNAL);
         },
         engine::kBadResponseCode},
    };
    // The trickle's whole answer takes 12 s: far beyond this deadline, which every other row
    // meets by its cap.
    engine::HttpTransportSettings settings;
    settings.readTimeout = 2s;
    const size_t before = ResidentBytes();
    for (const Hostile& row : rows) {
        HostileServer server(row.attack);
        engine::Engine engine;
        engine::BackendClient& client = engine.SetService<engine::BackendClient>(
            std::make_unique<engine::HttpBackendClient>(engine, server.Address(), settings));
        engine::Component& owner = engine.CreateObject("Manager").AddComponent<Owner>();
        std::vector<engine::BackendError> errors;
        client.LoginWithCustomId(
            owner, {"custom-1", true, "title-1"},
            [&](const engine::LoginResult&) { ADD_FAILURE() << row.what << ": logged in"; },
            [&](const engine::BackendError& error) { errors.push_back(error); });
        // Bounded by the client's own deadline; the test's bound only catches a hang.
        EXPECT_TRUE(FramesUntil(
            engine, [&] { return !errors.empty(); }, 15))
            << row.what;
        ASSERT_EQ(errors.size(), 1u) << row.what;
        EXPECT_EQ(errors[0].code, row.code) << row.what << ": " << errors[0].report;
        EXPECT_EQ(errors[0].report.find('\n'), std::string::npos) << errors[0].report;
        EXPECT_LT(errors[0].report.size(), 400u) << row.what;
        EXPECT_LT(ResidentBytes(), before + 64 * 1024 * 1024) << row.what;
    }
}

}  // namespace
}  // namespace test
