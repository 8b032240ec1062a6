#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ads/full_screen_show.h"
#include "platform/ads/simulated_placement_network.h"
#include "platform/ads/simulated_unit_network.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/keyboard_shortcut.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"

// Somebody in the scene the ads report to.
class AdOwner : public engine::Component {};

// A headless 1280x720 engine stepped at 1/60 s with the input and UI systems and both
// simulated networks. Its scenes "First" and "Second" each hold a game canvas covered by a
// button "GameButton" that Escape presses too, as a game's back button.
struct AdScene {
    static constexpr double kDt = 1.0 / 60;

    engine::LogCapture log;
    engine::Engine engine;
    engine::InputSystem& input = engine.System<engine::InputSystem>();
    engine::UIEventSystem& ui = engine.System<engine::UIEventSystem>();
    engine::UnitAdNetwork& units;
    engine::PlacementAdNetwork& placements;
    int gameClicks = 0;

    explicit AdScene(const engine::AdTestConfig& config = {})
        : units(engine.SetService<engine::UnitAdNetwork>(
              std::make_unique<engine::SimulatedUnitNetwork>(engine, config))),
          placements(engine.SetService<engine::PlacementAdNetwork>(
              std::make_unique<engine::SimulatedPlacementNetwork>(engine, config))) {
        engine::Screen::Of(engine).SetSize(1280, 720);
        for (const char* name : {"First", "Second"})
            engine.GetScenes().Add(name, [this](engine::Engine&) { BuildGameCanvas(); });
        engine.GetScenes().LoadNow("First");
    }

    void BuildGameCanvas() {
        engine::GameObject& root = engine.CreateObject("GameCanvas");
        root.AddComponent<engine::Canvas>();
        engine::GameObject& button = engine.CreateObject("GameButton", &root);
        button.AddComponent<engine::UIRect>().FillParent();
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>().onClick.AddListener([this] { ++gameClicks; });
        button.AddComponent<engine::KeyboardShortcut>();
    }

    AdOwner& Owner(const std::string& name = "Owner") {
        return engine.CreateObject(name).AddComponent<AdOwner>();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Frame(kDt);
    }
    // Whole frames covering the real seconds.
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds / kDt + 0.999)); }
    // Until the buttons of a full-screen ad that has just come up take presses.
    void WaitForAdButtons() { StepSeconds(engine::FullScreenShow::kButtonWakeUp); }

    engine::GameObject* Find(const std::string& path) { return engine.Find(path); }
    bool Shown(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        return object && object->ActiveInHierarchy();
    }

    // A press and release at the screen point, a frame each.
    void ClickAt(engine::Vector2 at) {
        input.Feed(engine::InputEvent::PointerDown(at));
        input.Feed(engine::InputEvent::PointerUp(at));
        Step(2);
    }
    // Clicks the centre of the object's rectangle; false when it is not on screen.
    bool Click(const std::string& path) {
        engine::GameObject* object = engine.Find(path);
        if (!object || !object->ActiveInHierarchy()) return false;
        ClickAt(engine::ScreenCenterOf(*object).value());
        return true;
    }
    void PressKey(const std::string& key) {
        input.Feed(engine::InputEvent::KeyDown(key));
        input.Feed(engine::InputEvent::KeyUp(key));
        Step(2);
    }
};
