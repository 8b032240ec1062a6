/*
 * Builds the levels that are played walking about: a ground, its targets, an armed first-person
 * player and the stealth part. BuildFootLevel makes the ground first, because the FootGround it
 * gets back says where shapes or plane loops go and how the player is fitted out. Mode 1 pairs
 * shapes with a laser, the other mode pairs flying planes with a rocket launcher. The player then
 * gets its weapon, its counts and its button handlers. Those handlers run long after the local
 * FootGround is gone, so they hold copies and Refs and check each Ref when pressed.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/PlayEffect.h"
#include "content/foot/FirstPersonPlayer.h"
#include "content/foot/FootLevels.h"
#include "content/foot/FootStealth.h"
#include "content/levels/LaserLevelBuilder.h"
#include "content/levels/LevelRig.h"
#include "content/levels/PaintedShapes.h"
#include "content/levels/RocketLevelBuilder.h"
#include "content/levels/SeededRandom.h"
#include "content/scenes/SceneCommon.h"
#include "level/ShapesMeshHandler.h"
#include "level/UIManager.h"
#include "platform/core/start_event.h"
#include "platform/math/angles.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "world/foot/BabyController.h"
#include "world/foot/ChangeDot.h"
#include "world/foot/InventoryPannelManager.h"
#include "world/foot/PicableScript.h"
#include "world/foot/PlayerManager.h"
#include "world/rocket/RocketLauncher.h"

namespace content {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

constexpr float kShapeSize = 0.42f;
constexpr int kLoopPoints = 16;
constexpr float kPlaneSpeed = 0.05f;  // world units per physics step
constexpr float kRocketSpeed = 60;

void PlaceShapes(GameObject& root, const FootGround& ground) {
    engine::Engine& engine = root.GetEngine();
    const engine::PrimitiveType kinds[] = {engine::PrimitiveType::Cube,
                                           engine::PrimitiveType::Sphere,
                                           engine::PrimitiveType::Cylinder};
    for (size_t i = 0; i < ground.shapeSpots.size(); ++i) {
        GameObject& shape = engine.CreateObject("Shape" + std::to_string(i + 1), &root);
        shape.SetTag("shape");
        shape.SetLocalPosition(ground.shapeSpots[i]);
        shape.SetLocalEulerAngles({0, 25.0f * static_cast<float>(i), 0});
        shape.SetLocalScale(Vector3::One() * kShapeSize);
        auto paint = std::make_shared<engine::Material>(
            "Shape", kit::FromHue(0.13f * static_cast<float>(i), 0.85f, 1), false);
        // The kinds repeat every three shapes: Shape1 is a cube, Shape2 a sphere, Shape3 a
        // cylinder, Shape4 a cube again.
        engine::PrimitiveType kind = kinds[i % std::size(kinds)];
        shape.AddComponent<engine::MeshRenderer>(kind, paint);
        // A cylinder gets a box twice as tall as a cube's, 0.84 high after the scale of 0.42.
        if (kind == engine::PrimitiveType::Sphere)
            shape.AddComponent<engine::SphereCollider>();
        else
            shape.AddComponent<engine::BoxCollider>().SetSize(
                {1, kind == engine::PrimitiveType::Cylinder ? 2.0f : 1.0f, 1});
    }
    root.AddComponent<game::ShapesMeshHandler>();
}

// One loop over the yard, flat, with its plane; alternate loops turn the other way.
void PlaceLoop(GameObject& root, const FootGround& ground, int number, kit::SeededRandom& random) {
    engine::Engine& engine = root.GetEngine();
    // The order of the draws is part of the level: radius, height, start angle, then the one
    // passed to FlyLoop. All loops share one generator, so an extra draw here would change every
    // later value.
    float radius = random.Between(ground.sky.minLoop, ground.sky.maxLoop);
    float height = random.Between(ground.sky.minHeight, ground.sky.maxHeight);
    GameObject& loop = engine.CreateObject("Loop" + std::to_string(number), &root);
    loop.SetLocalPosition(ground.sky.centre + Vector3{0, height, 0});
    float turn = number % 2 == 0 ? 1.0f : -1.0f;
    float start = random.Between(0, 2 * engine::kPi);
    std::vector<Vector3> places;
    for (int k = 0; k < kLoopPoints; ++k) {
        // Each point is a sixteenth of a turn on: k = 4 lies a quarter turn from the start,
        // forwards for even loops and backwards for odd ones. The last point, k = 15, stops one
        // step short, so the first is not repeated.
        float angle = start + turn * 2 * engine::kPi * static_cast<float>(k) / kLoopPoints;
        places.push_back({radius * std::cos(angle), 0, radius * std::sin(angle)});
    }
    FlyLoop(engine, loop, number, places, false, kPlaneSpeed, random.Below(kLoopPoints));
}

GameObject& ArmWithLaser(GameObject& player, GameObject& eye) {
    LaserGunMount mount;
    mount.position = {0.2f, -0.26f, 0.5f};
    mount.tilt = 0;
    mount.reach = 60;
    mount.disableDelay = 0.3f;
    mount.widthScale = 0.3f;
    // Read from the eye's camera, so that a new angle in the player builder reaches the gun as
    // well.
    mount.fieldOfView = eye.GetComponent<engine::Camera>()->fieldOfView;
    // A drag looks round; only a press that stays put fires.
    mount.lookDistance = 0.02f;
    GameObject& laser = BuildLaserGun(eye, player, eye, mount);
    // The planet level's gun, small enough to hold.
    laser.SetLocalScale(Vector3::One() * 0.4f);
    return laser;
}

// Held before the view: its rockets leave from the middle of the view, along it, so they
// fly through the crosshair.
GameObject& ArmWithLauncher(GameObject& eye) {
    engine::Engine& engine = eye.GetEngine();
    // The launcher knows its rocket only by template name, so the templates are registered along
    // with it.
    RegisterRocketTemplates(engine);
    const Vector3 mount{0.24f, -0.26f, 0.45f};
    GameObject& launcher = engine.CreateObject("RocketLauncher", &eye);
    launcher.SetLocalPosition(mount);
    GameObject& muzzle = engine.CreateObject("RocketPos", &launcher);
    // Subtracting the mount cancels the launcher's own offset: the local (-0.24, 0.26, 1.15) puts
    // the muzzle at (0, 0, 1.6) from the eye. This holds only while the launcher is neither turned
    // nor scaled.
    muzzle.SetLocalPosition(Vector3{0, 0, 1.6f} - mount);
    GameObject& tube = engine.CreateObject("Tube", &launcher);
    // A quarter turn lays the cylinder's long y axis along the view, so the 0.24 in the scale
    // below sets the tube's length.
    tube.SetLocalEulerAngles({90, 0, 0});
    tube.SetLocalScale({0.07f, 0.24f, 0.07f});
    tube.AddComponent<engine::MeshRenderer>(
        engine::PrimitiveType::Cylinder,
        std::make_shared<engine::Material>("Launcher", engine::Color{0.3f, 0.34f, 0.3f, 1}));
    auto& gun = launcher.AddComponent<game::RocketLauncher>();
    gun.RocketPrefab = {kHandRocketTemplate};
    gun.RocketPos = Ref<GameObject>(muzzle);
    gun.Speed = kRocketSpeed;
    return launcher;
}

// The path must lead to an object with a Button, since both results are used unchecked. The action
// buttons are still hidden when this runs, so the lookup has to reach inactive children.
engine::Button& ButtonAt(GameObject& player, const char* path) {
    return *player.FindChild(path)->GetComponent<engine::Button>();
}

// What the level's buttons do beyond the crosshair's and the reach's own handlers.
void BindLevelButtons(GameObject& player, const FootGround& ground) {
    Ref<game::ChangeDot> dot(player.GetComponent<game::ChangeDot>());
    Ref<game::PlayerManager> hands(player.GetComponent<game::PlayerManager>());
    // The true lets the search see inactive objects; the whole player is inactive at this point.
    Ref<game::InventoryPannelManager> inventory(
        player.GetComponentInChildren<game::InventoryPannelManager>(true));

    ButtonAt(player, "FootHud/GeneralDoorButton").onClick.BindCallable([dot] {
        game::ChangeDot* aim = dot.Get();
        GameObject* door = aim ? aim->GeneralDoor.Get() : nullptr;
        if (!door) return;
        house::SwingDoor(*door, *aim);
        game::PlayEffect(&game::AudioClipsSource::Door);
    });
    // A simple pick-up leaves with the grab.
    ButtonAt(player, "FootHud/GrabButton").onClick.BindCallable([dot] {
        game::ChangeDot* aim = dot.Get();
        GameObject* item = aim ? aim->GrabObject.Get() : nullptr;
        // Runs beside the ChangeDot handler that the player builder bound to this button; an item
        // without a PicableScript is left to that one.
        if (auto* pickUp = item ? item->GetComponent<game::PicableScript>() : nullptr)
            pickUp->PickUpDrowUp();
    });
    // The baby drinks what the player has found for it.
    const int items = ground.itemsToGrab;
    // The count is captured by value because `ground` does not live until the press.
    ButtonAt(player, "FootHud/InteractableButon").onClick.BindCallable([dot, hands, items] {
        game::ChangeDot* aim = dot.Get();
        GameObject* target = aim ? aim->InteractableObject.Get() : nullptr;
        auto* baby = target ? target->GetComponent<game::BabyController>() : nullptr;
        if (!baby) return;
        // FitOutPlayer starts grabObj at itemsToGrab, so a lower value means that something has
        // been taken: with 3 to grab, the drink is refused at 3 and given at 2.
        if (hands && hands->grabObj < items)
            baby->OnDrink();
        else if (game::UIManager* hud = game::UIManager::Instance.Get())
            hud->OpenExceptionText("Find something for the baby first");
    });
    // The grab press takes the item in reach, and the panel shows it.
    ButtonAt(player, "FootHud/Reach/GrabButton").onClick.BindCallable([hands, inventory] {
        game::PlayerManager* manager = hands.Get();
        if (!manager) return;
        GameObject* item = manager->GrabObj ? manager->GrabingObject.Get() : nullptr;
        // The name is copied before the grab, so the panel update does not depend on the item
        // still being there. With nothing in reach it stays empty and the panel is left alone.
        std::string name = item ? item->Name() : std::string();
        manager->GrabObjects();
        if (game::InventoryPannelManager* panel = inventory.Get(); panel && !name.empty())
            panel->UpdateInventory(name);
    });
}

void FitOutPlayer(GameObject& player, GameObject& weapon, const FootGround& ground) {
    auto* dot = player.GetComponent<game::ChangeDot>();
    dot->CoffageLight = ground.coffageLight;
    dot->LightBulb = ground.lightBulb;
    player.GetComponentInChildren<game::InventoryPannelManager>(true)->Gdata = TheGameData();
    auto* hands = player.GetComponent<game::PlayerManager>();
    // The number still to grab; BindLevelButtons compares it with the same starting value.
    hands->grabObj = ground.itemsToGrab;
    hands->FPSGun = Ref<GameObject>(weapon);
    if (ground.inventory) {
        GameObject* panel = player.FindChild("FootHud/InventoryPannel");
        panel->SetActive(true);
        // The level's own finds show dimmed beside the refresh's, until they are taken.
        Ref<game::InventoryPannelManager> slots(
            panel->GetComponent<game::InventoryPannelManager>());
        // The player is inactive, so the event waits until the level is shown. It takes its own
        // copy of the names to find, and the refresh runs before they are marked.
        auto& opened = panel->AddComponent<engine::StartEvent>();
        opened.onStart.BindCallable([slots, toFind = ground.toFind] {
            game::InventoryPannelManager* inventory = slots.Get();
            if (!inventory) return;
            inventory->InventoryManagement();
            for (const std::string& name : toFind) inventory->ShowToBeFound(name);
        });
    }
    BindLevelButtons(player, ground);
}

}  // namespace

// BuildFootLevel singles out level 8 and gives any other the house. A further level added here
// would get the house ground and stealth unless it has its own branch there.
bool PlayedOnFoot(int level) {
    return level == 4 || level == 8;
}

LevelRig BuildFootLevel(engine::Engine& engine, int mode, int level) {
    // Built inactive from the start: nothing wakes before the level controller picks it.
    GameObject& root = engine.CreateObject(kit::LevelName(mode, level, "Planet"));
    root.SetActive(false);
    house::DefineInteractableLayer(root);
    house::Style style = house::MakeStyle(mode == 1);
    FootGround ground = level == 8 ? BuildHuntGround(root, style) : BuildHouseGround(root, style);
    if (mode == 1) {
        PlaceShapes(root, ground);
    } else {
        // The seed depends on the level alone, 4 * 31 + 7 = 131 for level 4, so its loops come out
        // alike on every build.
        kit::SeededRandom random(level * 31 + 7);
        for (int n = 1; n <= ground.sky.planes; ++n) PlaceLoop(root, ground, n, random);
    }

    GameObject& player = CreateFirstPersonPlayer(engine, kit::LevelName(mode, level, "Player"));
    // Relies on the player builder creating the eye before its other children.
    GameObject& eye = *player.Child(0);
    GameObject& weapon = mode == 1 ? ArmWithLaser(player, eye) : ArmWithLauncher(eye);
    FitOutPlayer(player, weapon, ground);
    // The stealth part comes last because it is given both the finished ground and the fitted-out
    // player.
    if (level == 8)
        PlaceHuntStealth(root, player);
    else
        PlaceHouseStealth(root, player);
    return {Ref<GameObject>(root), Ref<GameObject>(player)};
}

}  // namespace content
