// One frame of the heaviest laser level, headless: physics, the game's components, sequences
// and tweens, no renderer. The beam sweeps the bare rim of the planet, so it hits something
// every frame and the level neither ends by its shapes nor runs out of them. range(0) scales
// the level's shapes (1, 2, 5, 10 times as many): a frame should cost no more than in step.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/levels/LaserLevelBuilder.h"
#include "content/test_scenes/StressLayouts.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "state/GameManager.h"
#include "state/Singleton.h"
#include "world/laser/SwitchLasersScript.h"

namespace {

using namespace engine;
using namespace game;
using namespace engine;

constexpr int kHeaviestLevel = content::kHeaviestPlanetLevel;
constexpr double kFrame = 1.0 / 60;

struct LaserLevel {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    GameObject* earth = nullptr;
    float rimRadius = 0;  // pixels from the planet's centre to the bare band round its rim
    Vector2 centre;

    explicit LaserLevel(int factor) {
        Singleton<SoundManager>::ResetForNewRun();
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
        auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager.SelectedMode = 1;
        manager.SelectedLevel = kHeaviestLevel;
        auto& clips = engine.CreateObject("AudioClipsSource").AddComponent<AudioClipsSource>();
        clips.Lazer = AudioClip::Create("Lazer", 22050, 1, std::vector<float>(22050));

        auto& hud = engine.CreateObject("UIManager").AddComponent<UIManager>();
        GameObject& bar = engine.CreateObject("healthBar");
        bar.AddComponent<Image>().SetFillAmount(0);
        hud.healthBar = Ref<GameObject>(bar);
        GameObject& hudRoot = engine.CreateObject("Mode1Hud");
        hudRoot.SetActive(false);

        content::LaserLevelLayout layout = content::StressedLaserLayout(factor);
        content::LevelRig rig = content::BuildLaserLevel(engine, kHeaviestLevel, layout);
        auto& controller = engine.CreateObject("GamePlayHandler").AddComponent<GamePlayHandler>();
        controller.GameModes.resize(2);
        controller.GameModes[0].GameLevel.resize(9);
        LevelSetting& setting = controller.GameModes[0].GameLevel[kHeaviestLevel - 1];
        setting.Time = 1e6f;
        setting.Planet = rig.Planet;
        setting.Player = rig.Player;
        controller.vUi = {Ref<GameObject>(hudRoot), Ref<GameObject>(hudRoot)};
        engine.Frame(kFrame);
        engine.Frame(kFrame);

        earth = rig.Planet->FindChild("Earth");
        Camera& view = *Camera::Main(engine);
        Vector3 c = view.WorldToScreenPoint(earth->Position());
        centre = {c.x, c.y};
        // Past the shapes (which spread 45 degrees from the middle of the face), inside the rim.
        Vector3 rim =
            view.WorldToScreenPoint(earth->Position() + Vector3{layout.PlanetRadius * 0.95f, 0, 0});
        rimRadius = rim.x - c.x;
        input.Feed(InputEvent::PointerDown(PointOnRim(0)));
        engine.Frame(kFrame);
    }

    Vector2 PointOnRim(double angle) const {
        return {centre.x + rimRadius * static_cast<float>(std::cos(angle)),
                centre.y + rimRadius * static_cast<float>(std::sin(angle))};
    }
};

void BM_HeaviestLaserLevelFrameWhileFiring(benchmark::State& state) {
    LaserLevel level(static_cast<int>(state.range(0)));
    double angle = 0;
    for (auto _ : state) {
        angle += 0.05;
        level.input.Feed(InputEvent::PointerMove(level.PointOnRim(angle)));
        level.engine.Frame(kFrame);
    }
    state.counters["shapes left"] = static_cast<double>(level.engine.ActiveWithTag("shape").size());
    SwitchLasersScript* trigger = SwitchLasersScript::Instance.Get();
    state.counters["firing"] = trigger && trigger->status ? 1 : 0;
}
BENCHMARK(BM_HeaviestLaserLevelFrameWhileFiring)->ArgName("x")->Arg(1)->Arg(2)->Arg(5)->Arg(10);

// For scale: the same level with the pointer up, the planet still and the laser off.
void BM_HeaviestLaserLevelFrameIdle(benchmark::State& state) {
    LaserLevel level(static_cast<int>(state.range(0)));
    level.input.Feed(InputEvent::PointerUp(level.PointOnRim(0)));
    for (int i = 0; i < 60; ++i) level.engine.Frame(kFrame);
    for (auto _ : state) level.engine.Frame(kFrame);
}
BENCHMARK(BM_HeaviestLaserLevelFrameIdle)->ArgName("x")->Arg(1)->Arg(2)->Arg(5)->Arg(10);

}  // namespace

BENCHMARK_MAIN();
