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
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "state/GameManager.h"
#include "state/Singleton.h"

namespace world_test {

// What the world's pieces reach around them in a level: the game manager with the selection,
// the HUD, an empty clip catalogue, a silent mixer, the input and a preference store.
struct WorldServices {
    engine::LogCapture log;
    engine::Engine engine;
    engine::InputSystem& input = engine.System<engine::InputSystem>();
    engine::NullMixer* mixer = nullptr;
    game::GameManager* manager = nullptr;
    game::AudioClipsSource* clips = nullptr;
    game::UIManager* hud = nullptr;

    WorldServices(int mode, int level) {
        game::Singleton<game::SoundManager>::ResetForNewRun();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        auto ownedMixer = std::make_unique<engine::NullMixer>(engine);
        mixer = ownedMixer.get();
        engine.SetService<engine::Mixer>(std::move(ownedMixer));

        manager = &engine.CreateObject("GameManager").AddComponent<game::GameManager>();
        manager->SelectedMode = mode;
        manager->SelectedLevel = level;
        clips = &engine.CreateObject("AudioClipsSource").AddComponent<game::AudioClipsSource>();
        hud = &engine.CreateObject("UIManager").AddComponent<game::UIManager>();
    }

    // A short silent clip for the catalogue.
    static engine::AudioClipPtr Clip(const std::string& name) {
        return engine::AudioClip::Create(name, 100, 1, std::vector<float>(100));
    }
};

}  // namespace world_test
