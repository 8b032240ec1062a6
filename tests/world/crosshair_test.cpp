/*
 * Checks the crosshair that looks straight ahead for usable objects, colours itself and offers a
 * button for what it finds. Each test puts a box on the view's line, runs a frame so that the aim
 * is worked out, then presses a button by calling its handler and reads the buttons, references,
 * sounds and log. The frame has to come first, because the handlers act on the object the last aim
 * step stored. Later tests use a lever whose press also changes a light and a bulb.
 */
#include <gtest/gtest.h>

#include <string>

#include "foot_scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "world/foot/ChangeDot.h"
#include "world/foot/ItemToGrab.h"

using namespace foot_test;

namespace {

constexpr int kInteractableLayer = 8;

// A view at the origin looking along +z with the crosshair and its three buttons (hidden),
// and one box three metres ahead that the aim rests on.
struct CrosshairScene : FootServices {
    ChangeDot* dot = nullptr;
    Image* cross = nullptr;
    GameObject* doorButton = nullptr;
    GameObject* grabButton = nullptr;
    GameObject* interactButton = nullptr;

    // The level number matters to some grabs: the Pickup opens the shooting panel in level 1 but
    // not in level 2.
    explicit CrosshairScene(int level = 4) : FootServices(level) {
        engine.Layers().Define(kInteractableLayer, "Interactable");
        GameObject& eye = engine.CreateObject("Main Camera");
        cross = &engine.CreateObject("cross").AddComponent<Image>();
        doorButton = &Hidden("GeneralDoorButton");
        grabButton = &Hidden("GrabButton");
        interactButton = &Hidden("InteractableButon");
        dot = &engine.CreateObject("Player").AddComponent<ChangeDot>();
        dot->camera = Ref<GameObject>(eye);
        // With a reach of 5, a box at the default distance of 3 is hit, while one at 7 has its
        // near face at 6.5 and is missed.
        dot->rayLength = 5;
        dot->cross = Ref<Image>(*cross);
        dot->GeneralDoorButton = Ref<GameObject>(doorButton);
        dot->GrabButton = Ref<GameObject>(grabButton);
        dot->InteractableButon = Ref<GameObject>(interactButton);
    }

    // A one-metre box on the view's line at `distance`.
    GameObject& Target(const std::string& name, const std::string& tag, int layer,
                       float distance = 3) {
        GameObject& box = Wall(name, {0, 0, distance}, {1, 1, 1});
        box.SetTag(tag);
        box.SetLayer(layer);
        return box;
    }

