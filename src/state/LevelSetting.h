#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/handle.h"

namespace game {

// The designer's configuration of one level; never changed at run time.
struct LevelSetting {
    float Time = 60;  // start value of the countdown, whole seconds
    engine::Ref<engine::GameObject>
        Planet;  // the environment root; its position is the start position
    engine::Ref<engine::GameObject>
        Player;                 // the player rig; its first child carries the view camera
    int32_t EnemiesToKill = 0;  // mode 2: targets to shoot down
    int32_t Rockets = 0;        // a designer value; nothing reads it
};

// The levels of one mode, indexed by level number minus one.
struct Modes {
    std::vector<LevelSetting> GameLevel;
};

}  // namespace game
