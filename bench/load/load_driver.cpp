// A fixed-rate load on one or more orbit-backend servers: logins, score submits and
// leaderboard reads (the game's and the web page's) in a fixed mix, for a fixed time. Each
// request is due at its own moment (start + n / rate) and its latency counts from then, so a
// server that falls behind shows it in the figures instead of slowing the load down.
// With hostile connections asked for, the load runs twice, first quiet and then with them
// beside it, and the two are put side by side.
// bench/load/run-load-test starts the servers and runs this; see its --help.
#include <httplib.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/load/hostile_crowd.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kUsage =
    R"(usage: bench_load --server HOST:PORT [--server HOST:PORT ...] [options]

  --rate N          requests a second, all servers together (default 200)
  --seconds N       how long the load runs (default 20)
  --connections N   client connections to each server, each kept alive (default 16);
                    give every server at least as many workers
  --players N       accounts logged in before the load, whose scores it submits (default 200)
  --title ID        the title the load plays in (default LoadTitle)
  --idle N          beside the load, N connections that never send (opened again whenever
                    the server closes them)
  --slowloris N     beside the load, N connections that send a header line a second and
                    never end the header (opened again after each 408)
  --held N          beside the load, N kept-alive connections that each ask for a small
                    file every --held-every seconds (default 4)
  --watch-pid PID   a server process whose resident memory is reported (repeatable)

The hostile connections go to the first server. With any of them the load runs twice, quiet
first and then beside them, and the report compares the two.

The mix, in every 20 requests: 2 logins, 6 score submits, 8 reads of the web page's board
(GET /v1/web/leaderboard), 4 reads of the game's (POST /v1/leaderboard/get). Requests go to
the servers in turn. Exit status 0 when every request was answered 200, 1 otherwise.
)";

// kKinds comes last so that its value is the number of real kinds. It sizes the name table and the
// per-kind arrays in Load, which are indexed by these values, so kKindNames must keep the same
// order.
enum Kind { kLogin, kSubmit, kWebBoard, kGameBoard, kKinds };
constexpr const char* kKindNames[kKinds] = {"login", "score submit", "web board read",
                                            "game board read"};
// Request n takes entry n % 20, so request 27 takes entry 7, a submit. The kinds are interleaved
// so that each is spread over the run instead of arriving in blocks.
constexpr Kind kMix[20] = {kLogin,  kSubmit,   kWebBoard, kGameBoard, kWebBoard,
                           kSubmit, kWebBoard, kSubmit,   kGameBoard, kWebBoard,
                           kLogin,  kSubmit,   kWebBoard, kGameBoard, kWebBoard,
                           kSubmit, kWebBoard, kSubmit,   kGameBoard, kWebBoard};

struct Options {
    std::vector<std::pair<std::string, int>> servers;
    int rate = 200;
    int seconds = 20;
    int connections = 16;
    int players = 200;
    std::string title = "LoadTitle";
    loadbench::HostileCrowd::Sizes hostile;
    std::vector<int> watched;

    bool Hostile() const { return hostile.idle + hostile.slowloris + hostile.held > 0; }
};

struct Outcome {
    bool ok = false;
    std::string body;
    std::string failure;  // why it was no 200, for the report
};

// Turns both ways a request can go wrong, no HTTP answer at all or a status other than 200, into
// an Outcome with a readable reason, so callers test only ok. An empty ticket sends no
// Authorization header, and body goes unused for the web board, which is a GET.
Outcome Send(httplib::Client& client, Kind kind, const std::string& path, const std::string& body,
             const std::string& ticket) {
    httplib::Headers headers;
    if (!ticket.empty()) headers.emplace("Authorization", "Bearer " + ticket);
    const httplib::Result result = kind == kWebBoard
                                       ? client.Get(path, headers)
                                       : client.Post(path, headers, body, "application/json");
    Outcome outcome;
    // A result without a response (a refused connection or a timeout, say) must be caught here,
    // because reading its status below would dereference nothing.
    if (!result) {
        outcome.failure = "no answer: " + httplib::to_string(result.error());
        return outcome;
    }
    outcome.ok = result->status == 200;
    outcome.body = result->body;
    if (!outcome.ok)
        outcome.failure = std::to_string(result->status) + " " + result->body.substr(0, 200);
    return outcome;
}