    // Names the visible buttons in a fixed order, each followed by a space, so two at once read as
    // "door grab " whichever appeared first.
    std::string Buttons() const {
        std::string shown;
        if (doorButton->ActiveSelf()) shown += "door ";
        if (grabButton->ActiveSelf()) shown += "grab ";
        if (interactButton->ActiveSelf()) shown += "interact ";
        return shown;
    }
    bool Red() const { return cross->color == ChangeDot::kAimRed; }
};

// The layer alone decides the red colour, and the tag then picks the button. That is why an
// untagged box on the layer turns the crosshair red but shows no button, and a door on the default
// layer does neither.
TEST(Crosshair, LayerAndTagDecideTheColourTheButtonAndTheAimedObject) {
    struct Case {
        const char* what;
        const char* tag;
        int layer;
        float distance;
        bool red;
        const char* buttons;
    } cases[] = {
        {"door on the Interactable layer", "door", kInteractableLayer, 3, true, "door "},
        {"collectable on the Interactable layer", "Usable", kInteractableLayer, 3, true, "grab "},
        {"switch on the Interactable layer", "Interactable", kInteractableLayer, 3, true,
         "interact "},
        {"other tag on the Interactable layer", "Untagged", kInteractableLayer, 3, true, ""},
        {"door on the default layer", "door", 0, 3, false, ""},
        {"collectable on the default layer", "Usable", 0, 3, false, ""},
        {"switch tag on another layer", "Interactable", 9, 3, false, ""},
        {"door beyond the ray's length", "door", kInteractableLayer, 7, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrosshairScene s;
        GameObject& target = s.Target("Thing", c.tag, c.layer, c.distance);
        s.Frames(1);
        EXPECT_EQ(s.Red(), c.red);
        EXPECT_EQ(s.Buttons(), c.buttons);
        std::string tag = c.tag;
        bool aimed = c.red;
        // Both sides are booleans, so this also checks that the reference does not point at the
        // target when the layer, tag or distance is wrong.
        EXPECT_EQ(s.dot->GeneralDoor.Get() == &target, aimed && tag == "door");
        EXPECT_EQ(s.dot->GrabObject.Get() == &target, aimed && tag == "Usable");
        EXPECT_EQ(s.dot->InteractableObject.Get() == &target, aimed && tag == "Interactable");
        // A box within reach is hit whatever its layer: it logs the In line, and the Out line as
        // well when the layer is not the interactive one. The door at 7 metres logs neither.
        bool hit = c.distance < s.dot->rayLength;
        EXPECT_EQ(s.log.Count("ThingIn check"), hit ? 1 : 0);
        EXPECT_EQ(s.log.Count("ThingOut check"), hit && !c.red ? 1 : 0);
    }
}

// Buttons go only when the aim leaves the layer: moving from one interactive object to
// another keeps the first one's button and reference.
TEST(Crosshair, ButtonsStayWhileTheAimMovesAlongTheLayerAndGoOffIt) {
    CrosshairScene s;
    GameObject& doll = s.Target("Doll", "Usable", kInteractableLayer);
    s.Frames(1);
    // The door is placed exactly where the doll was, so the doll has to be out of the way for the
    // ray to reach the door.
    doll.SetActive(false);
    GameObject& door = s.Target("Door", "door", kInteractableLayer);
    s.Frames(1);
    EXPECT_EQ(s.Buttons(), "door grab ");
    EXPECT_EQ(s.dot->GrabObject.Get(), &doll);
    EXPECT_EQ(s.dot->GeneralDoor.Get(), &door);

    door.SetActive(false);
    // The new box keeps the door tag but is off the layer, which shows that the tag alone cannot
    // hold the buttons.
    s.Target("Wall", "door", 0);
    s.Frames(1);
    EXPECT_EQ(s.Buttons(), "");
    EXPECT_FALSE(s.Red());
    EXPECT_FALSE(s.dot->GrabObject || s.dot->GeneralDoor || s.dot->InteractableObject);
}

// The object's name decides what a grab does: the Lamp has an ItemToGrab just like the Doll and
// the Bear, yet it plays no effect and stays.
TEST(Crosshair, TheGrabButtonActsOnTheAimedCollectableByName) {
    struct Case {
        const char* name;
        int level;
        bool withItemToGrab;
        int grabEffects;
        bool removed;
        bool shootingPanel;
    } cases[] = {
        {"Pickup", 1, false, 1, false, true},     {"Pickup", 2, false, 1, false, false},
        {"Doll", 4, true, 1, true, false},        {"Bear", 4, true, 1, true, false},
        {"Ammo_AK47", 4, false, 1, false, false}, {"Lamp", 4, true, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in level " + std::to_string(c.level));
        CrosshairScene s(c.level);
        GameObject& item = s.Target(c.name, "Usable", kInteractableLayer);
        if (c.withItemToGrab) item.AddComponent<ItemToGrab>();
        // Taken before the press; it empties once the object is destroyed, so the removal can be
        // checked without touching a dead object.
        Ref<GameObject> kept(item);
        s.Frames(1);
        s.dot->OnGrabObjectButtonClick();
        // Removal waits for the end of the frame, so one must run before kept is checked.
        s.Frames(1);
        EXPECT_EQ(s.log.Count("Grabber"), std::string(c.name) == "Ammo_AK47" ? 2 : 1);
        EXPECT_EQ(s.log.Count("Check C=Grabber"), std::string(c.name) == "Ammo_AK47" ? 1 : 0);
        EXPECT_EQ(s.Played("grab"), c.grabEffects);
        EXPECT_EQ(!kept, c.removed);
        EXPECT_EQ(s.hud->ShootingPanel->ActiveSelf(), c.shootingPanel);
    }
}

// The doll goes at the end of the frame while the crosshair still rests on it: a second press
// before then plays the effect again and takes nothing more, and the next aim step finds
// nothing there and takes the button and the aim away.
TEST(Crosshair, ACollectableGrabbedWhileAimedAtLeavesNoDanglingAim) {
    CrosshairScene s;
    GameObject& doll = s.Target("Doll", "Usable", kInteractableLayer);
    auto& item = doll.AddComponent<ItemToGrab>();
    Ref<ItemToGrab> kept(item);
    s.Frames(1);
    s.dot->OnGrabObjectButtonClick();
    // Nothing runs between the two presses, so the aim still holds the doll and the effect plays
    // twice.
    s.dot->OnGrabObjectButtonClick();
    EXPECT_EQ(s.Played("grab"), 2);
    EXPECT_TRUE(s.grabButton->ActiveSelf()) << "only a later aim step hides the button";
    // This frame's aim still sees it; it goes at the frame's end.
    s.Frames(2);
    EXPECT_FALSE(kept);
    EXPECT_EQ(s.Buttons(), "");
    EXPECT_FALSE(s.Red());
    EXPECT_FALSE(s.dot->GrabObject);
    // With the aim gone a press has nothing to act on, and the effect count stays at 2.
    s.dot->OnGrabObjectButtonClick();
    EXPECT_EQ(s.Played("grab"), 2);
}

TEST(Crosshair, AnItemIsGrabbedOnceHoweverOftenItIsAskedTo) {
    CrosshairScene s;
    // The default layer keeps the crosshair out of this test; the item is asked directly.
    GameObject& bear = s.Target("Bear", "Usable", 0);
    auto& item = bear.AddComponent<ItemToGrab>();
    item.GrabThisItem();
    // The mark is set by the first call itself, before the object goes, so the second call in the
    // same frame can see it.
    EXPECT_TRUE(item.Grabbed);
    item.GrabThisItem();
    s.Frames(1);
    EXPECT_EQ(s.engine.Find("Bear", true), nullptr);
}

// The lever in front of the view, its handle the first child, and the light and bulb it
// switches.
struct LeverScene : CrosshairScene {
    GameObject* handle = nullptr;
    GameObject* light = nullptr;
    MeshRenderer* bulb = nullptr;
    // The scene keeps its own hold on the shared material, so a test can look at the original
    // after the bulb has switched to a copy.
    std::shared_ptr<Material> sharedGlass = std::make_shared<Material>("Glass");

    // The name can be changed while the tag stays the same, which gives another object that offers
    // the interact button but is not the lever.
    explicit LeverScene(const std::string& name = "Lever") {
        GameObject& lever = Target(name, "Interactable", kInteractableLayer);
        handle = &engine.CreateObject("Handle", &lever);
        light = &Hidden("CoffageLight");
        GameObject& glass = engine.CreateObject("LightBulb");
        bulb = &glass.AddComponent<MeshRenderer>(PrimitiveType::Sphere, sharedGlass);
        dot->CoffageLight = Ref<GameObject>(light);
        dot->LightBulb = Ref<GameObject>(glass);
        // One frame lets the aim settle on the lever, so a test can press at once.
        Frames(1);
    }
};

TEST(Crosshair, TheLeverTurnsItsHandleLightsTheCottageAndTurnsTheBulbYellowOnEveryPress) {
    LeverScene s;
    EXPECT_EQ(s.Buttons(), "interact ");
    // The second press has to end in the same state as the first: the light stays on instead of
    // toggling, and the handle ends at the same pose instead of turning further.
    for (int press = 1; press <= 2; ++press) {
        SCOPED_TRACE("press " + std::to_string(press));
        s.dot->OnInteractableButtonClick();
        EXPECT_EQ(s.Played("PowerButton"), press);
        EXPECT_TRUE(s.light->ActiveSelf());
        EXPECT_EQ(s.bulb->SharedMaterial()->GetColor("_Color"), ChangeDot::kBulbYellow);
        // The handle turns over time, so the pose is read only after 1.1 seconds.
        s.Run(1.1);
        Quaternion pulled = Quaternion::Euler(0, 90, 180);
        // A quaternion and its negative are the same rotation, hence the absolute value. A result
        // above 0.9999 means the handle is within about 1.6 degrees of the pose.
        EXPECT_GT(std::abs(Dot(s.handle->LocalRotation(), pulled)), 0.9999f);
    }
    // The bulb's own copy turns yellow, not the glass every other bulb shares.
    EXPECT_EQ(s.sharedGlass->GetColor("_Color"), Color::White());
}

// The sleeping bag has the lever's tag, layer and child, so only its name can keep the press from
// working the light, the bulb and the handle.
TEST(Crosshair, TheSleepingBagOffersTheInteractButtonThatDoesNothing) {
    LeverScene s("sleeping bag");
    EXPECT_EQ(s.Buttons(), "interact ");
    s.dot->OnInteractableButtonClick();
    // Waits as long as the lever's turn takes, so a handle that had wrongly started to move would
    // show it.
    s.Run(1.1);
    EXPECT_EQ(s.Played("PowerButton"), 0);
    EXPECT_FALSE(s.light->ActiveSelf());
    EXPECT_GT(std::abs(Dot(s.handle->LocalRotation(), Quaternion::Identity())), 0.9999f);
    EXPECT_EQ(s.bulb->SharedMaterial()->GetColor("_Color"), Color::White());
}

}  // namespace
