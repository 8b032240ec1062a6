// The game backend against Redis on the same loopback, in one run: the top-100 leaderboard
// read against ZREVRANGE, a score submit against ZADD, and the latency of one client's
// requests. Both sides hold the same 1000 scored players and sync every acknowledged write
// to disk: the backend's store with a full sync, Redis with its append-only file synced at
// every write (appendfsync always), both in the same directory. The submit figures are
// mostly the disk's: run on the file system the server will use, chosen with
// ORBIT_BENCH_DIR (default: the temp dir), or give ORBIT_BENCH_DB a postgres:// URL of an
// empty database to measure the PostgreSQL store. A login, which also counts the attempt
// in the store, is timed too. Needs redis-server on PATH.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/backend/redis_process.h"
#include "bench/bench_dir.h"
#include "server/backend_server.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTitle = "BenchTitle";
constexpr const char* kBoard = "TotalScore";
constexpr int kPlayers = 1000;
constexpr int kMaxThreads = 8;

// Requests of one client; the figures keep each connection open, as the game does.
class HttpClient {
  public:
    explicit HttpClient(int port) : client_("127.0.0.1", port) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
    }
    bool Post(const std::string& path, const std::string& body, const std::string& ticket) {
        const httplib::Headers headers = {{"Authorization", "Bearer " + ticket}};
        const httplib::Result result = client_.Post(path, headers, body, "application/json");
        if (result && result->status == 200) {
            lastBody_ = result->body;
            return true;
        }
        return false;
    }
    const std::string& LastBody() const { return lastBody_; }

  private:
    httplib::Client client_;
    std::string lastBody_;
};

std::string Field(const std::string& body, const std::string& name) {
    const std::string key = "\"" + name + "\":\"";
    const size_t start = body.find(key);
    if (start == std::string::npos) return {};
    const size_t from = start + key.size();
    return body.substr(from, body.find('"', from) - from);
}

std::string ScoreBody(long long value) {
    return std::string("{\"titleId\":\"") + kTitle + "\",\"statistics\":[{\"name\":\"" + kBoard +
           "\",\"value\":" + std::to_string(value) + "}]}";
}

std::string LoginBody(int player) {
    return std::string("{\"titleId\":\"") + kTitle + "\",\"customId\":\"bench-player-" +
           std::to_string(player) + "\",\"createAccount\":true}";
}

const std::string kTop100Body = std::string("{\"titleId\":\"") + kTitle + "\",\"statistic\":\"" +
                                kBoard + "\",\"startPosition\":0,\"maxResults\":100}";

struct Environment {
    std::unique_ptr<bench::BenchDir> dir;
    std::unique_ptr<backend::BackendServer> server;
    std::unique_ptr<benchsupport::RedisProcess> redis;
    // The players the bench threads submit and read as, one per thread.
    std::vector<std::string> tickets;
    // Scores only rise, as a player's do; each thread starts above every filled score.
    std::atomic<long long> nextScore{1'000'000};

    bool Start(std::string& error) {
        dir = std::make_unique<bench::BenchDir>("backend-bench");
        if (dir->Path().empty()) return (error = "no bench directory"), false;

        backend::ServerOptions options;
        const char* database = std::getenv("ORBIT_BENCH_DB");
        options.dbPath = database ? database : (dir->Path() / "backend.db").string();
        // One worker per kept-alive connection, and room for the filling threads.
        options.workers = 2 * kMaxThreads;
        options.loginsPerMinutePerAddress = 1'000'000;
        options.loginsPerMinutePerId = 1'000'000;
        options.log = [](const std::string&) {};
        server = std::make_unique<backend::BackendServer>(options);
        if (!server->Start(&error)) return false;

        redis = std::make_unique<benchsupport::RedisProcess>(dir->Path().string());
        if (!redis->Ready()) return (error = "redis-server did not start"), false;
        return Fill(error);
    }

