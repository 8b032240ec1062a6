/*
 * Builds a one-level scene and steps it in fixed frames for tests of level components. The
 * constructor creates the manager, HUD and controller and fills in their references, but runs no
 * frame. Tests add a countdown or other components next, because the first frame starts the level,
 * and then advance with `Run` or `RunUntil`. The time-up event is recorded in two fields that
 * tests can read at any point.
 */
#pragma once

#include <functional>
#include <string>

#include "audio/SoundManager.h"
#include "level/GamePlayHandler.h"
#include "level/TimerScript.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/ui/text.h"
#include "state/GameManager.h"
#include "state/Singleton.h"

namespace level_test {

using namespace engine;
using namespace game;

// 1/64 s: exact in binary, so game time adds up without drift.
inline constexpr double kFrame = 1.0 / 64;

// The smallest gameplay scene: a game manager with the selection, the HUD with both outcome
// panels, a level controller with the selected level's rig and environment and a HUD root.
struct LevelScene {
    // Must stay the first member: the input reference below is initialised from it, and the raw
    // pointers refer to objects it owns.
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    GameManager* manager = nullptr;
    UIManager* hud = nullptr;
    GamePlayHandler* controller = nullptr;
    GameObject* hudRoot = nullptr;
    int timesUp = 0;
    // Holds the game time of the latest time-up event; -1 means that none has fired.
    double timeUpAt = -1;

    // `level` is one-based and must lie between 1 and 9, because it indexes the nine level slots
    // below without a check.
    explicit LevelScene(int level = 1, float levelTime = 60) {
        // This singleton is reached through a static call and not through the engine above, so it
        // is reset before the new scene gets its components.
        Singleton<SoundManager>::ResetForNewRun();
        manager = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager->SelectedMode = 1;
        manager->SelectedLevel = level;

        GameObject& ui = engine.CreateObject("UIManager");
        hud = &ui.AddComponent<UIManager>();
        hud->LevelCompletePannel = Ref<GameObject>(Panel("LevelCompletePannel"));
        hud->LevelFailedPannel = Ref<GameObject>(Panel("LevelFailedPannel"));
        // The listener captures `this`, so the scene must stay at the address where it was built.
        hud->OnTimesUp.AddListener([this] {
            ++timesUp;
            timeUpAt = engine.GetClock().GameTime();
        });

        hudRoot = &engine.CreateObject("Mode1Hud");
        hudRoot->SetActive(false);
        GameObject& planet = engine.CreateObject("Mode1Level" + std::to_string(level) + "Planet");
        GameObject& player = engine.CreateObject("Mode1Level" + std::to_string(level) + "Player");
        planet.SetActive(false);
        player.SetActive(false);
        controller = &engine.CreateObject("GamePlayHandler").AddComponent<GamePlayHandler>();
        controller->GameModes.resize(2);
        // Only the selected slot is filled in below; for level 2 that is index 1. The other slots
        // and the whole second mode keep their defaults.
        controller->GameModes[0].GameLevel.resize(9);
        LevelSetting& setting = controller->GameModes[0].GameLevel[level - 1];
        setting.Time = levelTime;
        setting.Planet = Ref<GameObject>(planet);
        setting.Player = Ref<GameObject>(player);
        controller->vUi = {Ref<GameObject>(hudRoot), Ref<GameObject>(hudRoot)};
    }

    // The countdown object the level start activates, outside the HUD root or under it.
    TimerScript& AddCountdown(bool underHudRoot = false) {
        GameObject& object = engine.CreateObject("TimeHandler", underHudRoot ? hudRoot : nullptr);
        object.SetActive(false);
        TimerScript& timer = object.AddComponent<TimerScript>();
        Text& display = engine.CreateObject("TimeText", &object).AddComponent<Text>();
        // A placeholder that shows whether the countdown has written its text yet.
        display.text = "--:--";
        timer.text = Ref<Text>(display);
        controller->TimeHandler = Ref<GameObject>(object);
        return timer;
    }

    GameObject* Panel(const std::string& name) {
        GameObject& root = engine.CreateObject(name);
        engine.CreateObject(name + "Body", &root);
        root.SetActive(false);
        return &root;
    }

    double Now() const { return engine.GetClock().GameTime(); }
    double RealNow() const { return engine.GetClock().RealTime(); }
    void SetScale(float scale) { engine.GetClock().SetScale(scale); }

    // Rounds to the nearest whole frame: 2.9 s is 185.6 frames, so 186 run and 2.90625 s pass.
    // Less than half a frame runs nothing.
    void Run(double seconds) {
        for (int frames = static_cast<int>(seconds / kFrame + 0.5); frames > 0; --frames)
            engine.Frame(kFrame);
    }
    // Steps frames until `done` holds (true) or `maxSeconds` of real time pass (false).
    bool RunUntil(const std::function<bool()>& done, double maxSeconds) {
        // The limit uses real time, so the loop also ends when the scale is zero. `done` is asked
        // only after a frame, so one frame runs even if it already holds, and a limit of zero
        // returns false at once.
        for (double end = RealNow() + maxSeconds; RealNow() < end;) {
            engine.Frame(kFrame);
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace level_test
