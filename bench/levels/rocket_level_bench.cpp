// One frame of the heaviest rocket level, headless: physics, the game's components, delayed
// calls and tweens, no renderer. The fire button is pressed every frame (the launcher fires
// whenever its cooldown allows) while the planet turns under the line of fire, so rockets,
// trails, impact effects and explosions are always in flight. When half the planes are down
// the level is built afresh outside the timing. range(0) scales the level's planes (1, 2, 5,
// 10 times as many): a frame should cost no more than in step.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/levels/RocketLevelBuilder.h"
#include "content/test_scenes/StressLayouts.h"
#include "level/GamePlayHandler.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "state/GameManager.h"
#include "state/Singleton.h"
#include "world/rocket/RocketLauncher.h"

namespace {

using namespace engine;
using namespace game;
using namespace engine;

constexpr int kHeaviestLevel = content::kHeaviestPlanetLevel;
constexpr double kFrame = 1.0 / 60;

struct RocketLevel {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    RocketLauncher* launcher = nullptr;
    size_t planes = 0;

    explicit RocketLevel(int factor) {
        Singleton<SoundManager>::ResetForNewRun();
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
        auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager.SelectedMode = 2;
        manager.SelectedLevel = kHeaviestLevel;
        auto& clips = engine.CreateObject("AudioClipsSource").AddComponent<AudioClipsSource>();
        clips.RoccketLauncher =
            AudioClip::Create("RoccketLauncher", 22050, 1, std::vector<float>(11025));
        clips.Blast = AudioClip::Create("Blast", 22050, 1, std::vector<float>(11025));

        content::LevelRig rig = content::BuildRocketLevel(engine, kHeaviestLevel,
                                                          content::StressedRocketLayout(factor));
        auto& controller = engine.CreateObject("GamePlayHandler").AddComponent<GamePlayHandler>();
        controller.GameModes.resize(2);
        controller.GameModes[1].GameLevel.resize(9);
        LevelSetting& setting = controller.GameModes[1].GameLevel[kHeaviestLevel - 1];
        setting.Time = 1e6f;
        setting.Planet = rig.Planet;
        setting.Player = rig.Player;
        setting.EnemiesToKill = 1000000;
        engine.Frame(kFrame);
        engine.Frame(kFrame);
        launcher =
            rig.Player->FindChild("Main Camera/RocketLauncher")->GetComponent<RocketLauncher>();
        planes = engine.ActiveWithTag("Plane").size();
        // A slow sideways turn: the line of fire sweeps the equator.
        input.SetAxis("Mouse X", 0.4f);
    }

    bool HalfThePlanesAreDown() const { return engine.ActiveWithTag("Plane").size() * 2 < planes; }
};

void BM_HeaviestRocketLevelFrameWhileFiring(benchmark::State& state) {
    const int factor = static_cast<int>(state.range(0));
    auto level = std::make_unique<RocketLevel>(factor);
    int64_t rebuilds = 0;
    for (auto _ : state) {
        level->launcher->Attack();
        level->engine.Frame(kFrame);
        if (level->HalfThePlanesAreDown()) {
            state.PauseTiming();
            level.reset();
            level = std::make_unique<RocketLevel>(factor);
            ++rebuilds;
            state.ResumeTiming();
        }
    }
    state.counters["rebuilds"] = static_cast<double>(rebuilds);
    state.counters["planes"] = static_cast<double>(level->engine.ActiveWithTag("Plane").size());
    state.counters["objects"] = static_cast<double>(level->engine.ObjectCount());
}
BENCHMARK(BM_HeaviestRocketLevelFrameWhileFiring)->ArgName("x")->Arg(1)->Arg(2)->Arg(5)->Arg(10);

// For scale: the same level with nobody at the controls.
void BM_HeaviestRocketLevelFrameIdle(benchmark::State& state) {
    RocketLevel level(static_cast<int>(state.range(0)));
    level.input.SetAxis("Mouse X", 0);
    for (auto _ : state) level.engine.Frame(kFrame);
}
BENCHMARK(BM_HeaviestRocketLevelFrameIdle)->ArgName("x")->Arg(1)->Arg(2)->Arg(5)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
