#pragma once

#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace content {

// What a level builder hands the gameplay scene: the environment root and the player rig,
// both left inactive (the level controller activates the selected pair). The rig's first
// child carries the view camera.
struct LevelRig {
    engine::Ref<engine::GameObject> Planet;
    engine::Ref<engine::GameObject> Player;
};

}  // namespace content
