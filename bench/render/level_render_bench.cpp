// Frames per second of the real levels at 1280x720, drawn offscreen (llvmpipe where there is
// no GPU), at the light settings and at full quality. Each iteration is one whole frame while
// the level is played (see played_levels.h): the engine's frame, the 3D view and the HUD
// drawn, and the GL finished. bench_presented_frames adds the window's part.
//
// On a software renderer, as a player's two-core machine has it:
//   LP_NUM_THREADS=2 taskset -c 2,3 build/<dir>/bench/render/bench_level_render
// "Time" is the wall-clock time of a frame (what fps counts); "CPU" the processor time the
// whole process spent on it, its renderer's threads included: on a machine that others share,
// two cores free for the game would draw at most 2 / CPU frames a second.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/desktop/offscreen_renderer.h"
#include "render/played_levels.h"

namespace {

using namespace engine;

// range(0): 0 the light settings, 1 full quality.
QualityChoice Choice(const benchmark::State& state) {
    return state.range(0) == 0 ? QualityChoice::Low : QualityChoice::High;
}

// Times `frame` followed by a drawn frame, and names what drew it.
auto TimeFrames(benchmark::State& state) {
    return [&state](Engine& engine, auto&& frame) {
        OffscreenRenderer::Options options;
        options.quality = Choice(state);
        std::string why;
        auto renderer = OffscreenRenderer::Create(engine, options, why);
        if (!renderer) {
            state.SkipWithError(("no offscreen OpenGL: " + why).c_str());
            return;
        }
        state.SetLabel(Describe(renderer->Quality()) + " by " + renderer->RendererName());
        // Warm up: programs compiled, sprites and texts made.
        for (int i = 0; i < 5; ++i) {
            frame();
            renderer->Render();
        }
        renderer->Finish();
        for (auto _ : state) {
            frame();
            renderer->Render();
            renderer->Finish();
        }
        state.counters["outcome"] = bench::Outcome(engine);
        state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                   benchmark::Counter::kIsRate);
    };
}

// range(1): the level of the laser mode.
void BM_LaserLevelFrame(benchmark::State& state) {
    bench::PlayLaserLevel(static_cast<int>(state.range(1)), TimeFrames(state));
}

// range(1): the level of the rocket mode.
void BM_RocketLevelFrame(benchmark::State& state) {
    bench::PlayRocketLevel(static_cast<int>(state.range(1)), TimeFrames(state));
}

void BM_OnFootRoomFrame(benchmark::State& state) {
    bench::PlayOnFootRoom(TimeFrames(state));
}

void Levels(benchmark::internal::Benchmark* b) {
    b->ArgNames({"full", "level"});
    for (int level = 1; level <= 9; ++level)
        for (int full : {0, 1}) b->Args({full, level});
}

void Timing(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

BENCHMARK(BM_LaserLevelFrame)->Apply(Levels)->Apply(Timing);
BENCHMARK(BM_RocketLevelFrame)->Apply(Levels)->Apply(Timing);
BENCHMARK(BM_OnFootRoomFrame)->ArgName("full")->Arg(0)->Arg(1)->Apply(Timing);

}  // namespace

BENCHMARK_MAIN();