    // Both sides get the same players and scores.
    bool Fill(std::string& error) {
        std::vector<std::thread> fillers;
        std::vector<std::string> ticketOf(kPlayers);
        std::atomic<bool> failed{false};
        for (int t = 0; t < kMaxThreads; ++t)
            fillers.emplace_back([&, t] {
                HttpClient http(server->Port());
                benchsupport::RespClient resp(redis->Port());
                std::vector<std::string> reply;
                for (int i = t; i < kPlayers; i += kMaxThreads) {
                    const std::string id = "bench-player-" + std::to_string(i);
                    const std::string login = LoginBody(i);
                    httplib::Client client("127.0.0.1", server->Port());
                    const httplib::Result result =
                        client.Post("/v1/login/custom-id", login, "application/json");
                    const std::string score = std::to_string((i * 7919) % 100'000);
                    if (!result || result->status != 200 ||
                        !http.Post("/v1/player/statistics/update", ScoreBody(std::stoll(score)),
                                   ticketOf[i] = Field(result->body, "sessionTicket")) ||
                        !resp.Command({"ZADD", kBoard, score, id}, reply))
                        failed = true;
                }
            });
        for (std::thread& filler : fillers) filler.join();
        if (failed) return (error = "filling the boards failed"), false;
        tickets.assign(ticketOf.begin(), ticketOf.begin() + kMaxThreads);
        return true;
    }

    void Stop() {
        if (server) server->Stop();
        redis.reset();
        dir.reset();
    }
};

Environment* env = nullptr;

void ReportLatency(benchmark::State& state, std::vector<double>& microseconds) {
    if (microseconds.empty()) return;
    std::sort(microseconds.begin(), microseconds.end());
    state.counters["p50_us"] = microseconds[microseconds.size() / 2];
    state.counters["p99_us"] = microseconds[microseconds.size() * 99 / 100];
}

// Times each request of the loop; `request` answers whether it succeeded.
template <class Request>
void Run(benchmark::State& state, Request request) {
    std::vector<double> microseconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!request()) {
            state.SkipWithError("a request failed");
            break;
        }
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                .count());
    }
    state.SetItemsProcessed(state.iterations());
    if (state.threads() == 1) ReportLatency(state, microseconds);
}

void BackendTop100(benchmark::State& state) {
    HttpClient http(env->server->Port());
    const std::string& ticket = env->tickets[static_cast<size_t>(state.thread_index())];
    Run(state, [&] { return http.Post("/v1/leaderboard/get", kTop100Body, ticket); });
}

void RedisTop100(benchmark::State& state) {
    benchsupport::RespClient resp(env->redis->Port());
    std::vector<std::string> reply;
    Run(state, [&] {
        return resp.Command({"ZREVRANGE", kBoard, "0", "99", "WITHSCORES"}, reply) &&
               reply.size() == 200;
    });
}

void BackendScoreSubmit(benchmark::State& state) {
    HttpClient http(env->server->Port());
    const std::string& ticket = env->tickets[static_cast<size_t>(state.thread_index())];
    Run(state, [&] {
        return http.Post("/v1/player/statistics/update", ScoreBody(env->nextScore++), ticket);
    });
}

void RedisScoreSubmit(benchmark::State& state) {
    benchsupport::RespClient resp(env->redis->Port());
    const std::string member = "bench-player-" + std::to_string(state.thread_index());
    std::vector<std::string> reply;
    Run(state, [&] {
        return resp.Command({"ZADD", kBoard, "GT", std::to_string(env->nextScore++), member},
                            reply);
    });
}

void BackendLogin(benchmark::State& state) {
    HttpClient http(env->server->Port());
    int player = state.thread_index();
    Run(state, [&] {
        player = (player + kMaxThreads) % kPlayers;
        return http.Post("/v1/login/custom-id", LoginBody(player), "");
    });
}

// One client alone (its latency too), then the eight the goals speak of.
void OneAndEightClients(benchmark::internal::Benchmark* bench) {
    bench->Threads(1)->Threads(kMaxThreads)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BackendTop100)->Apply(OneAndEightClients);
BENCHMARK(RedisTop100)->Apply(OneAndEightClients);
BENCHMARK(BackendScoreSubmit)->Apply(OneAndEightClients);
BENCHMARK(RedisScoreSubmit)->Apply(OneAndEightClients);
BENCHMARK(BackendLogin)->Apply(OneAndEightClients);

// The console's figures, and then each backend rate as a share of Redis's.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end() && !run.error_occurred)
                rates_[run.benchmark_name()] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        std::printf("\nbackend rate / Redis rate:\n");
        for (const auto& [name, rate] : rates_) {
            if (!name.starts_with("Backend")) continue;
            const auto redis = rates_.find("Redis" + name.substr(7));
            if (redis == rates_.end() || redis->second <= 0) continue;
            std::printf("  %-40s %.2fx\n", name.c_str(), rate / redis->second);
        }
    }

  private:
    std::map<std::string, double> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Environment environment;
    env = &environment;
    std::string error;
    if (!environment.Start(error)) {
        std::fprintf(stderr, "bench_backend: %s\n", error.c_str());
        environment.Stop();
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    environment.Stop();
    benchmark::Shutdown();
    return 0;
}
