#pragma once

#include <string>
#include <vector>

#include "content/foot/HouseParts.h"
#include "content/levels/LevelRig.h"
#include "platform/core/engine.h"
#include "platform/math/vector.h"

namespace content {

// Levels 4 and 8 of both modes are played on foot; the others on a planet.
bool PlayedOnFoot(int level);

// What an on-foot level's ground offers its mode's goal: where shapes stand (mode 1), the sky
// the planes loop in (mode 2), and the house pieces the player's crosshair and hands act on.
struct FootGround {
    // The planes' loops: flat circles round a point over the ground.
    struct Sky {
        engine::Vector3 centre;                // the middle of the loops, on the ground
        float minLoop = 8, maxLoop = 14;       // the loops' radii
        float minHeight = 10, maxHeight = 15;  // above the ground
        int planes = 6;
    };

    std::vector<engine::Vector3> shapeSpots;  // in the environment's space
    Sky sky;
    engine::Ref<engine::GameObject> coffageLight;
    engine::Ref<engine::GameObject> lightBulb;
    int itemsToGrab = 0;              // carryable items the player can walk up to
    bool inventory = false;           // the level shows the inventory panel
    std::vector<std::string> toFind;  // its slots shown dimmed from the start
};

// "The house" (level 4): a cottage in a fenced yard, the player in the yard facing its front
// door; doors, the lever and its lamp, collectables, carryable items, the baby, and the
// marked places of two sweeping cameras, the patrolling creature and the direction marker.
FootGround BuildHouseGround(engine::GameObject& root, const house::Style& style);
// "The hunt" (level 8): an open yard round a shed, with the marked places of the chasing
// creature, its "Way" points and end camera, two cameras and the trap.
FootGround BuildHuntGround(engine::GameObject& root, const house::Style& style);

// Mode `mode`'s on-foot level `level`: the environment "Mode<m>Level<l>Planet" (its ground,
// the shapes "Shape<n>" tagged "shape" with the shape goal in mode 1, the planes "Plane<n>"
// on their loops in mode 2) and the player "Mode<m>Level<l>Player" from the first-person
// template, armed with the laser (mode 1) or the launcher "RocketLauncher" before its view
// (mode 2). Both are left inactive.
LevelRig BuildFootLevel(engine::Engine& engine, int mode, int level);

}  // namespace content
