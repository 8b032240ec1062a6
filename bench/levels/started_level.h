#pragma once

#include <cstddef>
#include <memory>

#include "audio/SoundManager.h"
#include "content/scenes/Scenes.h"
#include "level/GamePlayHandler.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/ui/ui_event_system.h"
#include "state/Singleton.h"

namespace bench {

// The real gameplay scene as a headless run builds it (all eighteen levels, one of them
// playing), started straight into level `level` of mode `mode`, past the opening eye and the
// objective panel, with a countdown that does not end while it is timed. `prepare` may install
// services before the scene is built.
struct StartedLevel {
    static constexpr double kFrame = 1.0 / 60;
    engine::Engine engine;

    template <class Prepare>
    StartedLevel(int mode, int level, Prepare&& prepare) {
        using namespace engine;
        game::Singleton<game::SoundManager>::ResetForNewRun();
        engine.System<InputSystem>();
        engine.System<UIEventSystem>();
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
        prepare(engine);
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(content::kGamePlayScene);
        auto* controller = engine.FindComponent<game::GamePlayHandler>();
        controller->GameModes[static_cast<size_t>(mode - 1)]
            .GameLevel[static_cast<size_t>(level - 1)]
            .Time = 1e6f;
        GameObject* eye = engine.Find("HUD/EyeOpener", true);
        for (int frame = 0; eye && eye->ActiveSelf() && frame < 12 * 60; ++frame)
            engine.Frame(kFrame);
        engine.Find("HUD")->SendMessage("ObjectPannelOKBtnClick");
        for (int frame = 0; frame < 60; ++frame) engine.Frame(kFrame);
    }
    StartedLevel(int mode, int level) : StartedLevel(mode, level, [](engine::Engine&) {}) {}
};

}  // namespace bench
