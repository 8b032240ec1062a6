// One frame of an on-foot level in the real gameplay scene, headless: the player walking in a
// circle through the yard (its body against the ground, its crosshair's ray every frame), and
// in the rocket mode the planes flying their loops overhead.

#include <benchmark/benchmark.h>

#include <memory>

#include "content/Scenes.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"

namespace {

constexpr double kFrame = 1.0 / 60;

void OnFootFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    const int level = static_cast<int>(state.range(1));
    engine::Engine engine;
    engine::Screen::Of(engine).SetSize(1280, 720);
    engine::InputSystem& input = engine.System<engine::InputSystem>();
    engine.System<engine::UIEventSystem>();
    engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
    content::RegisterScenes(engine.GetScenes(), {mode, level});
    engine.GetScenes().LoadNow(content::kGamePlayScene);
    engine.Frame(kFrame);
    engine.Find("ObjectivePannel")->SetActive(false);
    input.Feed(engine::InputEvent::KeyDown("w"));
    input.Feed(engine::InputEvent::Axis("Mouse X", 0.4f));
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    for (auto _ : state) engine.Frame(kFrame);
}

}  // namespace

BENCHMARK(OnFootFrame)->ArgNames({"mode", "level"})->Args({1, 4})->Args({2, 4})->Args({2, 8});

BENCHMARK_MAIN();
