/*
 * Assembles the on-foot player as one inactive object: a rigid body with a capsule and a wider
 * trigger sphere, two cameras and a canvas of its own. The components work together through the
 * Refs filled in here: ChangeDot gets the eye, the crosshair and its buttons, PlayerManager its
 * own grab button, FirstPersonController the eye and the stick. Each part therefore has to exist
 * before it is wired. The level builder later arms the player, taking the eye by child index and
 * the buttons by path, so the names and order of the children matter.
 */
#include "content/foot/FirstPersonPlayer.h"

#include <string>

#include "content/scenes/UiLayout.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "world/foot/ChangeDot.h"
#include "world/foot/FirstPersonController.h"
#include "world/foot/InventoryPannelManager.h"
#include "world/foot/MoveStick.h"
#include "world/foot/PlayerManager.h"

namespace content {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using ui::At;
namespace palette = ui::palette;

namespace {

constexpr float kBodyRadius = 0.35f;
constexpr float kBodyHeight = 1.8f;
constexpr float kEyeHeight = 1.6f;
// At its widest the reach goes 0.55 beyond the body's own radius of 0.35.
constexpr float kReachRadius = 0.9f;
// Metres the crosshair reaches: across a room, not across the yard.
constexpr int kAimLength = 4;

// Both views get the same tag, clip range and background, so switching between them changes only
// where the scene is seen from. The near plane must stay closer than the weapon, which a level
// hangs about half a unit before the eye.
engine::Camera& View(GameObject& object, float fieldOfView) {
    object.SetTag(engine::Camera::kMainCameraTag);
    auto& camera = object.AddComponent<engine::Camera>();
    camera.fieldOfView = fieldOfView;
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 400;
    camera.backgroundColor = {0.55f, 0.72f, 0.9f, 1};
    return camera;
}

// Makes a hidden button at the right edge, `y` units above the middle. Callers space them 90
// apart, which leaves 18 between buttons 72 high.
GameObject& ActionButton(GameObject& hud, const std::string& name, const std::string& caption,
                         float y, engine::Color color) {
    engine::Button& button =
        ui::Button(hud, name, At(1, 0.5f, 190, 72, -130, y), color, "", caption, 26);
    button.Owner().SetActive(false);
    return button.Owner();
}

void InventoryPanel(GameObject& hud) {
    // The household items, with a tick as each one's artwork; the level shows them.
    static constexpr const char* kItems[] = {"Lamp1",  "Lamp2",       "Lamp3",    "mobile",
                                             "Laptop", "DiamondRing", "ChestBox", "Cashbox",
                                             "Lcd",    "MicorWave"};
    static constexpr const char* kCaptions[] = {"LAMP", "LAMP",  "LAMP", "PHONE", "LAPTOP",
                                                "RING", "CHEST", "CASH", "TV",    "OVEN"};
    // Above the strip at the screen's foot that the menu's banner keeps through the levels, and
    // narrow enough for a tall phone's 650 units.
    constexpr float kPitch = 62;
    // The width is 10 * 62 + 12 = 632, just inside the 650 units; another item would need a
    // smaller pitch.
    GameObject& panel = ui::Element(hud, "InventoryPannel",
                                    At(0.5f, 0, 10 * kPitch + 12, 78, 0, 40 + ui::kBannerStrip));
    ui::AddImage(panel, "panel", palette::kShade).raycastTarget = false;
    auto& manager = panel.AddComponent<game::InventoryPannelManager>();
    // In the same order as kItems and kCaptions: the loop below pairs the three by index, so an
    // item is added to all of them at the same place.
    Ref<GameObject>* slots[] = {&manager.Lamp1,    &manager.Lamp2,   &manager.Lamp3,
                                &manager.mobile,   &manager.Laptop,  &manager.DiamondRing,
                                &manager.ChestBox, &manager.Cashbox, &manager.Lcd,
                                &manager.MicorWave};
    for (size_t i = 0; i < std::size(kItems); ++i) {
        // Centres run from -4.5 * 62 = -279 to 279, which centres ten slots on the panel; a slot
        // 56 wide leaves 6 to the next.
        float x = -4.5f * kPitch + static_cast<float>(i) * kPitch;
        engine::Image& slot =
            ui::Image(panel, kItems[i], At(0.5f, 0.5f, 56, 56, x, 0), "button", palette::kButton);
        slot.raycastTarget = false;
        engine::Text& caption = ui::AddText(slot.Owner(), kCaptions[i], 13);
        caption.raycastTarget = false;
        engine::Image& tick = ui::Image(slot.Owner(), kItems[i] + std::string("Art"),
                                        At(1, 1, 24, 24, -6, -6), "check", palette::kGood);
        tick.raycastTarget = false;
        // Tick and slot are switched off separately, so a slot can show without its tick.
        tick.Owner().SetActive(false);
        slot.Owner().SetActive(false);
        *slots[i] = Ref<GameObject>(slot.Owner());
    }
    ui::Label(panel, "InventoryLegend", At(0.5f, 1, 10 * kPitch + 12, 20, 0, 12),
              "DIM: TO FIND    BRIGHT: TAKEN", 14)
        .raycastTarget = false;
    panel.SetActive(false);
}

GameObject* BuildFirstPersonPlayer(engine::Engine& engine) {
    GameObject& player = engine.CreateObject(kFirstPersonPlayerTemplate);
    // Inactive before anything is added: nothing registers or starts until a level shows it.
    player.SetActive(false);
    player.SetTag("Player");
    auto& body = player.AddComponent<engine::Rigidbody>();
    body.SetMass(70);
    // Contacts must not tip the body over, since the eye is its child and would tilt with it.
    body.SetFreezeRotation(true);
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(kBodyRadius);
    capsule.SetHeight(kBodyHeight);
    // Half the height up, so the player's origin lies at its feet and a level can place it by a
    // point on the floor.
    capsule.SetCenter({0, kBodyHeight / 2, 0});
    // Above the floor, so that only what stands around the player touches it.
    auto& reach = player.AddComponent<engine::SphereCollider>();
    reach.SetRadius(kReachRadius);
    // The centre is 1.8 - 0.9 + 0.1 = 1.0 up, so the sphere spans 0.1 to 1.9.
    reach.SetCenter({0, kBodyHeight - kReachRadius + 0.1f, 0});
    reach.SetTrigger(true);

    // The eye has to be the first child created: the level builder fetches it as Child(0).
    GameObject& eye = engine.CreateObject("FirstPersonCamera", &player);
    eye.SetLocalPosition({0, kEyeHeight, 0});
    // The field of view the level controller resets the first child's camera to.
    View(eye, 60);

    GameObject& caught = engine.CreateObject(kCaughtViewName, &player);
    caught.SetLocalPosition({0, 3.4f, -3.2f});
    caught.SetLocalEulerAngles({35, 0, 0});
    View(caught, 60);
    // It carries the main camera tag too, so it stays off while the eye is the view in use.
    caught.SetActive(false);

    GameObject& hud = ui::Canvas(engine, kFootHudName);
    hud.SetParent(&player, false);
    engine::Image& cross =
        ui::Image(hud, "cross", At(0.5f, 0.5f, 54, 54), "crosshair", engine::Color::White());
    cross.raycastTarget = false;

    auto& dot = player.AddComponent<game::ChangeDot>();
    dot.camera = Ref<GameObject>(eye);
    dot.rayLength = kAimLength;
    dot.cross = Ref<engine::Image>(cross);
    dot.GeneralDoorButton =
        Ref<GameObject>(ActionButton(hud, "GeneralDoorButton", "OPEN", 150, palette::kButton));
    dot.GrabButton = Ref<GameObject>(ActionButton(hud, "GrabButton", "GRAB", 60, palette::kGood));
    dot.InteractableButon =
        Ref<GameObject>(ActionButton(hud, "InteractableButon", "USE", -30, palette::kAccent));
    // These two go to ChangeDot's handlers by name. The door button gets no handler here; the
    // level builder binds it.
    ui::OnClick(*dot.GrabButton->GetComponent<engine::Button>(), dot, "OnGrabObjectButtonClick");
    ui::OnClick(*dot.InteractableButon->GetComponent<engine::Button>(), dot,
                "OnInteractableButtonClick");

    // The reach's button sits apart from the crosshair's, since both may show at once; a bare
    // "GrabButton" finds the crosshair's first.
    GameObject& reachRow = ui::Stretch(hud, "Reach");
    auto& manager = player.AddComponent<game::PlayerManager>();
    manager.GrabButton =
        Ref<GameObject>(ActionButton(reachRow, "GrabButton", "TAKE", 240, palette::kGood));

    // Clear of the banner's strip and, on a tall screen, of the inventory row above it.
    engine::Image& rim = ui::Image(hud, "MoveStick", At(0, 0, 230, 230, 175, 300), "circle",
                                   engine::Color{1, 1, 1, 0.25f});
    auto& stick = rim.Owner().AddComponent<game::MoveStick>();
    engine::Image& knob =
        ui::Image(rim.Owner(), "Knob", At(0.5f, 0.5f, 96, 96), "knob", {1, 1, 1, 0.7f});
    // Presses pass through the knob to the rim, whose object carries the MoveStick.
    knob.raycastTarget = false;
    stick.knob = Ref<GameObject>(knob.Owner());
    rim.Owner().SetActive(false);

    InventoryPanel(hud);

    auto& walk = player.AddComponent<game::FirstPersonController>();
    walk.view = Ref<GameObject>(eye);
    walk.stick = Ref<game::MoveStick>(stick);
    return &player;
}

}  // namespace

void RegisterFirstPersonPlayer(engine::Engine& engine) {
    engine.GetTemplates().Register(kFirstPersonPlayerTemplate, BuildFirstPersonPlayer);
}

GameObject& CreateFirstPersonPlayer(engine::Engine& engine, const std::string& name) {
    RegisterFirstPersonPlayer(engine);
    // The builder names the object after the template, so the caller's name is set afterwards.
    GameObject* player = engine.GetTemplates().Create(kFirstPersonPlayerTemplate, Vector3{},
                                                      engine::Quaternion::Identity());
    player->SetName(name);
    return *player;
}

}  // namespace content
