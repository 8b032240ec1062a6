#pragma once

#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "level/UIManager.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "state/GameManager.h"
#include "state/Singleton.h"
#include "world_services.h"

namespace laser_test {

using namespace engine;
using namespace game;

// 1/64 s: exact in binary, so game time adds up without drift.
inline constexpr double kFrame = 1.0 / 64;

// What the laser reaches around it in a level: the game manager (mode 1, vibration on), the
// HUD with its empty damage bar and both outcome panels, the clip catalogue with "Lazer", a
// silent mixer and the input.
struct LaserServices : world_test::WorldServices {
    Image* bar = nullptr;

    explicit LaserServices(int level = 1) : WorldServices(1, level) {
        clips->Lazer = Clip("Lazer");
        hud->LevelCompletePannel = Ref<GameObject>(Panel("LevelCompletePannel"));
        hud->LevelFailedPannel = Ref<GameObject>(Panel("LevelFailedPannel"));
        GameObject& health = engine.CreateObject("healthBar");
        bar = &health.AddComponent<Image>();
        bar->type = ImageType::Filled;
        bar->SetFillAmount(0);
        hud->healthBar = Ref<GameObject>(health);
    }

    GameObject* Panel(const std::string& name) {
        GameObject& root = engine.CreateObject(name);
        engine.CreateObject(name + "Body", &root);
        root.SetActive(false);
        return &root;
    }

    bool FailurePanelOpen() const { return hud->LevelFailedPannel->ActiveSelf(); }
    bool LaserSounds() const { return mixer->IsClipPlaying("Lazer"); }
    int Vibrations() { return Device::Get().VibrationCount(); }
    double Now() const { return engine.GetClock().GameTime(); }

    // Where the main camera sees a world point.
    Vector2 ScreenPoint(Vector3 world) const {
        Vector3 p = Camera::Main(engine)->WorldToScreenPoint(world);
        return {p.x, p.y};
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }
    void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }

    // Pointer presses as the player makes them; each takes effect in the next frame.
    void Down(Vector2 at) { input.Feed(InputEvent::PointerDown(at)); }
    void Move(Vector2 to) { input.Feed(InputEvent::PointerMove(to)); }
    void Up(Vector2 at) { input.Feed(InputEvent::PointerUp(at)); }
    // Down in one frame, up in the next.
    void Tap(Vector2 at) {
        Down(at);
        Up(at);
        Frames(2);
    }
};

}  // namespace laser_test
