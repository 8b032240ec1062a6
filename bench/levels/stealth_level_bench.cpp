// One headless frame of an on-foot level: the walled test room with the clown and the ghost
// walking the navigation mesh, two surveillance cameras sweeping, the trap and the marker,
// around the HUD and sound services a level has. Patrolling: the player stands out of every
// reach. Hunted: the player runs a circle round the room faster than the clown, so the clown
// chases on (re-planning its path every second) and the ghost runs at the player as it
// passes. range(0) is 1 with the log's sinks (standard output and the log file), 0 without.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/GeneratedClips.h"
#include "content/StealthTestLevel.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "log_sinks.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/navigation.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "state/GameManager.h"
#include "state/Singleton.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;

struct StealthLevel {
    Engine engine;
    content::StealthTestLevel level;

    explicit StealthLevel(Vector3 playerAt) {
        game::Singleton<game::SoundManager>::ResetForNewRun();
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
        auto& manager = engine.CreateObject("GameManager").AddComponent<game::GameManager>();
        manager.SelectedLevel = 4;
        content::FillClipCatalogue(
            engine.CreateObject("AudioClipsSource").AddComponent<game::AudioClipsSource>());
        auto& hud = engine.CreateObject("UIManager").AddComponent<game::UIManager>();
        GameObject& failed = engine.CreateObject("LevelFailedPannel");
        engine.CreateObject("LevelFailedPannelBody", &failed);
        failed.SetActive(false);
        hud.LevelFailedPannel = Ref<GameObject>(failed);
        level = content::BuildStealthTestLevel(engine, playerAt);
        for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    }
};

void Measure(benchmark::State& state, StealthLevel& scene, auto&& beforeFrame) {
    constexpr int kCounted = 60;
    double linesPerFrame = 0;
    {
        LogCapture counter;
        for (int i = 0; i < kCounted; ++i) {
            beforeFrame();
            scene.engine.Frame(kFrame);
        }
        linesPerFrame = static_cast<double>(counter.Lines().size()) / kCounted;
    }
    std::unique_ptr<bench::LogSinks> sinks;
    if (state.range(0)) sinks = std::make_unique<bench::LogSinks>();
    for (auto _ : state) {
        beforeFrame();
        scene.engine.Frame(kFrame);
    }
    state.counters["lines per frame"] = linesPerFrame;
    state.counters["mesh polygons"] = scene.engine.System<Navigation>().PolygonCount();
    state.counters["clown chasing"] =
        scene.level.clown->currentState == game::EnemyScript::EnemyStates::Chasing;
    state.counters["caught"] = scene.level.clown->PlayerCaptured;
}

void BM_StealthLevelFramePatrolling(benchmark::State& state) {
    StealthLevel scene({-17, 0, -17});
    Measure(state, scene, [] {});
}
BENCHMARK(BM_StealthLevelFramePatrolling)->ArgName("sinks")->Arg(0)->Arg(1);

void BM_StealthLevelFrameHunted(benchmark::State& state) {
    // Round the south half of the room, twice the clown's speed: heading for where the
    // player was at its last refresh, the clown runs behind and never gets within 3 units.
    const Vector3 centre{0, 0, -9};
    constexpr double kRadius = 9, kSpeed = 8.4;
    StealthLevel scene(centre + Vector3{static_cast<float>(kRadius), 0, 0});
    double angle = 0;
    Measure(state, scene, [&] {
        angle += kSpeed / kRadius * kFrame;
        scene.level.player->SetPosition(centre +
                                        Vector3{static_cast<float>(kRadius * std::cos(angle)), 0,
                                                static_cast<float>(kRadius * std::sin(angle))});
    });
}
BENCHMARK(BM_StealthLevelFrameHunted)->ArgName("sinks")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
