// Frames per second of the real levels at 1280x720, drawn offscreen (llvmpipe where there is
// no GPU), at the light settings and at full quality. Each iteration is one whole frame while
// the level is played: the engine's frame, the 3D view and the HUD drawn, and the GL finished.
// The laser sweeps the planet (beam, sparks, scorch marks), the rocket launcher fires whenever
// it can (rockets, trails, explosions), and the on-foot room is seen from its player.
//
// On a software renderer, as a player's two-core machine has it:
//   LP_NUM_THREADS=2 taskset -c 2,3 build/<dir>/bench/render/bench_level_render
// "Time" is the wall-clock time of a frame (what fps counts); "CPU" the processor time the
// whole process spent on it, its renderer's threads included: on a machine that others share,
// two cores free for the game would draw at most 2 / CPU frames a second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/art/GeneratedSprites.h"
#include "content/scenes/GeneratedClips.h"
#include "content/test_scenes/StealthTestLevel.h"
#include "levels/started_level.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "state/Singleton.h"
#include "world/rocket/RocketLauncher.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;

// range(0): 0 the light settings, 1 full quality.
QualityChoice Choice(const benchmark::State& state) {
    return state.range(0) == 0 ? QualityChoice::Low : QualityChoice::High;
}

// Times `frame` followed by a drawn frame, and names what drew it.
void TimeFrames(benchmark::State& state, Engine& engine, auto&& frame) {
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
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void WithSprites(Engine& engine) {
    Screen::Of(engine).SetSize(1280, 720);
    engine.SetService<SpriteSource>(std::make_unique<content::GeneratedSprites>());
}

// range(1): the level of the laser mode.
void BM_LaserLevelFrame(benchmark::State& state) {
    bench::StartedLevel level(1, static_cast<int>(state.range(1)), WithSprites);
    InputSystem& input = level.engine.System<InputSystem>();
    const Vector2 centre{640, 360};
    auto at = [&](double angle) {
        return centre + Vector2{static_cast<float>(150 * std::cos(angle)),
                                static_cast<float>(150 * std::sin(angle))};
    };
    double angle = 0;
    input.Feed(InputEvent::PointerDown(at(angle)));
    TimeFrames(state, level.engine, [&] {
        angle += 0.03;
        input.Feed(InputEvent::PointerMove(at(angle)));
        level.engine.Frame(kFrame);
    });
}

// range(1): the level of the rocket mode.
void BM_RocketLevelFrame(benchmark::State& state) {
    bench::StartedLevel level(2, static_cast<int>(state.range(1)), WithSprites);
    Engine& engine = level.engine;
    engine.System<InputSystem>().SetAxis("Mouse X", 0.4f);
    TimeFrames(state, engine, [&] {
        if (auto* launcher = engine.FindComponent<game::RocketLauncher>()) launcher->Attack();
        engine.Frame(kFrame);
    });
}

// The walled test room with every stealth piece, seen past the inner wall towards the clown.
void BM_OnFootRoomFrame(benchmark::State& state) {
    game::Singleton<game::SoundManager>::ResetForNewRun();
    Engine engine;
    WithSprites(engine);
    engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
    engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
    content::FillClipCatalogue(
        engine.CreateObject("AudioClipsSource").AddComponent<game::AudioClipsSource>());
    content::StealthTestLevel room = content::BuildStealthTestLevel(engine, {-12, 0, -2});
    room.player->SetEulerAngles({0, 20, 0});
    TimeFrames(state, engine, [&] { engine.Frame(kFrame); });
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
