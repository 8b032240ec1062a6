// The HTTP backend client against the game's own server in the same process, over loopback:
// what a round trip costs as the game sees it (sent in one frame, handed over at the start of
// a later one), how far overlapping requests go, and what an idle client adds to each frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_dir.h"
#include "platform/backend/http_backend_client.h"
#include "platform/core/engine.h"
#include "server/backend_server.h"

namespace fs = std::filesystem;

namespace {

class Owner : public engine::Component {};

// A server over a fresh database, a client logged in to it, and an owner for the calls.
class LoggedIn {
  public:
    LoggedIn() {
        backend::ServerOptions options;
        options.dbPath = (dir_.Path() / "backend.db").string();
        options.log = [](const std::string&) {};
        server_ = std::make_unique<backend::BackendServer>(std::move(options));
        std::string error;
        ok_ = server_->Start(&error);
        client_ =
            &engine_.SetService<engine::BackendClient>(std::make_unique<engine::HttpBackendClient>(
                engine_, engine::BackendAddress{"127.0.0.1", server_->Port()}));
        owner_ = &engine_.CreateObject("Manager").AddComponent<Owner>();
        bool in = false;
        client_->LoginWithCustomId(
            *owner_, {"bench-player", true, "BenchTitle"}, [&](const auto&) { in = true; },
            [&](const auto&) { ok_ = false; });
        while (!in && ok_) engine_.Frame(1.0 / 60);
    }
    bool Ok() const { return ok_; }
    engine::Engine& Engine() { return engine_; }
    engine::BackendClient& Client() { return *client_; }
    engine::Component& Caller() { return *owner_; }

  private:
    // In this order: the engine's client goes before the server, the server before its files.
    bench::BenchDir dir_{"backend-bench"};
    std::unique_ptr<backend::BackendServer> server_;
    engine::Engine engine_;
    engine::BackendClient* client_ = nullptr;
    engine::Component* owner_ = nullptr;
    bool ok_ = false;
};

// `count` statistic updates sent in one frame; frames run until every answer is in.
void StatisticsInFlight(benchmark::State& state) {
    LoggedIn run;
    if (!run.Ok()) return state.SkipWithError("the server did not start or the login failed");
    const int count = static_cast<int>(state.range(0));
    int32_t score = 0;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < count; ++i)
            run.Client().UpdateStatistics(
                run.Caller(), {{"TotalScore", ++score, 0}}, [&] { ++answered; },
                [&](const engine::BackendError&) { ++answered; });
        while (answered < count) run.Engine().Frame(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(StatisticsInFlight)->Arg(1)->Arg(4)->Arg(16)->UseRealTime();

// One leaderboard of 100 rows, asked for and handed over.
void LeaderboardRoundTrip(benchmark::State& state) {
    LoggedIn run;
    if (!run.Ok()) return state.SkipWithError("the server did not start or the login failed");
    for (auto _ : state) {
        size_t rows = 0;
        bool answered = false;
        run.Client().GetLeaderboard(
            run.Caller(), {"TotalScore", 0, 100, true, true},
            [&](const std::vector<engine::LeaderboardEntry>& r) {
                rows = r.size();
                answered = true;
            },
            [&](const engine::BackendError&) { answered = true; });
        while (!answered) run.Engine().Frame(1.0 / 60);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(LeaderboardRoundTrip)->UseRealTime();

// A frame's input stage with a client that has nothing in flight: the price of being there.
void IdleClientFrameStage(benchmark::State& state) {
    LoggedIn run;
    if (!run.Ok()) return state.SkipWithError("the server did not start or the login failed");
    for (auto _ : state) run.Client().SampleInput();
}
BENCHMARK(IdleClientFrameStage);

}  // namespace

BENCHMARK_MAIN();
