// Hostile peers on the real process, each beside a well-behaved player: every attack gets its
// standard answer or close, the server's resident memory stays within 32 MB of where it
// started, and the player's requests are all answered while the attack runs.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/backend_process.h"
#include "server/http/raw_peer.h"
#include "testkit/resident_memory.h"

namespace servertest {
namespace {

using namespace std::chrono_literals;
using testkit::ResidentBytes;

// Only a hang or a starved player takes this long; the latencies themselves are measured by
// bench/load.
constexpr auto kAnswerBound = 2s;
constexpr size_t kMostGrowth = 32u << 20;
// Under AddressSanitizer the server keeps freed memory in quarantine (up to 256 MB) and grows
// shadow memory beside it, and ThreadSanitizer's shadow and history grow with every thread and
// access, so its resident size says nothing about what it holds; the sanitizer builds check
// every answer but not the memory bound.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kMemoryIsMeasured = false;
#else
constexpr bool kMemoryIsMeasured = true;
#endif
// The header deadline is shortened so that the table runs in seconds; the keep-alive time is
// the default. The connection cap leaves room for the idle row's 2,000 and little more, so a
// connection the server fails to forget soon shows.
const std::vector<std::string> kServerOptions = {"--header-timeout", "2", "--max-connections",
                                                 "2600"};
// The soft limit of open files a service manager gives a server unless told otherwise.
constexpr unsigned kServiceDescriptorLimit = 1024;
constexpr rlim_t kTestDescriptors = 8192;

// Peer `i` of an attack speaks from 127.`net`.x.y, a hundred peers to an address, so the cap
// per address leaves the attack whole.
std::string AttackAddress(int net, int i) {
    return "127." + std::to_string(net) + "." + std::to_string(i / 100) + "." +
           std::to_string(1 + i % 100);
}

std::vector<RawPeer> Connect(int port, int net, int count) {
    std::vector<RawPeer> peers;
    peers.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        peers.emplace_back(port, AttackAddress(net, i));
        EXPECT_TRUE(peers.back().Connected()) << "peer " << i;
    }
    return peers;
}

std::string Authorized(std::string_view path, const std::string& body, const std::string& ticket) {
    return "POST " + std::string(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           "Content-Type: application/json\r\nAuthorization: Bearer " + ticket +
           "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// A player beside the attack: reads the game's board, submits a rising score and reads the
// web page's board in turn, on a kept-alive connection it replaces every few requests, as
// new players arrive. Every request must be answered 200 within kAnswerBound.
class SteadyPlayer {
  public:
    SteadyPlayer(const BackendProcess& server, std::string ticket)
        : server_(server), ticket_(std::move(ticket)) {}
    ~SteadyPlayer() { Stop(); }

    // Returns once the first request has its answer (or has failed), so the player is in play
    // before an attack starts, however short the attack.
    void Start() {
        thread_ = std::thread([this] { Run(std::numeric_limits<int>::max()); });
        requests_.wait(0);
    }
    // Makes `count` requests on the caller's thread.
    void RunFor(int count) { Run(count); }
    // Returns once the request under way has its answer.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    size_t Requests() const { return requests_; }
    const std::vector<std::string>& Failures() const { return failures_; }
    size_t PeakResidentBytes() const { return peak_; }

  private:
    void Run(int count) {
        constexpr int kRequestsAConnection = 5;
        std::optional<RawPeer> peer;
        for (int n = 0; n < count && !stop_; ++n) {
            if (n % kRequestsAConnection == 0) {
                peer.reset();
                peer.emplace(server_.Port(), "127.0.0.1", kAnswerBound);
                if (!peer->Connected()) {
                    Fail(n, "no connection");
                    continue;
                }
            }
            std::string request;
            switch (n % 3) {
                case 0:
                    request = Authorized("/v1/leaderboard/get",
                                         Json{{"titleId", kTitle},
                                              {"statistic", "TotalScore"},
                                              {"startPosition", 0},
                                              {"maxResults", 100}}
                                             .dump(),
                                         ticket_);
                    break;
                case 1:
                    request =
                        Authorized("/v1/player/statistics/update",
                                   Json{{"titleId", kTitle},
                                        {"statistics", {{{"name", "TotalScore"}, {"value", n}}}}}
                                       .dump(),
                                   ticket_);
                    break;
                default:
                    request = RawRequest(
                        "GET", std::string("/v1/web/leaderboard?titleId=") + kTitle, "", "");
            }
            const int status = peer->Send(request) ? peer->ReadStatus(kAnswerBound).value_or(0) : 0;
            ++requests_;
            requests_.notify_all();
            peak_ = std::max(peak_, ResidentBytes(server_.Pid()));
            if (status != 200) {
                Fail(n, status ? "answered " + std::to_string(status) + ": " + peer->LastAnswer()
                               : "no answer");
                // The next request starts on a connection of its own.
                n += kRequestsAConnection - 1 - n % kRequestsAConnection;
            }
        }
    }

    void Fail(int n, const std::string& why) {
        if (failures_.size() < 5) failures_.push_back("request " + std::to_string(n) + ": " + why);
    }

    const BackendProcess& server_;
    const std::string ticket_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::atomic<size_t> requests_{0};
    size_t peak_ = 0;
    std::vector<std::string> failures_;
};

// Sends `drip` on every peer still waiting, then waits a moment for the first of them to be
// answered, until each has its answer's status or `bound` has passed.
std::vector<std::optional<int>> DripUntilAnswered(std::vector<RawPeer>& peers,
                                                  std::string_view drip,
                                                  std::chrono::seconds bound) {
    std::vector<std::optional<int>> answered(peers.size());
    size_t waiting = peers.size();
    const auto until = std::chrono::steady_clock::now() + bound;
    while (waiting > 0 && std::chrono::steady_clock::now() < until) {
        bool waited = false;
        for (size_t i = 0; i < peers.size(); ++i) {
            if (answered[i]) continue;
            peers[i].Send(drip);
            answered[i] = peers[i].ReadStatus(waited ? 0ms : 250ms);
            waited = true;
            if (answered[i]) --waiting;
        }
    }
    return answered;
}

// Each of `peers` was answered `status` and then closed.
void ExpectAnsweredAndClosed(std::vector<RawPeer>& peers,
                             const std::vector<std::optional<int>>& answered, int status) {
    size_t wrong = 0;
    size_t open = 0;
    std::optional<int> first;
    for (size_t i = 0; i < peers.size(); ++i) {
        if (answered[i] != status) {
            if (wrong++ == 0) first = answered[i];
        }
        if (!peers[i].ClosedWithin(5s)) ++open;
    }
    EXPECT_EQ(wrong, 0u) << "of " << peers.size() << "; the first answered "
                         << (first ? std::to_string(*first) : "nothing");
    EXPECT_EQ(open, 0u) << "still open, of " << peers.size();
}

void Slowloris(const BackendProcess& server) {
    std::vector<RawPeer> peers = Connect(server.Port(), 1, 500);
    for (RawPeer& peer : peers)
        peer.Send("GET /v1/web/leaderboard HTTP/1.1\r\nHost: 127.0.0.1\r\n");
    const auto answered = DripUntilAnswered(peers, "X-Drip: 1\r\n", 15s);
    ExpectAnsweredAndClosed(peers, answered, 408);
}

void SlowBody(const BackendProcess& server) {
    std::vector<RawPeer> peers = Connect(server.Port(), 3, 100);
    for (RawPeer& peer : peers)
        peer.Send(
            "POST /v1/login/custom-id HTTP/1.1\r\nHost: 127.0.0.1\r\n"
            "Content-Type: application/json\r\nContent-Length: 60000\r\n\r\n{");
    const auto answered = DripUntilAnswered(peers, " ", 15s);
    ExpectAnsweredAndClosed(peers, answered, 408);
}

void Idle(const BackendProcess& server) {
    std::vector<RawPeer> peers = Connect(server.Port(), 2, 2000);
    size_t open = 0;
    size_t answered = 0;
    for (RawPeer& peer : peers) {
        // The keep-alive time (5 s) applies before a first request too.
        if (!peer.ClosedWithin(15s)) ++open;
        if (peer.ReadStatus(0ms)) ++answered;
    }
    EXPECT_EQ(open, 0u) << "idle connections left open, of " << peers.size();
    EXPECT_EQ(answered, 0u) << "an idle close sends nothing";
}

// A few peers, each sending `head` and then `piece` `pieces` times as fast as the server takes
// them, while reading the answer.
struct Flood {
    std::string head;
    std::string piece;
    size_t pieces;
    int status;
    // The server must close before all of it is sent: it never reads past the limit. Off for
    // floods small enough for the sockets' buffers to take whole.
    bool cutOff;
};

void Flooded(const BackendProcess& server, const Flood& flood) {
    constexpr int kPeers = 4;
    std::vector<std::thread> peers;
    std::vector<std::optional<int>> answered(kPeers);
    // One bool each: the bits of a vector<bool> share words, which the peers' threads write.
    std::vector<char> closed(kPeers);
    std::vector<size_t> sent(kPeers);
    for (int i = 0; i < kPeers; ++i)
        peers.emplace_back([&, i] {
            RawPeer peer(server.Port(), AttackAddress(4, i));
            std::thread sender([&] {
                if (!peer.Send(flood.head)) return;
                for (size_t n = 0; n < flood.pieces && peer.Send(flood.piece); ++n) ++sent[i];
            });
            answered[i] = peer.ReadStatus(20s);
            closed[i] = peer.ClosedWithin(20s);
            sender.join();
        });
    for (std::thread& peer : peers) peer.join();
    for (int i = 0; i < kPeers; ++i) {
        EXPECT_EQ(answered[i], flood.status) << "peer " << i;
        EXPECT_TRUE(closed[i]) << "peer " << i;
        if (flood.cutOff) {
            EXPECT_LT(sent[i], flood.pieces) << "peer " << i << " sent it all";
        }
    }
}

std::string Chunk(size_t size) {
    char length[16];
    std::snprintf(length, sizeof length, "%zx\r\n", size);
    return length + std::string(size, '"') + "\r\n";
}

void ChunkedBody300MB(const BackendProcess& server) {
    constexpr size_t kChunk = 64 * 1024;
    Flooded(server, {"POST /v1/login/custom-id HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                     "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n",
                     Chunk(kChunk), (300u << 20) / kChunk, 413, true});
}

void OneMegabyteOfHeaderLines(const BackendProcess& server) {
    Flooded(server, {"GET /v1/web/leaderboard HTTP/1.1\r\nHost: 127.0.0.1\r\n",
                     "X-Filler: " + std::string(1012, 'f') + "\r\n", 1024, 431, false});
}

void OversizedSingleHeader(const BackendProcess& server) {
    Flooded(server, {"GET /v1/web/leaderboard HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Big: ",
                     std::string(1024, 'b'), 1024, 431, false});
}

void ManySmallRequestsOnOneConnection(const BackendProcess& server) {
    constexpr int kRequests = 5000;
    RawPeer peer(server.Port(), AttackAddress(5, 0));
    const std::string request =
        RawRequest("GET", std::string("/v1/web/leaderboard?titleId=") + kTitle, "", "");
    // Sent without waiting for answers, as a pipelining peer does.
    std::thread sender([&] {
        for (int i = 0; i < kRequests && peer.Send(request); ++i) {
        }
    });
    int ok = 0;
    for (int i = 0; i < kRequests; ++i)
        if (peer.ReadStatus(10s) == 200) ++ok;
    sender.join();
    EXPECT_EQ(ok, kRequests);
    peer.Send(request);
    EXPECT_EQ(peer.ReadStatus(10s), 200) << "the connection stays good";
}

void ConnectionChurn(const BackendProcess& server) {
    // From one address each, more connections than the cap per address (256) and, all
    // together, the cap in all (2,600): a closed connection the server still counted would
    // soon have new ones refused.
    constexpr int kThreads = 4;
    constexpr int kEach = 1000;
    std::vector<std::thread> threads;
    std::vector<int> wrong(kThreads);
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            const std::string address = AttackAddress(6, t);
            for (int i = 0; i < kEach; ++i) {
                RawPeer peer(server.Port(), address);
                // Every other one asks the server to close after its answer, and reads it; the
                // rest hang up without reading theirs.
                if (i % 2 == 0) {
                    peer.Send(
                        "GET /web/leaderboard.css HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                        "Connection: close\r\n\r\n");
                    if (peer.ReadStatus(10s) != 200) ++wrong[t];
                } else {
                    peer.Send(RawRequest("GET", "/web/leaderboard.css", "", ""));
                }
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(wrong[t], 0) << "thread " << t;
        RawPeer after(server.Port(), AttackAddress(6, t));
        after.Send(RawRequest("GET", "/web/leaderboard.css", "", ""));
        EXPECT_EQ(after.ReadStatus(10s), 200) << "a new connection after the churn";
    }
}

struct Attack {
    const char* what;
    std::function<void(const BackendProcess&)> run;
};

const Attack kAttacks[] = {
    {"slowloris, 500 connections", Slowloris},
    {"idle, 2,000 connections", Idle},
    {"slow body, 100 connections", SlowBody},
    {"chunked 300 MB", ChunkedBody300MB},
    {"1 MB of header lines", OneMegabyteOfHeaderLines},
    {"a single header of 1 MB", OversizedSingleHeader},
    {"5,000 small requests on one connection", ManySmallRequestsOnOneConnection},
    {"connection churn, 4,000 connections", ConnectionChurn},
};

class HostilePeers : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The test holds the attack's connections itself; the server's own limit is set apart.
        rlimit files{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
        ASSERT_GE(files.rlim_max, kTestDescriptors) << "the hard limit of open files is too low";
        files.rlim_cur = std::max(files.rlim_cur, kTestDescriptors);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    }
};

TEST_P(HostilePeers, EachAttackIsAnsweredWhileAPlayerIsServedAndTheServerStaysSmall) {
    for (const Attack& attack : kAttacks) {
        SCOPED_TRACE(attack.what);
        BackendProcess server(db, kServerOptions, kServiceDescriptorLimit);
        ASSERT_TRUE(server.Started()) << server.Log().substr(0, 4000);
        const Player player = LogIn(server, "steady-player");
        ASSERT_FALSE(player.ticket.empty());
        // Every thread has served before the start is taken.
        SteadyPlayer(server, player.ticket).RunFor(100);
        const size_t before = ResidentBytes(server.Pid());
        SteadyPlayer steady(server, player.ticket);
        steady.Start();
        attack.run(server);
        const size_t after = ResidentBytes(server.Pid());
        steady.Stop();

        EXPECT_GT(steady.Requests(), 0u);
        std::string failures;
        for (const std::string& failure : steady.Failures()) failures += failure + "\n";
        EXPECT_TRUE(steady.Failures().empty()) << failures;
        const size_t peak = std::max(steady.PeakResidentBytes(), after);
        if (kMemoryIsMeasured) {
            EXPECT_LE(peak, before + kMostGrowth)
                << "resident " << before / 1024 << " KiB before, " << peak / 1024 << " KiB at most";
        }
        EXPECT_EQ(server.TerminateWithin(20s), 0) << server.Log().substr(0, 4000);
    }
}

INSTANTIATE_FOR_EVERY_STORE(HostilePeers);

}  // namespace
}  // namespace servertest
