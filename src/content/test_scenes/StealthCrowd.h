#pragma once

#include <vector>

#include "content/foot/StealthPieces.h"
#include "platform/core/engine.h"
#include "platform/math/vector.h"

namespace content {

// An on-foot stress scene: a walled 40 x 40 room with `creatures` creatures (clowns and ghosts
// in turn) on a ring round a locked cell in the middle, `cameras` surveillance cameras spread
// along the walls, and a stand-in player in the cell. The clowns walk one shared loop of "Way"
// points, each ghost its own patrol. From the cell the player is hunted by every creature in
// reach, which plans its way to him and never gets there; outside the room nobody hunts him.
// No HUD: outcomes go to whichever one the caller registers.
struct StealthCrowd {
    engine::GameObject* room = nullptr;
    engine::GameObject* player = nullptr;
    std::vector<game::EnemyScript*> clowns;
    std::vector<game::EnemeyMovement*> ghosts;
    std::vector<game::CCTVCameraHandling*> cameras;
};

// Where the cell's middle is, and how far from it the player may walk with every creature
// kept out of catching reach.
inline constexpr engine::Vector3 kCrowdCellCentre{0, 0, 0};
inline constexpr float kCrowdCellRoam = 1.5f;

StealthCrowd BuildStealthCrowd(engine::Engine& engine, int creatures, int cameras);

}  // namespace content
