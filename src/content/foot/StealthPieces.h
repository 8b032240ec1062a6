#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"
#include "world/stealth/CCTVCameraHandling.h"
#include "world/stealth/EnemeyMovement.h"
#include "world/stealth/EnemyDirection.h"
#include "world/stealth/EnemyScript.h"
#include "world/stealth/StealthTrap.h"

// The stealth pieces that a level designer places in an on-foot level. Positions and angles
// are local to the given parent (a level's environment root, say); the parent may be inactive
// while it is built. The creatures walk the navigation mesh of the level's floor, which the
// level provides (a NavMeshSource on the floor). `player` is the first-person player: tagged
// "Player", its first child the view camera, its second the view switched on at a contact.
namespace content {

// The chasing creature (the clown): a figure of coloured primitives named "Clown", with its
// navigation agent, animator, contact body and end camera "DeadCamera" (a child, in front of
// its face, drawn over the player's view from the catch on). Its patrol points become objects
// tagged "Way" under "ClownWay", named "waypoints1"...: every creature of this kind in the
// scene walks every "Way" point, so a level has one loop of them.
game::EnemyScript& PlaceChasingCreature(engine::GameObject& parent,
                                        engine::Ref<engine::GameObject> player,
                                        engine::Vector3 position,
                                        const std::vector<engine::Vector3>& wayPoints,
                                        float facingDegrees = 0);

// The patrolling creature (a hooded ghost, "Ghost"), with its agent, animator, death sound
// and an inactive end camera "DeadCamera" before its face, as the clown's (the creature
// itself never switches it on); its patrol points go under "GhostPatrol" as
// "waypoints1"..., in the order given.
game::EnemeyMovement& PlacePatrollingCreature(engine::GameObject& parent,
                                              engine::Ref<engine::GameObject> player,
                                              engine::Vector3 position,
                                              const std::vector<engine::Vector3>& patrolPoints);

// Where a surveillance camera looks: degrees down from the horizontal, and the compass
// heading (0 along +Z, 90 along +X) in world space.
struct CameraLook {
    float pitchDown = 35;
    float heading = 0;
};

// A surveillance camera "CCTV" on a wall bracket at `position`, its head sweeping between two
// looks with a red view cone and light; the cone is its view volume (`viewLength` long), and
// its alarm is a looping siren. The sweep's far end is the head's fixed world pose; the head
// is built so that what shows turns from `from` to `to`.
game::CCTVCameraHandling& PlaceSurveillanceCamera(engine::GameObject& parent,
                                                  engine::Vector3 position, CameraLook from,
                                                  CameraLook to, float viewLength = 7);

// The trap "ClownTrap" on the floor at `position`, a 2 m plate that drops the creature only
// while it stands on it: on the "Interactable" layer and tagged "Interactable", so the
// crosshair offers the interact button over it. Bind that button to the trap's "Spring" (or
// call SpringIfAimed with the crosshair's aimed object).
game::StealthTrap& PlaceTrap(engine::GameObject& parent, engine::Vector3 position,
                             game::EnemyScript& clown);
// The trap's lever "TrapLever" at `position` (in the same parent's space), with a wire along
// the ground to the trap: interactable as the trap is, so the trap springs from afar.
engine::GameObject& PlaceTrapLever(engine::GameObject& parent, engine::Vector3 position,
                                   game::StealthTrap& trap);

// A marker `markerHeight` above `target` (an arrow and the distance in metres) as the
// player's `camera` sees it, switched off within `maxDistance`; it sits on the target's new
// child "DirectionMarker", which follows the target. The canvas "WorldPointCanvas" is made
// under `parent` if it has none yet.
game::EnemyDirection& PlaceDirectionMarker(engine::GameObject& parent, engine::GameObject& target,
                                           engine::Ref<engine::GameObject> player,
                                           engine::Ref<engine::GameObject> camera,
                                           float maxDistance, float markerHeight = 2.5f);

}  // namespace content