// A plain text search, not a JSON parse: the key must appear exactly so, with no space after the
// colon. The ticket is the 64 characters that follow, with no look for the closing quote. An
// answer without the key gives an empty string.
std::string TicketOf(const std::string& loginAnswer) {
    const std::string key = "\"sessionTicket\":\"";
    const size_t at = loginAnswer.find(key);
    if (at == std::string::npos) return {};
    return loginAnswer.substr(at + key.size(), 64);
}

class Load {
  public:
    explicit Load(Options options) : options_(std::move(options)) {}

    // Must succeed before Run, which picks tickets by remainder and so needs at least one. Logins
    // go one at a time, to the servers in turn, and tickets_[i] belongs to load-player-i.
    bool LogInPlayers() {
        auto clients = Clients();
        for (int i = 0; i < options_.players; ++i) {
            const Outcome login = Send(*clients[i % clients.size()], kLogin, "/v1/login/custom-id",
                                       LoginBody("load-player-" + std::to_string(i)), {});
            if (!login.ok) {
                std::fprintf(stderr, "bench_load: a login before the load failed: %s\n",
                             login.failure.c_str());
                return false;
            }
            tickets_.push_back(TicketOf(login.body));
        }
        return true;
    }

    // One run of the load; its figures replace the last run's. Request numbers go on from
    // the last run's, so every run's submits still raise scores.
    void Run() {
        const size_t total = static_cast<size_t>(options_.rate) * options_.seconds;
        for (auto& latencies : latencies_) latencies.clear();
        std::fill(std::begin(errors_), std::end(errors_), 0);
        failures_.clear();
        first_ = next_.load();
        std::vector<std::thread> threads;
        start_ = Clock::now() + std::chrono::milliseconds(50);
        const int threadCount = options_.connections * static_cast<int>(options_.servers.size());
        for (int t = 0; t < threadCount; ++t)
            threads.emplace_back([this, total] { Work(first_ + total); });
        for (std::thread& thread : threads) thread.join();
        next_ = first_ + total;
        finished_ = Clock::now();
    }

    // The p50 and p99 of every request of the last run, in ms.
    std::pair<double, double> Overall() const {
        std::vector<double> all;
        for (const auto& latencies : latencies_)
            all.insert(all.end(), latencies.begin(), latencies.end());
        std::sort(all.begin(), all.end());
        return {Percentile(all, 0.50), Percentile(all, 0.99)};
    }

    // The figures; false when any request failed.
    bool Report() const {
        // Measured from the moment request 0 was due until the last thread ended, so a backlog
        // worked off after the planned time lowers the requests per second printed below.
        const double seconds = std::chrono::duration<double>(finished_ - start_).count();
        std::printf("%-16s %7s %7s %9s %9s %9s\n", "request", "count", "errors", "p50 ms", "p99 ms",
                    "max ms");
        std::vector<double> all;
        size_t errors = 0;
        for (int kind = 0; kind < kKinds; ++kind) {
            PrintRow(kKindNames[kind], latencies_[kind], errors_[kind]);
            all.insert(all.end(), latencies_[kind].begin(), latencies_[kind].end());
            errors += errors_[kind];
        }
        PrintRow("all", all, errors);
        std::printf("%zu requests in %.1f s: %.1f requests/s on %zu server(s)\n", all.size(),
                    seconds, static_cast<double>(all.size()) / seconds, options_.servers.size());
        for (const std::string& failure : failures_) std::printf("failed: %s\n", failure.c_str());
        return errors == 0;
    }

  private:
    // Clients come in the order of options_.servers, so an index picks a server. Each worker
    // builds its own set, and no client is shared between threads.
    std::vector<std::unique_ptr<httplib::Client>> Clients() const {
        std::vector<std::unique_ptr<httplib::Client>> clients;
        for (const auto& [host, port] : options_.servers) {
            auto client = std::make_unique<httplib::Client>(host, port);
            client->set_keep_alive(true);
            client->set_tcp_nodelay(true);
            client->set_connection_timeout(5);
            client->set_read_timeout(10);
            clients.push_back(std::move(client));
        }
        return clients;
    }

