#include <string>

#include "content/foot/FootLevels.h"
#include "platform/core/engine.h"
#include "platform/render/mesh_renderer.h"

namespace content {

using engine::GameObject;
using engine::Vector3;
using house::Block;

namespace {

void Yard(GameObject& root, const house::Style& style) {
    house::Floor(root, "Yard", style, {0, 0, 10}, {60, 56}, 0, style.grass);
    // A high fence all round: the hunt has no way out.
    const float half = 26;
    Block(root, "FenceWest", {-half, 1, 10}, {0.15f, 2, 52}, style.wood);
    Block(root, "FenceEast", {half, 1, 10}, {0.15f, 2, 52}, style.wood);
    Block(root, "FenceSouth", {0, 1, -16}, {52, 2, 0.15f}, style.wood);
    Block(root, "FenceNorth", {0, 1, 36}, {52, 2, 0.15f}, style.wood);
    // Cover to hide behind.
    const Vector3 crates[] = {{0.7f, 0, 5}, {-6, 0, 6},  {7, 0, 4},    {-12, 0, 16}, {13, 0, 20},
                              {-10, 0, 26}, {16, 0, -4}, {-17, 0, -2}, {4, 0, 14}};
    for (size_t i = 0; i < std::size(crates); ++i) {
        float size = 1 + 0.3f * static_cast<float>(i % 3);
        Block(root, "Crate" + std::to_string(i + 1), crates[i] + Vector3{0, size / 2, 0},
              {size, size, size}, style.wood);
    }
    Block(root, "Wagon", {-9, 0.6f, 9}, {1.8f, 1.2f, 3.2f}, style.trim);
}

void Shed(GameObject& root, const house::Style& style) {
    house::Floor(root, "ShedFloor", style, {0, 0, 20}, {10, 8}, 0.02f, style.floor);
    house::Wall(root, "ShedFront", style, {-5, 0, 16}, {5, 0, 16}, 2.8f, {5});
    house::Wall(root, "ShedBack", style, {-5, 0, 24}, {5, 0, 24}, 2.8f, {});
    house::Wall(root, "ShedWest", style, {-5, 0, 16}, {-5, 0, 24}, 2.8f, {});
    house::Wall(root, "ShedEast", style, {5, 0, 24}, {5, 0, 16}, 2.8f, {});
    house::Door(root, "ShedDoor", {-1, 0, 16}, 2, style);
    Block(root, "ShedRoof", {0, 2.9f, 20}, {10.8f, 0.2f, 8.8f}, style.roof);
}

void StealthPlaces(GameObject& root) {
    // Where the stealth pieces stand (FootStealth.cpp): the chasing creature starting behind
    // the shed and walking its "Way" points there, more than its chase radius (20) from the
    // yard's south half, in sight at the shed's sides; a camera on each front corner of the
    // shed; the trap on the clown's way east of the shed, and its lever in the yard more than
    // 22 m from the trap and from every point of the way, whence the plate shows past the
    // shed's east wall.
    GameObject& places = root.GetEngine().CreateObject("StealthPieces", &root);
    house::Place(places, "ChaseEnemyPlace", {0, 0, 30}, 90);
    const Vector3 ways[] = {{0, 0, 30},  {18, 0, 32},  {21, 0, 27}, {8, 0, 29},
                            {-8, 0, 29}, {-21, 0, 27}, {-18, 0, 32}};
    for (size_t i = 0; i < std::size(ways); ++i)
        house::Place(places, "WayPlace" + std::to_string(i + 1), ways[i]);
    house::Place(places, "Camera1Place", {-4.8f, 2.6f, 15.8f}, -150);
    house::Place(places, "Camera2Place", {4.8f, 2.6f, 15.8f}, 150);
    // On the way from (21, 27) to (8, 29).
    house::Place(places, "TrapPlace", {14, 0, 28.08f});
    house::Place(places, "TrapLeverPlace", {8, 0, 7});
}

}  // namespace

FootGround BuildHuntGround(GameObject& root, const house::Style& style) {
    FootGround ground;
    Yard(root, style);
    Shed(root, style);
    StealthPlaces(root);
    // Round the yard, on the ground and on the cover.
    ground.shapeSpots = {{0.45f, 1.21f, 5}, {-6, 1.51f, 6},  {7, 1.81f, 4},    {-2, 0.3f, 9},
                         {3, 0.3f, 11},     {4, 1.81f, 14},  {-9, 1.41f, 9},   {9, 0.3f, 13},
                         {-12, 1.21f, 16},  {13, 1.51f, 20}, {-10, 1.81f, 26}, {0.3f, 0.3f, 21}};
    ground.sky = {{0, 0, 12}, 10, 18, 10, 17, 12};
    return ground;
}

}  // namespace content
