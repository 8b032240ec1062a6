#pragma once

#include <string>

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

namespace content::kit {

// "Mode<m>Level<l><part>": the names of the levels' roots.
inline std::string LevelName(int mode, int level, const char* part) {
    return "Mode" + std::to_string(mode) + "Level" + std::to_string(level) + part;
}

}  // namespace content::kit
