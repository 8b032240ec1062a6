#include <memory>
#include <string>

#include "content/foot/FootLevels.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "world/foot/BabyController.h"
#include "world/foot/GrabThingsScript.h"
#include "world/foot/ItemToGrab.h"
#include "world/foot/PicableScript.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::PrimitiveType;
using engine::Vector3;
using house::Block;

namespace {

constexpr int kIgnoreRaycastLayer = 2;
// The house stands this far up the yard from the player's start: the ghost's round crosses the
// yard between them, beyond its sensing of both.
constexpr float kHouseNorth = 10;
constexpr float kHouseBack = 19 + kHouseNorth;
constexpr float kGhostRound = 9;

std::shared_ptr<Material> Paint(const char* name, Color color, bool lit = true) {
    return std::make_shared<Material>(name, color, lit);
}

GameObject& Model(GameObject& parent, const std::string& name, PrimitiveType mesh,
                  const std::shared_ptr<Material>& paint, Vector3 at, Vector3 size,
                  Vector3 euler = {}) {
    GameObject& model = parent.GetEngine().CreateObject(name, &parent);
    model.SetLocalPosition(at);
    model.SetLocalScale(size);
    model.SetLocalEulerAngles(euler);
    model.AddComponent<engine::MeshRenderer>(mesh, paint);
    return model;
}

// A table: its top at `height`, four legs.
void Table(GameObject& parent, const std::string& name, Vector3 at, Vector3 size, float height,
           const house::Style& style) {
    GameObject& table =
        Block(parent, name, {at.x, height - 0.04f, at.z}, {size.x, 0.08f, size.z}, style.wood);
    for (int corner = 0; corner < 4; ++corner) {
        float x = (corner & 1 ? 0.42f : -0.42f), z = (corner & 2 ? 0.42f : -0.42f);
        Model(table, name + "Leg" + std::to_string(corner + 1), PrimitiveType::Cube, style.wood,
              {x, -height / 0.08f / 2, z}, {0.06f / size.x, height / 0.08f, 0.06f / size.z});
    }
}

// Something the crosshair offers a button for: `tag` on the interactable layer, with a
// collider over its drawing.
GameObject& Aimable(GameObject& parent, const std::string& name, const char* tag,
                    PrimitiveType mesh, const std::shared_ptr<Material>& paint, Vector3 at,
                    Vector3 size) {
    GameObject& thing = Model(parent, name, mesh, paint, at, size);
    thing.SetTag(tag);
    thing.SetLayer(house::kInteractableLayer);
    thing.AddComponent<engine::BoxCollider>();
    return thing;
}

// An item taken by walking up to it: its trigger reaches a little round it, on the layer
// rays pass, so neither the crosshair nor the laser stops at it.
void Carryable(GameObject& parent, const std::string& name, Vector3 at,
               const std::shared_ptr<Material>& paint, Vector3 size) {
    GameObject& item = parent.GetEngine().CreateObject(name, &parent);
    item.SetLocalPosition(at);
    item.SetTag("itemstoGrab");
    item.SetLayer(kIgnoreRaycastLayer);
    auto& reach = item.AddComponent<engine::BoxCollider>();
    reach.SetSize({1.4f, 1.6f, 1.4f});
    reach.SetTrigger(true);
    item.AddComponent<game::GrabThingsScript>();
    Model(item, name + "Model", PrimitiveType::Cube, paint, {}, size);
}

void Outside(GameObject& root, const house::Style& style) {
    // The front yard runs from the player's start up to the house; the back garden behind it
    // is reached only through the house, and its high walls hide what flies over it.
    house::Floor(root, "Yard", style, {0, 0, 20}, {36, 56}, 0, style.grass);
    auto stone = Paint("Stone", {0.7f, 0.68f, 0.64f, 1});
    Model(root, "Path", PrimitiveType::Cube, stone, {0, 0.01f, 9.5f}, {1.4f, 0.02f, 19});
    auto fence = Paint("Fence", {0.86f, 0.84f, 0.78f, 1});
    Block(root, "FenceWest", {-15, 0.5f, 20}, {0.12f, 1, 54}, fence);
    Block(root, "FenceEast", {15, 0.5f, 20}, {0.12f, 1, 54}, fence);
    Block(root, "FenceSouthLeft", {-8, 0.5f, -7}, {14, 1, 0.12f}, fence);
    Block(root, "FenceSouthRight", {8, 0.5f, -7}, {14, 1, 0.12f}, fence);
    Block(root, "GardenWallWest", {-10.5f, 2, kHouseBack}, {9, 4, 0.3f}, style.wall);
    Block(root, "GardenWallEast", {10.5f, 2, kHouseBack}, {9, 4, 0.3f}, style.wall);
    Block(root, "GardenWallNorth", {0, 2, 47}, {30, 4, 0.3f}, style.wall);
    auto leaves = Paint("Leaves", {0.22f, 0.48f, 0.2f, 1});
    const Vector3 trees[] = {{-10, 0, 2}, {10, 0, 14}, {-11, 0, 16}, {11, 0, -3}};
    for (size_t i = 0; i < std::size(trees); ++i) {
        std::string name = "Tree" + std::to_string(i + 1);
        Block(root, name, trees[i] + Vector3{0, 1.5f, 0}, {0.4f, 3, 0.4f}, style.wood);
        Model(root, name + "Crown", PrimitiveType::Sphere, leaves, trees[i] + Vector3{0, 3.8f, 0},
              {3, 2.8f, 3});
    }
    // What the first shape stands on, and the yard's clutter, clear of the ghost's round.
    Table(root, "GardenTable", {0.85f, 0, 5}, {0.9f, 0, 0.9f}, 0.7f, style);
    Block(root, "Stump", {-2.5f, 0.25f, 4}, {0.6f, 0.5f, 0.6f}, style.wood);
    Block(root, "Crate", {-4.5f, 0.35f, 6.5f}, {0.7f, 0.7f, 0.7f}, style.wood);
    Block(root, "Barrel", {2.8f, 0.4f, 7}, {0.6f, 0.8f, 0.6f}, style.metal);
    Block(root, "Bench", {-2.2f, 0.25f, 7.3f}, {1.6f, 0.5f, 0.45f}, style.wood);
    Block(root, "Post", {4.5f, 0.5f, 6}, {0.25f, 1, 0.25f}, style.wood);
}

void Shell(GameObject& root, const house::Style& style) {
    house::Floor(root, "HouseFloor", style, {0, 0, 14}, {12, 10}, 0.02f, style.floor);
    house::Wall(root, "FrontWall", style, {-6, 0, 9}, {6, 0, 9}, 3, {6});
    // The nursery's back doorway opens on the back garden.
    house::Wall(root, "BackWall", style, {-6, 0, 19}, {6, 0, 19}, 3, {5});
    house::Wall(root, "WestWall", style, {-6, 0, 9}, {-6, 0, 19}, 3, {});
    house::Wall(root, "EastWall", style, {6, 0, 19}, {6, 0, 9}, 3, {});
    house::Wall(root, "InnerWall", style, {-6, 0, 14.5f}, {6, 0, 14.5f}, 3, {3});
    house::Door(root, "FrontDoor", {-1, 0, 9}, 2, style);
    // Left open: the nursery shows from the living room's far side.
    house::Door(root, "BedroomDoor", {-4, 0, 14.5f}, 2, style);
    root.FindChild("BedroomDoorHinge")->SetLocalEulerAngles({0, -100, 0});
    auto glass = Paint("Window", {0.45f, 0.62f, 0.8f, 1});
    for (float x : {-3.5f, 3.5f}) {
        std::string side = x < 0 ? "WindowLeft" : "WindowRight";
        Model(root, side, PrimitiveType::Cube, glass, {x, 1.55f, 8.88f}, {1.6f, 1.1f, 0.04f});
        Model(root, side + "Sill", PrimitiveType::Cube, style.trim, {x, 0.95f, 8.84f},
              {1.8f, 0.08f, 0.16f});
    }
    // A ceiling over the rooms and a pitched roof over it, its ridge along x.
    Block(root, "Ceiling", {0, 3.05f, 14}, {12.4f, 0.1f, 10.4f}, style.wall);
    Model(root, "RoofFront", PrimitiveType::Cube, style.roof, {0, 4.45f, 11.4f}, {13, 0.18f, 6.1f},
          {-26, 0, 0});
    Model(root, "RoofBack", PrimitiveType::Cube, style.roof, {0, 4.45f, 16.6f}, {13, 0.18f, 6.1f},
          {26, 0, 0});
    Model(root, "Chimney", PrimitiveType::Cube, style.trim, {3.5f, 5.2f, 15.5f},
          {0.7f, 1.8f, 0.7f});
}

void Rooms(GameObject& root, const house::Style& style, FootGround& ground) {
    engine::Engine& engine = root.GetEngine();
    // The living room.
    Table(root, "Table", {3, 0, 11.5f}, {1.6f, 0, 1}, 0.75f, style);
    Block(root, "Stool", {0.3f, 0.27f, 12.2f}, {0.45f, 0.55f, 0.45f}, style.wood);
    Block(root, "Sofa", {-4, 0.3f, 10.3f}, {2.4f, 0.6f, 0.9f}, style.fabric);
    Block(root, "SofaBack", {-4, 0.7f, 9.8f}, {2.4f, 0.8f, 0.2f}, style.fabric);
    Block(root, "Shelf", {5.7f, 0.9f, 12.5f}, {0.4f, 1.8f, 1.6f}, style.wood);

    GameObject& lever = Aimable(root, "Lever", "Interactable", PrimitiveType::Cube, style.metal,
                                {-5.8f, 1.3f, 12.5f}, {0.12f, 0.45f, 0.25f});
    Model(lever, "Handle", PrimitiveType::Cylinder, style.trim, {1.6f, 0, 0}, {0.6f, 0.6f, 0.3f},
          {0, 0, 90});
    GameObject& lamp = engine.CreateObject("CoffageLight", &root);
    lamp.SetLocalPosition({0, 2.5f, 12});
    auto& light = lamp.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = {1, 0.86f, 0.6f, 1};
    light.intensity = 1.6f;
    light.range = 10;
    lamp.SetActive(false);
    ground.coffageLight = engine::Ref<GameObject>(lamp);
    Model(root, "LampCord", PrimitiveType::Cylinder, style.metal, {0, 2.85f, 12},
          {0.03f, 0.2f, 0.03f});
    GameObject& bulb =
        Model(root, "LightBulb", PrimitiveType::Sphere, Paint("Bulb", {0.6f, 0.6f, 0.6f, 1}, false),
              {0, 2.62f, 12}, {0.22f, 0.26f, 0.22f});
    ground.lightBulb = engine::Ref<GameObject>(bulb);

    auto toy = Paint("Toy", {0.95f, 0.55f, 0.65f, 1});
    auto fur = Paint("Fur", {0.62f, 0.42f, 0.25f, 1});
    Aimable(root, "Doll", "Usable", PrimitiveType::Capsule, toy, {-4.6f, 0.85f, 10.3f},
            {0.22f, 0.25f, 0.22f})
        .AddComponent<game::ItemToGrab>();
    Aimable(root, "Bear", "Usable", PrimitiveType::Sphere, fur, {2.4f, 0.93f, 11.5f},
            {0.3f, 0.3f, 0.3f})
        .AddComponent<game::ItemToGrab>();
    Aimable(root, "Pickup", "Usable", PrimitiveType::Cube, style.metal, {5.65f, 1.95f, 12.2f},
            {0.3f, 0.2f, 0.3f})
        .AddComponent<game::PicableScript>();
    Aimable(root, "Ammo_AK47", "Usable", PrimitiveType::Cube,
            Paint("Ammo", {0.35f, 0.4f, 0.25f, 1}), {3.5f, 0.85f, 11.3f}, {0.35f, 0.15f, 0.2f})
        .AddComponent<game::PicableScript>();
    Carryable(root, "Laptop", {3.1f, 0.8f, 11.8f}, Paint("Laptop", {0.2f, 0.2f, 0.24f, 1}),
              {0.45f, 0.04f, 0.32f});
    Carryable(root, "mobile", {5.65f, 1.85f, 12.9f}, Paint("Mobile", {0.1f, 0.1f, 0.1f, 1}),
              {0.1f, 0.02f, 0.18f});

    // The nursery.
    Block(root, "Bed", {3.5f, 0.3f, 17.5f}, {2, 0.6f, 2.4f}, style.fabric);
    Block(root, "Crib", {-4, 0.35f, 17.6f}, {1.2f, 0.7f, 0.8f}, style.wood);
    GameObject& baby = Aimable(root, "Baby", "Interactable", PrimitiveType::Capsule, toy,
                               {-4, 0.95f, 17.6f}, {0.3f, 0.25f, 0.3f});
    auto& animator = baby.AddComponent<engine::Animator>();
    animator.transitions = {{"drink", "Drink", ""}};
    animator.motions = {{"Drink", engine::StateMotion::Kind::Rock, {1, 0, 0}, 18, 1.2f}};
    baby.AddComponent<game::BabyController>();
    Aimable(root, "sleeping bag", "Interactable", PrimitiveType::Capsule,
            Paint("SleepingBag", {0.2f, 0.55f, 0.4f, 1}), {0, 0.15f, 17.2f}, {0.6f, 0.9f, 0.3f})
        .SetLocalEulerAngles({90, 0, 0});
    Carryable(root, "DiamondRing", {3.2f, 0.7f, 17.3f}, Paint("Ring", {0.8f, 0.9f, 1, 1}),
              {0.08f, 0.08f, 0.08f});
    Carryable(root, "Cashbox", {5.2f, 0.2f, 18.2f}, style.metal, {0.4f, 0.3f, 0.3f});
    ground.itemsToGrab = 4;
    ground.inventory = true;
    ground.toFind = {"Laptop", "mobile", "DiamondRing", "Cashbox"};
}

void StealthPlaces(GameObject& root) {
    // Where the stealth pieces stand (FootStealth.cpp): the two sweeping cameras high in the
    // living room's south-east corner and the nursery's north-west one, each facing into its
    // room (the nursery's sweeps from the way in at its door to the back doorway, leaving each
    // unwatched for a while); the patrolling creature walking to and fro across the front yard,
    // 9 m from the start and 10 m from the front wall, so that the player crosses its round on
    // its far ends and opens the door out of its reach; and the direction marker's goals.
    GameObject& places = root.GetEngine().CreateObject("StealthPieces", &root);
    house::Place(places, "SweepCamera1Place", {5.2f, 2.7f, 9.8f + kHouseNorth}, -45);
    house::Place(places, "SweepCamera2Place", {-5.2f, 2.7f, 18.2f + kHouseNorth}, 115);
    house::Place(places, "PatrolEnemyPlace", {-5, 0, kGhostRound});
    const Vector3 patrol[] = {{-13, 0, kGhostRound}, {13, 0, kGhostRound}};
    for (size_t i = 0; i < std::size(patrol); ++i)
        house::Place(places, "PatrolPoint" + std::to_string(i + 1), patrol[i]);
    house::Place(places, "DirectionMarkerTarget", {-5.8f, 0, 12.5f + kHouseNorth});
}

// The house's shell and rooms are laid out from its front wall at z = 9; this stands them
// `kHouseNorth` further up the yard.
void MoveNorth(GameObject& root, size_t firstChild) {
    for (size_t i = firstChild; i < root.ChildCount(); ++i) {
        GameObject& part = *root.Child(i);
        part.SetLocalPosition(part.LocalPosition() + Vector3{0, 0, kHouseNorth});
    }
}

}  // namespace

FootGround BuildHouseGround(GameObject& root, const house::Style& style) {
    FootGround ground;
    Outside(root, style);
    const size_t houseParts = root.ChildCount();
    Shell(root, style);
    Rooms(root, style, ground);
    MoveNorth(root, houseParts);
    StealthPlaces(root);
    // One in the yard; five in the living room, seen from inside its front door; four in the
    // nursery, seen only from inside it.
    // None stands where an open door swings or hides it.
    ground.shapeSpots = {{0.55f, 0.95f, 5},     {0.3f, 0.8f, 22.2f},   {-3.2f, 0.21f, 21.8f},
                         {5.55f, 2.05f, 23.2f}, {1.8f, 0.21f, 23.8f},  {-5.2f, 0.21f, 23.8f},
                         {4.3f, 0.85f, 27.3f},  {-2.8f, 0.21f, 28.5f}, {5.4f, 0.21f, 25.1f},
                         {1.2f, 0.21f, 28.5f}};
    // The planes loop low over the back garden: the house and the garden walls hide them from
    // the front yard.
    ground.sky = {{0, 0, 38}, 4, 7, 3.5f, 5, 8};
    return ground;
}

}  // namespace content
