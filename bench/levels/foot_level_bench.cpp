// One headless frame of the real gameplay scene in an on-foot level, beside the heaviest planet
// levels in the same harness. On foot: the player walking a circle through the yard (its body
// against the ground, its crosshair's ray every frame), the cameras sweeping, the creature on
// the navigation mesh, and the mode's weapon in use: the laser held on, or a rocket from the
// FIRE button every half second at the planes. Hunted: the player is kept 6 m from the
// creature, swinging round it, so the clown chases (re-planning every second) or the ghost runs
// at the player (re-planning every frame), never near enough to catch. The counters say whether
// the creature hunted at the end and how the level stood (0: still in play).
//
// Run: build/normal/bench/levels/bench_foot_level (--benchmark_filter=Hunted for the hunts).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/foot/FootLevels.h"
#include "content/scenes/Scenes.h"
#include "level/GamePlayHandler.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "world/stealth/EnemeyMovement.h"
#include "world/stealth/EnemyScript.h"

namespace {

using engine::GameObject;
using engine::InputEvent;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60;
constexpr int kFireEvery = 30;     // frames between two rockets
constexpr float kHuntedAt = 6;     // metres from the creature: hunted, never caught
constexpr float kSwinging = 0.8f;  // the swing's pace: radians a second of its phase
const Vector3 kWalkedRound{0.85f, 0.02f, 6.5f};

struct LevelFrame {
    engine::Engine engine;
    engine::InputSystem& input = engine.System<engine::InputSystem>();
    int mode, level;
    GameObject* player = nullptr;
    GameObject* creature = nullptr;
    engine::Vector2 fire;
    Vector3 building;  // the middle of the house or of the shed
    long frames = 0;

    LevelFrame(int m, int l) : mode(m), level(l) {
        engine::Screen::Of(engine).SetSize(1280, 720);
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(content::kGamePlayScene);
        // A countdown that outlasts every run of the benchmark.
        game::GamePlayHandler::SharedInstance->GameModes[static_cast<size_t>(mode - 1)]
            .GameLevel[static_cast<size_t>(level - 1)]
            .Time = 1e7f;
        engine.Frame(kFrame);
        engine.Find("ObjectivePannel")->SetActive(false);
        std::string name = "Mode" + std::to_string(mode) + "Level" + std::to_string(level);
        player = engine.Find(name + "Player");
        building = level == 4 ? Vector3{0, 0, 14} : Vector3{0, 0, 20};
        if (GameObject* ground = engine.Find(name + "Planet")) {
            creature = ground->FindChild("Clown");
            if (!creature) creature = ground->FindChild("Ghost");
        }
        if (GameObject* button = engine.Find("FireButton")) {
            if (auto rect = engine::ScreenRectOf(*button)) fire = rect->Center();
        }
        if (content::PlayedOnFoot(level)) {
            // A small circle in front of the house, or the hunt's yard, out of the creatures'
            // reach and the cameras' views.
            player->SetPosition(kWalkedRound);
            input.Feed(InputEvent::KeyDown("w"));
            input.Feed(InputEvent::Axis("Mouse X", -2));
            // Looking up, so that the laser held on the middle of the view burns the sky, not
            // the walls: the level is not lost to the damage bar meanwhile.
            input.Feed(InputEvent::Axis("Mouse Y", 22.5f));
            engine.Frame(kFrame);
            input.Feed(InputEvent::Axis("Mouse Y", 0));
        }
        // The laser held on: in the middle of the view on foot, beside the planet elsewhere.
        if (mode == 1)
            input.Feed(InputEvent::PointerDown(content::PlayedOnFoot(level)
                                                   ? engine::Vector2{640, 360}
                                                   : engine::Vector2{120, 360}));
        for (int i = 0; i < 60; ++i) Frame(false);
    }

    void Frame(bool hunted) {
        ++frames;
        if (mode == 2 && frames % kFireEvery == 0) input.Feed(InputEvent::PointerDown(fire));
        if (mode == 2 && frames % kFireEvery == 1) input.Feed(InputEvent::PointerUp(fire));
        if (hunted && creature) {
            // Swinging to and fro on the creature's side away from the building, whose
            // cameras would otherwise end the level.
            Vector3 at = creature->Position();
            Vector3 away = Vector3{at.x - building.x, 0, at.z - building.z}.Normalized();
            double swing = std::sin(kSwinging * kFrame * static_cast<double>(frames));
            float c = static_cast<float>(std::cos(swing)), s = static_cast<float>(std::sin(swing));
            Vector3 side{away.x * c - away.z * s, 0, away.x * s + away.z * c};
            player->SetPosition(at + side * kHuntedAt);
        }
        engine.Frame(kFrame);
    }

    bool Hunting() const {
        if (!creature) return false;
        if (auto* clown = creature->GetComponent<game::EnemyScript>())
            return clown->currentState == game::EnemyScript::EnemyStates::Chasing;
        auto* ghost = creature->GetComponent<game::EnemeyMovement>();
        return ghost && ghost->isrunning;
    }
};

void Measure(benchmark::State& state, bool hunted) {
    LevelFrame scene(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) scene.Frame(hunted);
    state.counters["hunting"] = scene.Hunting() ? 1 : 0;
    state.counters["outcome"] = scene.engine.Find("LevelFailedPannel", true)->ActiveSelf()     ? -1
                                : scene.engine.Find("LevelCompletePannel", true)->ActiveSelf() ? 1
                                                                                               : 0;
}

void OnFootFrame(benchmark::State& state) {
    Measure(state, false);
}

void OnFootFrameHunted(benchmark::State& state) {
    Measure(state, true);
}

// The heaviest planet levels, in the same scene and harness, for comparison.
void PlanetFrame(benchmark::State& state) {
    Measure(state, false);
}

}  // namespace

BENCHMARK(OnFootFrame)
    ->ArgNames({"mode", "level"})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Args({1, 8})
    ->Args({2, 8});
BENCHMARK(OnFootFrameHunted)
    ->ArgNames({"mode", "level"})
    ->Args({1, 4})
    ->Args({2, 4})
    ->Args({1, 8})
    ->Args({2, 8});
BENCHMARK(PlanetFrame)->ArgNames({"mode", "level"})->Args({1, 9})->Args({2, 9});

BENCHMARK_MAIN();
