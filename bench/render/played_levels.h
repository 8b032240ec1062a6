#pragma once

#include <cmath>
#include <memory>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/GeneratedClips.h"
#include "content/StealthTestLevel.h"
#include "content/art/GeneratedSprites.h"
#include "levels/started_level.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "state/Singleton.h"
#include "world/RocketLauncher.h"

namespace bench {

// The levels as the render benches play them at 1280x720: the laser sweeps the planet (beam,
// sparks, scorch marks), the rocket launcher fires whenever it can (rockets, trails,
// explosions), and the on-foot room is seen from its player. Each calls `time(engine, frame)`
// once, where `frame()` runs one engine frame of play.
inline constexpr double kPlayedFrame = 1.0 / 60;

inline void WithSprites(engine::Engine& engine) {
    engine::Screen::Of(engine).SetSize(1280, 720);
    engine.SetService<engine::SpriteSource>(std::make_unique<content::GeneratedSprites>());
}

template <class Time>
void PlayLaserLevel(int level, Time&& time) {
    using namespace engine;
    StartedLevel started(1, level, WithSprites);
    InputSystem& input = started.engine.System<InputSystem>();
    const Vector2 centre{640, 360};
    auto at = [&](double angle) {
        return centre + Vector2{static_cast<float>(150 * std::cos(angle)),
                                static_cast<float>(150 * std::sin(angle))};
    };
    double angle = 0;
    input.Feed(InputEvent::PointerDown(at(angle)));
    time(started.engine, [&] {
        angle += 0.03;
        input.Feed(InputEvent::PointerMove(at(angle)));
        started.engine.Frame(kPlayedFrame);
    });
}

template <class Time>
void PlayRocketLevel(int level, Time&& time) {
    using namespace engine;
    StartedLevel started(2, level, WithSprites);
    Engine& engine = started.engine;
    engine.System<InputSystem>().SetAxis("Mouse X", 0.4f);
    time(engine, [&] {
        if (auto* launcher = engine.FindComponent<game::RocketLauncher>()) launcher->Attack();
        engine.Frame(kPlayedFrame);
    });
}

// The walled test room with every stealth piece, seen past the inner wall towards the clown.
template <class Time>
void PlayOnFootRoom(Time&& time) {
    using namespace engine;
    game::Singleton<game::SoundManager>::ResetForNewRun();
    Engine engine;
    WithSprites(engine);
    engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
    engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));
    content::FillClipCatalogue(
        engine.CreateObject("AudioClipsSource").AddComponent<game::AudioClipsSource>());
    content::StealthTestLevel room = content::BuildStealthTestLevel(engine, {-12, 0, -2});
    room.player->SetEulerAngles({0, 20, 0});
    time(engine, [&] { engine.Frame(kPlayedFrame); });
}

}  // namespace bench
