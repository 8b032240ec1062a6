#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "ads/MonetizationManager.h"
#include "audio/SoundManager.h"
#include "frontend/MainMenuHandler.h"
#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "online/PlayFabManager.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/ui/image.h"
#include "state/GameManager.h"
#include "state/Singleton.h"

namespace game::testing {

// Frames of 1/64 s: every duration here is a whole number of frames or just under one more,
// and sums of such frames stay exact.
inline constexpr double kFrame = 1.0 / 64;

// The smallest scene a panel needs: an engine with sound services, objects made by name, and
// frames stepped by hand. The level HUD and controller are placed on an inactive object with
// their fields set by the test, so that none of their own behaviour runs.
class PanelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Singleton<SoundManager>::ResetForNewRun();
        UIManager::Instance.Reset();
        GamePlayHandler::SharedInstance.Reset();
        GameManager::Instance.Reset();
        MainMenuHandler::Instance.Reset();
        MonetizationManager::instance.Reset();
        PlayFabManager::Instance.Reset();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        engine.SetService<engine::Mixer>(std::make_unique<engine::NullMixer>(engine));
    }

    // An object under `parent` at uniform `scale`, with an image at `fill` when one is given.
    engine::GameObject& Item(const std::string& name, engine::GameObject* parent, float scale = 0,
                             std::optional<float> fill = {}) {
        engine::GameObject& object = engine.CreateObject(name, parent);
        object.SetLocalScale({scale, scale, scale});
        if (fill) object.AddComponent<engine::Image>().SetFillAmount(*fill);
        return object;
    }
    engine::GameObject& Named(const std::string& name) {
        engine::GameObject* object = engine.Find(name, true);
        EXPECT_NE(object, nullptr) << name;
        return *object;
    }
    float ScaleOf(const std::string& name) { return Named(name).LocalScale().x; }
    float FillOf(const std::string& name) {
        return Named(name).GetComponent<engine::Image>()->FillAmount();
    }
    bool Active(const std::string& name) { return Named(name).ActiveSelf(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }
    void RunFor(double seconds) { Frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-9))); }

    // The gameplay scene's HUD and controller with the given HUD roots (one per mode, inactive:
    // a panel is open) and the selected mode; returns the HUD for its panel fields.
    UIManager& PlaceHud(int selectedMode) {
        GameManager& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager.SelectedMode = selectedMode;
        engine::GameObject& holder = engine.CreateObject("HudHolder");
        holder.SetActive(false);
        GamePlayHandler& level = holder.AddComponent<GamePlayHandler>();
        for (int mode = 1; mode <= 2; ++mode) {
            engine::GameObject& root = engine.CreateObject("HudRoot" + std::to_string(mode));
            root.SetActive(false);
            level.vUi.push_back(engine::Ref<engine::GameObject>(root));
        }
        GamePlayHandler::SharedInstance = engine::Ref<GamePlayHandler>(level);
        UIManager& hud = holder.AddComponent<UIManager>();
        UIManager::Instance = engine::Ref<UIManager>(hud);
        return hud;
    }

    engine::LogCapture log;
    engine::Engine engine;
};

}  // namespace game::testing
