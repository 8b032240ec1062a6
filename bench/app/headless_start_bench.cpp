// A whole one-frame headless run of the game, as `game --headless --frames 1` makes it: the
// data directory's stores opened, every scene registered, the splash screen built and run for
// a frame, everything closed again. range(0) picks the backend: 0 `--backend offline`, 1 the
// built-in server (started only once a scene calls it, which the splash screen never does), so
// the two should cost the same.
//
//   build/<dir>/bench/app/bench_headless_start
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/runner.h"
#include "bench_dir.h"

namespace {

// Standard output goes nowhere while it lives: each run writes its log lines there.
class QuietStdout {
  public:
    QuietStdout() : saved_(dup(STDOUT_FILENO)) {
        std::fflush(stdout);
        int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
        dup2(nowhere, STDOUT_FILENO);
        close(nowhere);
    }
    ~QuietStdout() {
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

  private:
    int saved_;
};

void BM_OneFrameHeadlessRun(benchmark::State& state) {
    bench::BenchDir dir("orbit-start-bench");
    std::vector<std::string> args = {"--headless", "--data-dir", dir.Path().string(), "--frames",
                                     "1"};
    if (state.range(0) == 0) args.insert(args.end(), {"--backend", "offline"});
    std::istringstream noScript;
    int status = 0;
    {
        QuietStdout quiet;
        // The first run makes the data directory's files.
        status = app::RunGame(args, noScript);
        for (auto _ : state) status |= app::RunGame(args, noScript);
    }
    if (status != 0) state.SkipWithError("a run did not end with status 0");
}
BENCHMARK(BM_OneFrameHeadlessRun)
    ->ArgName("builtin")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
