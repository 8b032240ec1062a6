#pragma once

#include <string>

#include "content/foot/StealthPieces.h"
#include "platform/core/engine.h"
#include "platform/math/vector.h"

namespace content {

// A walled 40 x 40 room with every stealth piece in it, for tests, screenshots and the bench:
// the floor as the navigation mesh's source, an inner wall, a stand-in for the first-person
// player, the clown with its loop of "Way" points and the trap on it, the ghost with its
// patrol, two surveillance cameras (one over the clown's loop) and a marker over the clown. No HUD:
// outcomes go to whichever one the caller registers.
struct StealthTestLevel {
    engine::GameObject* room = nullptr;
    engine::GameObject* player = nullptr;
    game::EnemyScript* clown = nullptr;
    game::EnemeyMovement* ghost = nullptr;
    game::CCTVCameraHandling* camera = nullptr;  // sweeps from looking along -X
    engine::Vector3 cameraFloorSpot;             // where its view meets the floor at start
    game::CCTVCameraHandling* otherCamera = nullptr;
    game::StealthTrap* trap = nullptr;
    game::EnemyDirection* marker = nullptr;
};

// The clown patrols between z = 8 and z = 14 behind the wall (z = 3); `playerAt` within 20
// units of its loop is hunted at once.
StealthTestLevel BuildStealthTestLevel(engine::Engine& engine, engine::Vector3 playerAt);

// A square room `size` across under moonlight, walled `wallHeight` high: its floor is the
// navigation mesh's source.
engine::GameObject& BuildWalledRoom(engine::Engine& engine, const std::string& name, float size,
                                    float wallHeight);

// A block under `room` that the navigation mesh walks around and the player bumps into.
void PlaceWall(engine::GameObject& room, const std::string& name, engine::Vector3 centre,
               engine::Vector3 size);

// The first-person player's shape: tagged "Player", a capsule body standing on its origin
// (no gravity: the real one's controller holds it up), a trigger volume, the view camera
// (tagged "MainCamera") as its first child and an inactive second child.
engine::GameObject& PlaceStandInPlayer(engine::Engine& engine, engine::GameObject* parent,
                                       engine::Vector3 position);

}  // namespace content
