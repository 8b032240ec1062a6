#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "content/art/GeneratedSprites.h"
#include "content/foot/FootLevels.h"
#include "content/scenes/GeneratedClips.h"
#include "content/test_scenes/StealthTestLevel.h"
#include "levels/started_level.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "state/Singleton.h"
#include "world/rocket/RocketLauncher.h"

namespace bench {

// The levels as the render benches play them at 1280x720: the laser sweeps the planet (beam,
// sparks, scorch marks), the rocket launcher fires whenever it can (rockets, trails,
// explosions), and the on-foot room is seen from its player. On foot the player stands in
// front of the house or in the hunt's yard, out of the creatures' reach and the cameras' views,
// so the level stays in play (the sweep is a look there). Each calls `time(engine, frame)`
// once, where `frame()` runs one engine frame of play.
inline constexpr double kPlayedFrame = 1.0 / 60;
inline const engine::Vector3 kOutOfReach{0.85f, 0.02f, 6.5f};

inline void WithSprites(engine::Engine& engine) {
    engine::Screen::Of(engine).SetSize(1280, 720);
    engine.SetService<engine::SpriteSource>(std::make_unique<content::GeneratedSprites>());
}

inline void KeepOutOfReach(engine::Engine& engine, int mode, int level) {
    if (!content::PlayedOnFoot(level)) return;
    std::string player = "Mode" + std::to_string(mode) + "Level" + std::to_string(level) + "Player";
    if (engine::GameObject* rig = engine.Find(player)) rig->SetPosition(kOutOfReach);
}

// -1 when the level was lost, 1 won, 0 still in play: a level timed past its end shows its panel.
inline double Outcome(engine::Engine& engine) {
    engine::GameObject* failed = engine.Find("LevelFailedPannel", true);
    engine::GameObject* complete = engine.Find("LevelCompletePannel", true);
    return failed && failed->ActiveSelf() ? -1 : complete && complete->ActiveSelf() ? 1 : 0;
}

// `inPlay` false leaves an on-foot player where the level puts it, in the ghost's way.
template <class Time>
void PlayLaserLevel(int level, Time&& time, bool inPlay = true) {
    using namespace engine;
    StartedLevel started(1, level, WithSprites);
    if (inPlay) KeepOutOfReach(started.engine, 1, level);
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
    KeepOutOfReach(started.engine, 2, level);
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