    std::string LoginBody(const std::string& customId) const {
        return R"({"titleId":")" + options_.title + R"(","customId":")" + customId +
               R"(","createAccount":true})";
    }

    void Work(size_t total) {
        auto clients = Clients();
        for (size_t n = next_++; n < total; n = next_++) {
            const Clock::time_point due =
                start_ + std::chrono::nanoseconds(static_cast<std::int64_t>(
                             1e9 * static_cast<double>(n - first_) / options_.rate));
            std::this_thread::sleep_until(due);
            const Kind kind = kMix[n % std::size(kMix)];
            const std::string& ticket = tickets_[n % tickets_.size()];
            std::string path;
            std::string body;
            switch (kind) {
                case kLogin:
                    path = "/v1/login/custom-id";
                    body = LoginBody("load-player-" + std::to_string(n % tickets_.size()));
                    break;
                case kSubmit:
                    // Rising values, so every submit raises a score and moves the board.
                    path = "/v1/player/statistics/update";
                    body = R"({"titleId":")" + options_.title +
                           R"(","statistics":[{"name":"TotalScore","value":)" + std::to_string(n) +
                           "}]}";
                    break;
                case kWebBoard:
                    path = "/v1/web/leaderboard?titleId=" + options_.title;
                    break;
                case kGameBoard:
                    path = "/v1/leaderboard/get";
                    body = R"({"titleId":")" + options_.title +
                           R"(","statistic":"TotalScore","startPosition":0,"maxResults":100})";
                    break;
                case kKinds:
                    break;
            }
            const Outcome outcome = Send(*clients[n % clients.size()], kind, path, body,
                                         kind == kSubmit || kind == kGameBoard ? ticket : "");
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
            std::lock_guard lock(mutex_);
            latencies_[kind].push_back(ms);
            if (!outcome.ok) {
                ++errors_[kind];
                if (failures_.size() < 5) failures_.push_back(outcome.failure);
            }
        }
    }

    // Expects ascending values. The rank is rounded down: of 4 values, 0.50 gives index 2 and 0.99
    // gives index 3 (from 3.96). The min keeps a fraction of 1 inside the vector.
    static double Percentile(const std::vector<double>& sorted, double fraction) {
        if (sorted.empty()) return 0;
        const size_t rank = static_cast<size_t>(fraction * static_cast<double>(sorted.size()));
        return sorted[std::min(sorted.size() - 1, rank)];
    }

    // Takes the latencies by value because it sorts them, and Report, being const, must leave the
    // originals alone.
    static void PrintRow(const char* name, std::vector<double> latencies, size_t errors) {
        std::sort(latencies.begin(), latencies.end());
        std::printf("%-16s %7zu %7zu %9.2f %9.2f %9.2f\n", name, latencies.size(), errors,
                    Percentile(latencies, 0.50), Percentile(latencies, 0.99),
                    latencies.empty() ? 0.0 : latencies.back());
    }

    const Options options_;
    std::vector<std::string> tickets_;
    Clock::time_point start_;
    Clock::time_point finished_;
    std::atomic<size_t> next_{0};
    size_t first_ = 0;
    // Guards latencies_, errors_ and failures_ while the workers run. Report reads them without
    // it, which holds only because Run has joined the threads by then.
    std::mutex mutex_;
    std::vector<double> latencies_[kKinds];
    size_t errors_[kKinds] = {};
    std::vector<std::string> failures_;
};

bool ParseInt(std::string_view text, int least, int* value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The whole text must be a number: "20x" stops short of the end, and a value too big for int
    // sets error. On failure *value keeps its default.
    if (error != std::errc() || end != text.data() + text.size() || parsed < least) return false;
    *value = parsed;
    return true;
}

// Ten thousand connections need more open files than a shell's usual soft limit.
void RaiseDescriptorLimit() {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0) return;
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
}

