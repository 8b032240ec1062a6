// Presented frames of the real levels in a real window at 1280x720, as a player sees them:
// the engine's frame, the 3D view and the HUD drawn, the frame put in the window and the
// buffers swapped. Quality is the game's own choice for what draws (the light settings on a
// software renderer). Each level reports the 50th and 95th percentile and the longest of its
// frames' wall times; a frame is within 60 a second under 16.7 ms.
//
// It needs a display; under Xvfb, on two software-rendering cores as the game's smallest
// machine has them (the X server shares them):
//   LP_NUM_THREADS=2 taskset -c 2,3 xvfb-run -a -s "-screen 0 1280x720x24"
//       build/<dir>/bench/render/bench_presented_frames
// Without one it says so in one line and exits 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/desktop/desktop_front_end.h"
#include "render/played_levels.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

DesktopFrontEnd::Options WindowOptions() {
    DesktopFrontEnd::Options options;
    options.audio = false;
    options.vsync = false;
    return options;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * values.size()));
    std::nth_element(values.begin(), values.begin() + static_cast<long>(at), values.end());
    return values[at];
}

auto TimePresentedFrames(benchmark::State& state) {
    return [&state](Engine& engine, auto&& frame) {
        std::string why;
        auto window = DesktopFrontEnd::Open(engine, WindowOptions(), why);
        if (!window) {
            state.SkipWithError(("no window: " + why).c_str());
            return;
        }
        // Warm up: programs compiled, sprites and texts made.
        for (int i = 0; i < 10; ++i) {
            window->Pump();
            frame();
        }
        std::vector<double> milliseconds;
        for (auto _ : state) {
            Clock::time_point start = Clock::now();
            window->Pump();
            frame();
            milliseconds.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        state.SetLabel(window->RendererName());
        state.counters["p50 ms"] = Percentile(milliseconds, 0.50);
        state.counters["p95 ms"] = Percentile(milliseconds, 0.95);
        state.counters["max ms"] = Percentile(milliseconds, 1.0);
        state.counters["outcome"] = bench::Outcome(engine);
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    };
}

// range(0): the level of the laser mode.
void BM_PresentedLaserLevel(benchmark::State& state) {
    bench::PlayLaserLevel(static_cast<int>(state.range(0)), TimePresentedFrames(state));
}

// range(0): the level of the rocket mode.
void BM_PresentedRocketLevel(benchmark::State& state) {
    bench::PlayRocketLevel(static_cast<int>(state.range(0)), TimePresentedFrames(state));
}

void BM_PresentedOnFootRoom(benchmark::State& state) {
    bench::PlayOnFootRoom(TimePresentedFrames(state));
}

// The house of the laser mode once the ghost has caught the player: the caught view under the
// failure panel and the interstitial that comes with it.
void BM_PresentedFailedLevel(benchmark::State& state) {
    auto time = TimePresentedFrames(state);
    bench::PlayLaserLevel(
        4,
        [&](Engine& engine, auto&& frame) {
            for (int i = 0; i < 60 * 60 && bench::Outcome(engine) == 0; ++i) frame();
            for (int i = 0; i < 120; ++i) frame();
            time(engine, frame);
        },
        false);
}

void Levels(benchmark::internal::Benchmark* b) {
    b->ArgName("level")->DenseRange(1, 9);
}

void Timing(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->MinTime(2);
}

BENCHMARK(BM_PresentedLaserLevel)->Apply(Levels)->Apply(Timing);
BENCHMARK(BM_PresentedRocketLevel)->Apply(Levels)->Apply(Timing);
BENCHMARK(BM_PresentedOnFootRoom)->Apply(Timing);
BENCHMARK(BM_PresentedFailedLevel)->Apply(Timing);

// A window opened and closed before the benchmarks, so a machine without a display skips
// them all in one line.
bool WindowOpens(std::string& why) {
    Engine probe;
    return DesktopFrontEnd::Open(probe, WindowOptions(), why) != nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (std::string why; !WindowOpens(why)) {
        std::printf("bench_presented_frames: skipped, no window can be opened (%s)\n", why.c_str());
        return 0;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
