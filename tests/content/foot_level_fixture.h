#pragma once

#include <memory>
#include <string>

#include "content/scenes/Scenes.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"

namespace foot_level_test {

using engine::GameObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60;

// The real gameplay scene started in an on-foot level, its objective panel put away.
struct FootLevel {
    engine::Engine engine;
    engine::InputSystem& input = engine.System<engine::InputSystem>();
    int mode, level;
    GameObject* player = nullptr;
    GameObject* ground = nullptr;

    FootLevel(int m, int l) : mode(m), level(l) {
        engine::Screen::Of(engine).SetSize(1280, 720);
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(content::kGamePlayScene);
        Frames(2);
        engine.Find("ObjectivePannel")->SetActive(false);
        std::string name = "Mode" + std::to_string(mode) + "Level" + std::to_string(level);
        player = engine.Find(name + "Player");
        ground = engine.Find(name + "Planet");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }

    // Stands the player at `at` (on the ground), turned `yaw` degrees, looking `pitch` down.
    void Stand(Vector3 at, float yaw, float pitch) {
        player->SetPosition(at);
        player->SetEulerAngles({0, yaw, 0});
        player->Child(0)->SetLocalEulerAngles({pitch, 0, 0});
        Frames(6);
    }

    // A click as a player makes it: down in one frame, up in the next, on the button's middle.
    void Click(const std::string& path) {
        GameObject* button = player->FindChild(path);
        ASSERT_TRUE(button && button->ActiveInHierarchy()) << path << " is not shown";
        engine::Vector2 at = engine::ScreenRectOf(*button)->Center();
        input.Feed(engine::InputEvent::PointerDown(at));
        Frames(1);
        input.Feed(engine::InputEvent::PointerUp(at));
        Frames(1);
    }

    bool Shown(const std::string& path) const {
        GameObject* object = player->FindChild(path);
        return object && object->ActiveInHierarchy();
    }
};

}  // namespace foot_level_test