bool ParseServer(std::string_view text, Options* options) {
    // The last colon splits the text, so "localhost:8080" gives host "localhost" and port 8080.
    const size_t colon = text.rfind(':');
    int port = 0;
    if (colon == std::string_view::npos || !ParseInt(text.substr(colon + 1), 1, &port))
        return false;
    options->servers.emplace_back(std::string(text.substr(0, colon)), port);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    int heldEvery = 4;
    const std::pair<const char*, int*> intOptions[] = {{"--rate", &options.rate},
                                                       {"--seconds", &options.seconds},
                                                       {"--connections", &options.connections},
                                                       {"--players", &options.players},
                                                       {"--held-every", &heldEvery}};
    const std::pair<const char*, int*> countOptions[] = {
        {"--idle", &options.hostile.idle},
        {"--slowloris", &options.hostile.slowloris},
        {"--held", &options.hostile.held}};
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (name == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "bench_load: %s needs a value (--help)\n", argv[i]);
            return 2;
        }
        const std::string_view value = argv[++i];
        bool understood = false;
        if (name == "--server") understood = ParseServer(value, &options);
        if (name == "--title") {
            options.title = std::string(value);
            understood = true;
        }
        if (name == "--watch-pid") {
            int pid = 0;
            understood = ParseInt(value, 1, &pid);
            options.watched.push_back(pid);
        }
        for (const auto& [option, target] : intOptions)
            if (name == option) understood = ParseInt(value, 1, target);
        for (const auto& [option, target] : countOptions)
            if (name == option) understood = ParseInt(value, 0, target);
        if (!understood) {
            std::fprintf(stderr, "bench_load: %s %s is not understood (--help)\n", argv[i - 1],
                         argv[i]);
            return 2;
        }
    }
    if (options.servers.empty()) {
        std::fprintf(stderr, "bench_load: give at least one --server HOST:PORT (--help)\n");
        return 2;
    }
    options.hostile.heldEverySeconds = heldEvery;
    RaiseDescriptorLimit();
    Load load(options);
    if (!load.LogInPlayers()) return 1;
    std::printf(
        "%d requests/s for %d s on %zu server(s), %d connection(s) each, %d players; "
        "load average %s\n",
        options.rate, options.seconds, options.servers.size(), options.connections, options.players,
        loadbench::LoadAverage().c_str());
    std::optional<loadbench::ResidentWatch> watch;
    if (!options.watched.empty()) watch.emplace(options.watched);
    const auto printResident = [&] {
        if (watch)
            std::printf("server resident memory: %.1f MB now, %.1f MB at most\n",
                        static_cast<double>(watch->Now()) / 1e6,
                        static_cast<double>(watch->Peak()) / 1e6);
    };
    if (!options.Hostile()) {
        load.Run();
        const bool answered = load.Report();
        printResident();
        return answered ? 0 : 1;
    }

    std::printf("\nquiet:\n");
    load.Run();
    bool answered = load.Report();
    printResident();
    const auto [quietP50, quietP99] = load.Overall();

    const auto& [host, port] = options.servers.front();
    loadbench::HostileCrowd crowd(host, port, options.hostile);
    const Clock::time_point opening = Clock::now();
    if (!crowd.Start()) return 1;
    std::printf("\nbeside %d idle, %d slowloris and %d held connections (%zu open in %.1f s):\n",
                options.hostile.idle, options.hostile.slowloris, options.hostile.held, crowd.Open(),
                std::chrono::duration<double>(Clock::now() - opening).count());
    if (watch) watch->Reset();
    load.Run();
    answered = load.Report() && answered;
    printResident();
    const auto [attackP50, attackP99] = load.Overall();
    std::printf(
        "hostile connections: %zu open at the end, %zu closed by the server and opened "
        "again, %zu held requests not answered 200; load average %s\n",
        crowd.Open(), crowd.Reopened(), crowd.HeldFailures(), loadbench::LoadAverage().c_str());
    std::printf(
        "all requests: p50 %.2f ms quiet, %.2f ms beside them; p99 %.2f ms quiet, %.2f ms "
        "beside them (%.2fx)\n",
        quietP50, attackP50, quietP99, attackP99, quietP99 > 0 ? attackP99 / quietP99 : 0);
    return answered ? 0 : 1;
}
