#pragma once

#include <memory>

#include "content/scenes/Scenes.h"
#include "platform/core/engine.h"
#include "state/GameData.h"

namespace content {

// The run's one progress record, shared by every component that needs it.
std::shared_ptr<game::GameData> TheGameData();

// Whether a scene's backend manager logs in when it starts, or only loads the saved record.
enum class SceneLogin { LoadOnly, LogIn };

// What every scene carries so that it works as the first scene of a run too: the game
// manager and the ad manager (a later copy of either destroys itself), the backend manager
// with the progress record and the account settings, and a clip catalogue with the clips.
void PlaceSceneEssentials(engine::Engine& engine, const StartSelection& start,
                          SceneLogin login = SceneLogin::LoadOnly);

// A full-screen backdrop camera for the screens without a world of their own.
void PlaceScreenCamera(engine::Engine& engine);

}  // namespace content
