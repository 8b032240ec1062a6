/*
 * Sets up a moonlit walled room for the stealth pieces and fills it in an order set by what each
 * piece needs. The player comes first, since the creatures and the marker take a reference to him,
 * and the clown comes before the trap and the marker that are tied to it. The room, wall and
 * player builders also serve BuildStealthCrowd, so a change to them alters both scenes.
 */
#include "content/test_scenes/StealthTestLevel.h"

#include <cmath>
#include <string>

#include "content/levels/PaintedShapes.h"
#include "platform/math/angles.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_settings.h"

namespace content {

using engine::GameObject;
using engine::PrimitiveType;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr float kRoom = 40;
constexpr float kWallHeight = 3;

}  // namespace

// `centre` is the middle of the block, so a wall standing on the floor needs half its height as y.
void PlaceWall(GameObject& room, const std::string& name, Vector3 centre, Vector3 size) {
    GameObject& wall = kit::Shape(room.GetEngine(), room, name, PrimitiveType::Cube,
                                  kit::Paint("Wall", {0.62f, 0.58f, 0.52f, 1}), centre, size);
    auto& source = wall.AddComponent<engine::NavMeshSource>();
    source.walkable = false;
    wall.AddComponent<engine::BoxCollider>();
}

GameObject& BuildWalledRoom(engine::Engine& engine, const std::string& name, float size,
                            float wallHeight) {
    GameObject& room = engine.CreateObject(name);
    GameObject& sun = engine.CreateObject("Moonlight", &room);
    sun.SetEulerAngles({55, -35, 0});
    auto& moon = sun.AddComponent<engine::Light>();
    moon.color = {0.75f, 0.8f, 1, 1};
    moon.intensity = 0.9f;
    // Ambient light is a setting of the engine, not of the room, so it reaches beyond the objects
    // made here.
    engine::RenderSettings::Of(engine).ambientLight = {0.3f, 0.3f, 0.38f, 1};

    GameObject& floor = kit::Shape(engine, room, "Floor", PrimitiveType::Cube,
                                   kit::Paint("Floor", {0.42f, 0.4f, 0.36f, 1}), {0, -0.05f, 0},
                                   {size, 0.1f, size});
    // The source is a flat sheet in the cube's own units: half a unit up, scaled by the 0.1
    // thickness, is 0.05, which lifts it from the cube's middle at -0.05 to the floor's top at y =
    // 0.
    floor.AddComponent<engine::NavMeshSource>().SetBox({1, 0, 1}, {0, 0.5f, 0});
    // The walls are centred on the floor's edge, so half their thickness stands inside: for size
    // 40 the inner faces lie at 19.8.
    const float half = size / 2, up = wallHeight / 2;
    PlaceWall(room, "WallNorth", {0, up, half}, {size, wallHeight, 0.4f});
    PlaceWall(room, "WallSouth", {0, up, -half}, {size, wallHeight, 0.4f});
    PlaceWall(room, "WallEast", {half, up, 0}, {0.4f, wallHeight, size});
    PlaceWall(room, "WallWest", {-half, up, 0}, {0.4f, wallHeight, size});
    return room;
}

GameObject& PlaceStandInPlayer(engine::Engine& e, GameObject* parent, Vector3 position) {
    GameObject& player = e.CreateObject("Player", parent);
    player.SetTag("Player");
    player.SetLocalPosition(position);
    auto& body = player.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetFreezeRotation(true);
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    // Half the height, so the capsule spans y = 0 to 1.8 and the object's origin is at its feet.
    capsule.SetCenter({0, 0.9f, 0});
    auto& reach = player.AddComponent<engine::SphereCollider>();
    reach.SetTrigger(true);
    reach.SetRadius(0.6f);
    reach.SetCenter({0, 0.9f, 0});
    // The camera has to be created before CaughtView: the scene builders hand the marker
    // `Child(0)` as the player's view.
    GameObject& view = e.CreateObject("PlayerCamera", &player);
    view.SetLocalPosition({0, 1.6f, 0});
    view.SetTag(engine::Camera::kMainCameraTag);
    view.AddComponent<engine::Camera>().nearClipPlane = 0.05f;
    e.CreateObject("CaughtView", &player).SetActive(false);
    return player;
}

StealthTestLevel BuildStealthTestLevel(engine::Engine& engine, Vector3 playerAt) {
    StealthTestLevel level;
    GameObject& room = BuildWalledRoom(engine, "StealthRoom", kRoom, kWallHeight);
    level.room = &room;
    const float half = kRoom / 2;
    PlaceWall(room, "Wall", {0, kWallHeight / 2, 3}, {12, kWallHeight, 0.4f});

    level.player = &PlaceStandInPlayer(engine, &room, playerAt);
    Ref<GameObject> player(*level.player);
    level.clown = &PlaceChasingCreature(room, player, {0, 0, 11},
                                        {{-8, 0, 14}, {8, 0, 14}, {8, 0, 8}, {-8, 0, 8}}, 180);
    level.trap = &PlaceTrap(room, {-3, 0, 9}, *level.clown);
    level.ghost = &PlacePatrollingCreature(room, player, {10, 0, -4},
                                           {{6, 0, -2}, {14, 0, -2}, {14, 0, -8}, {6, 0, -8}});

    // On the east wall, sweeping from looking west to looking south.
    const CameraLook west{40, -90}, south{40, 180};
    const Vector3 cameraAt{half - 0.6f, kWallHeight - 0.3f, -4};
    level.camera = &PlaceSurveillanceCamera(room, cameraAt, west, south);
    // The starting look runs along -X, so only x shifts: 2.7 / tan(40 degrees) is about 3.22,
    // which puts the spot near x = 16.18 with z still -4.
    float reach = cameraAt.y / std::tan(engine::kDegToRad * west.pitchDown);
    level.cameraFloorSpot = {cameraAt.x - reach, 0, cameraAt.z};
    // On the north wall, over the clown's loop.
    level.otherCamera = &PlaceSurveillanceCamera(room, {-10, kWallHeight - 0.3f, half - 0.6f},
                                                 {35, 150}, {35, 210});
    level.marker = &PlaceDirectionMarker(room, level.clown->Owner(), player,
                                         Ref<GameObject>(level.player->Child(0)), 4);
    return level;
}

}  // namespace content
