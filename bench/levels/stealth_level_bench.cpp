// One headless frame of an on-foot level: the walled test room with the clown and the ghost
// walking the navigation mesh, two surveillance cameras sweeping, the trap and the marker,
// around the HUD and sound services a level has. Patrolling: the player stands out of every
// reach. Hunted: the player runs a circle round the room faster than the clown, so the clown
// chases on (re-planning its path every second) and the ghost runs at the player as it
// passes. range(0) is 1 with the log's sinks (standard output and the log file), 0 without.
//
// The crowd: N creatures and N surveillance cameras in a larger scene of the same pieces
// (N = 1, 2, 5, 10), hunting a player who walks round a locked cell they cannot enter, or
// patrolling with the player out of every reach; a frame should cost no more than in step
// with N.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/scenes/GeneratedClips.h"
#include "content/test_scenes/StealthCrowd.h"
#include "content/test_scenes/StealthTestLevel.h"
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

// The HUD and sound services an on-foot level has, around the room that `build` makes.
template <class Room>
struct OnFootScene {
    Engine engine;
    Room level;

    template <class Build>
    explicit OnFootScene(Build&& build) {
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
        level = build(engine);
        for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    }
};

struct StealthLevel : OnFootScene<content::StealthTestLevel> {
    explicit StealthLevel(Vector3 playerAt)
        : OnFootScene([&](Engine& e) { return content::BuildStealthTestLevel(e, playerAt); }) {}
};

// Frames timed after `beforeFrame`, with the log's sinks when `sinks` is set; the lines
// a frame writes are counted first.
void Measure(benchmark::State& state, Engine& engine, bool sinks, auto&& beforeFrame) {
    constexpr int kCounted = 60;
    double linesPerFrame = 0;
    {
        LogCapture counter;
        for (int i = 0; i < kCounted; ++i) {
            beforeFrame();
            engine.Frame(kFrame);
        }
        linesPerFrame = static_cast<double>(counter.Lines().size()) / kCounted;
    }
    std::unique_ptr<bench::LogSinks> logSinks;
    if (sinks) logSinks = std::make_unique<bench::LogSinks>();
    for (auto _ : state) {
        beforeFrame();
        engine.Frame(kFrame);
    }
    state.counters["lines per frame"] = linesPerFrame;
    state.counters["mesh polygons"] = engine.System<Navigation>().PolygonCount();
}

void Measure(benchmark::State& state, StealthLevel& scene, auto&& beforeFrame) {
    Measure(state, scene.engine, state.range(0) != 0, beforeFrame);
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

struct StealthCrowd : OnFootScene<content::StealthCrowd> {
    explicit StealthCrowd(int count)
        : OnFootScene([count](Engine& e) { return content::BuildStealthCrowd(e, count, count); }) {}

    void Count(benchmark::State& state) const {
        int chasing = 0, caught = 0;
        for (const game::EnemyScript* clown : level.clowns) {
            chasing += clown->currentState == game::EnemyScript::EnemyStates::Chasing;
            caught += clown->PlayerCaptured;
        }
        int running = 0;
        for (const game::EnemeyMovement* ghost : level.ghosts) running += ghost->isrunning;
        state.counters["clowns chasing"] = chasing;
        state.counters["ghosts running"] = running;
        state.counters["caught"] = caught;
        state.counters["objects"] = static_cast<double>(engine.ObjectCount());
    }
};

void BM_StealthCrowdFrameHunted(benchmark::State& state) {
    StealthCrowd scene(static_cast<int>(state.range(0)));
    const Vector3 centre = content::kCrowdCellCentre;
    constexpr double kRadius = content::kCrowdCellRoam, kSpeed = 3;
    double angle = 0;
    Measure(state, scene.engine, false, [&] {
        angle += kSpeed / kRadius * kFrame;
        scene.level.player->SetPosition(centre +
                                        Vector3{static_cast<float>(kRadius * std::cos(angle)), 0,
                                                static_cast<float>(kRadius * std::sin(angle))});
    });
    scene.Count(state);
}
BENCHMARK(BM_StealthCrowdFrameHunted)->ArgName("creatures")->Arg(1)->Arg(2)->Arg(5)->Arg(10);

void BM_StealthCrowdFramePatrolling(benchmark::State& state) {
    StealthCrowd scene(static_cast<int>(state.range(0)));
    scene.level.player->SetPosition({0, 0, -60});
    Measure(state, scene.engine, false, [] {});
    scene.Count(state);
}
BENCHMARK(BM_StealthCrowdFramePatrolling)->ArgName("creatures")->Arg(1)->Arg(2)->Arg(5)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
