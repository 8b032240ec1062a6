#include "content/test_scenes/StealthCrowd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/test_scenes/StealthTestLevel.h"
#include "platform/math/angles.h"

namespace content {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr float kRoom = 40;
constexpr float kWallHeight = 3;
// The cell's walls stand this far from its middle: a creature's centre stays half a metre off
// them, so it comes no closer than 5.7 to the middle, well beyond its 3 m catch from a player
// who roams 1.5.
constexpr float kCellHalf = 5;
constexpr float kRing = 12;
constexpr float kPatrolHalf = 2;

Vector3 OnRing(float radius, float degrees) {
    float a = degrees * engine::kDegToRad;
    return Vector3{radius * std::sin(a), 0, radius * std::cos(a)} + kCrowdCellCentre;
}

// Compass heading (0 along +Z, 90 along +X) from `from` to `to`.
float Heading(Vector3 from, Vector3 to) {
    return std::atan2(to.x - from.x, to.z - from.z) * engine::kRadToDeg;
}

void BuildCell(GameObject& room) {
    const Vector3 c = kCrowdCellCentre + Vector3{0, kWallHeight / 2, 0};
    const float side = 2 * kCellHalf + 0.4f;
    PlaceWall(room, "CellNorth", c + Vector3{0, 0, kCellHalf}, {side, kWallHeight, 0.4f});
    PlaceWall(room, "CellSouth", c + Vector3{0, 0, -kCellHalf}, {side, kWallHeight, 0.4f});
    PlaceWall(room, "CellEast", c + Vector3{kCellHalf, 0, 0}, {0.4f, kWallHeight, side});
    PlaceWall(room, "CellWest", c + Vector3{-kCellHalf, 0, 0}, {0.4f, kWallHeight, side});
}

// The point `t` (0..1) of the way round the room's walls, a little in from them.
Vector3 AlongWalls(float t) {
    const float half = kRoom / 2 - 0.6f;
    float run = std::fmod(t, 1.0f) * 4;
    int side = std::min(static_cast<int>(run), 3);
    float along = (run - static_cast<float>(side)) * 2 * half - half;
    const Vector3 spots[] = {
        {along, 0, half}, {half, 0, -along}, {-along, 0, -half}, {-half, 0, along}};
    return spots[side] + Vector3{0, kWallHeight - 0.3f, 0};
}

}  // namespace

StealthCrowd BuildStealthCrowd(engine::Engine& engine, int creatures, int cameras) {
    StealthCrowd crowd;
    GameObject& room = BuildWalledRoom(engine, "StealthCrowdRoom", kRoom, kWallHeight);
    crowd.room = &room;
    BuildCell(room);
    crowd.player = &PlaceStandInPlayer(engine, &room, kCrowdCellCentre);
    Ref<GameObject> player(*crowd.player);

    for (int i = 0; i < creatures; ++i) {
        float degrees = 360.0f * static_cast<float>(i) / static_cast<float>(creatures) + 15;
        Vector3 at = OnRing(kRing, degrees);
        if (i % 2 == 0) {
            // Every clown walks every "Way" point: the first one brings the loop for all.
            std::vector<Vector3> loop;
            if (crowd.clowns.empty())
                for (float corner : {45.0f, 135.0f, 225.0f, 315.0f})
                    loop.push_back(OnRing(kRing * std::sqrt(2.0f), corner));
            crowd.clowns.push_back(
                &PlaceChasingCreature(room, player, at, loop, Heading(at, kCrowdCellCentre)));
        } else {
            const float h = kPatrolHalf;
            crowd.ghosts.push_back(
                &PlacePatrollingCreature(room, player, at,
                                         {at + Vector3{-h, 0, -h}, at + Vector3{h, 0, -h},
                                          at + Vector3{h, 0, h}, at + Vector3{-h, 0, h}}));
        }
    }
    for (int j = 0; j < cameras; ++j) {
        Vector3 at = AlongWalls((static_cast<float>(j) + 0.5f) / static_cast<float>(cameras));
        float inwards = Heading(at, kCrowdCellCentre);
        crowd.cameras.push_back(
            &PlaceSurveillanceCamera(room, at, {40, inwards - 40}, {40, inwards + 40}));
    }
    if (!crowd.clowns.empty())
        PlaceDirectionMarker(room, crowd.clowns.front()->Owner(), player,
                             Ref<GameObject>(crowd.player->Child(0)), 4);
    return crowd;
}

}  // namespace content
