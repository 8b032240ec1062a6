// The game's frames while its HTTP backend client logs in to a hostile server on loopback:
// each iteration is one login, with frames stepped at 1/60 s of real time until its error
// (or, against the game's own server, its success) is handed over. Reported: the longest
// frame and the p99 frame on the main thread, the frames a login took, the resident memory it
// added at its peak, and the error code it ended with (the label).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_dir.h"
#include "platform/backend/http_backend_client.h"
#include "platform/core/engine.h"
#include "server/backend_server.h"
#include "tests/testkit/hostile_server.h"
#include "tests/testkit/resident_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

class Owner : public engine::Component {};

// What one login cost the frames.
struct LoginFrames {
    std::vector<double> frameMs;
    size_t peakGrowthBytes = 0;
    int errors = 0;
    bool loggedIn = false;
    std::string code;
};

// A fresh engine whose backend is a client of `address` starts a login, then frames at 1/60 s
// of real time until an answer is handed over (or 15 s pass: a hang). Each frame's time is the
// main thread's time in Engine::Frame, the login call counted in the first.
LoginFrames LogInAndFrame(const engine::BackendAddress& address) {
    constexpr auto kFrame = std::chrono::microseconds(16'667);
    const size_t before = testkit::ResidentBytes(getpid());
    LoginFrames run;
    engine::Engine engine;
    engine::BackendClient& client = engine.SetService<engine::BackendClient>(
        std::make_unique<engine::HttpBackendClient>(engine, address));
    engine::Component& owner = engine.CreateObject("Manager").AddComponent<Owner>();
    bool answered = false;
    const Clock::time_point start = Clock::now();
    for (int frame = 0; !answered && Clock::now() - start < std::chrono::seconds(15); ++frame) {
        std::this_thread::sleep_until(start + frame * kFrame);
        const Clock::time_point frameStart = Clock::now();
        if (frame == 0)
            client.LoginWithCustomId(
                owner, {"bench-player", true, "BenchTitle"},
                [&](const engine::LoginResult&) { answered = run.loggedIn = true; },
                [&](const engine::BackendError& error) {
                    answered = true;
                    ++run.errors;
                    run.code = error.code;
                });
        engine.Frame(1.0 / 60);
        run.frameMs.push_back(Milliseconds(Clock::now() - frameStart).count());
        const size_t resident = testkit::ResidentBytes(getpid());
        if (resident > before)
            run.peakGrowthBytes = std::max(run.peakGrowthBytes, resident - before);
    }
    return run;
}

// Logins against `address` for as long as the benchmark asks, and their figures as counters.
void MeasureLogins(benchmark::State& state, const engine::BackendAddress& address,
                   const std::string& expected) {
    std::vector<double> frameMs;
    size_t peakGrowth = 0;
    int errors = 0;
    std::string outcome;
    for (auto _ : state) {
        LoginFrames run = LogInAndFrame(address);
        frameMs.insert(frameMs.end(), run.frameMs.begin(), run.frameMs.end());
        peakGrowth = std::max(peakGrowth, run.peakGrowthBytes);
        errors += run.errors;
        const std::string got = run.loggedIn ? "logged in" : run.errors ? run.code : "no answer";
        if (outcome.empty() || got != expected) outcome = got;
    }
    std::sort(frameMs.begin(), frameMs.end());
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["longest_frame_ms"] = frameMs.empty() ? 0 : frameMs.back();
    state.counters["p99_frame_ms"] =
        frameMs.empty() ? 0 : frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
    state.counters["frames"] = static_cast<double>(frameMs.size()) / iterations;
    state.counters["rss_growth_MB"] = static_cast<double>(peakGrowth) / (1024 * 1024);
    state.counters["errors_per_login"] = errors / iterations;
    state.SetLabel(outcome == expected ? outcome : outcome + ", expected " + expected);
}

// The game's own server over a fresh database: what a login costs the frames normally.
void WellBehavedServer(benchmark::State& state) {
    bench::BenchDir dir{"hostile-answers-bench"};
    backend::ServerOptions options;
    options.dbPath = (dir.Path() / "backend.db").string();
    options.log = [](const std::string&) {};
    // Every iteration logs in again from one address: the limiter is not what is measured.
    options.loginsPerMinutePerId = 1'000'000;
    options.loginsPerMinutePerAddress = 1'000'000;
    backend::BackendServer server(std::move(options));
    std::string error;
    if (!server.Start(&error))
        return state.SkipWithError(("the server did not start: " + error).c_str());
    MeasureLogins(state, {"127.0.0.1", server.Port()}, "logged in");
}

// "an endless chunked body" as "an_endless_chunked_body", a name --benchmark_filter takes.
std::string BenchmarkName(std::string what) {
    std::replace(what.begin(), what.end(), ' ', '_');
    return "HostileAnswer/" + what;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RegisterBenchmark("WellBehavedServer", WellBehavedServer)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    for (testkit::HostileAttack& attack : testkit::HostileLoginAttacks())
        benchmark::RegisterBenchmark(BenchmarkName(attack.what).c_str(),
                                     [attack](benchmark::State& state) {
                                         testkit::HostileServer server(attack.attack);
                                         MeasureLogins(state, server.Address(), attack.code);
                                     })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
