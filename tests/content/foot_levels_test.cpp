/*
 * Plays the on-foot levels, 4 and 8, in the real gameplay scene and checks the rig, the look drag,
 * the navigation mesh, the house's pieces and what the buttons do. Each test builds its own
 * FootLevel, so taken items and lit lamps do not carry over to the next. The interaction tests
 * share one order: Stand places the player and runs six frames so that aim and reach can settle,
 * Shown confirms that the button is up, Click presses it over two frames, and the level's objects
 * are then read for the result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/foot/FirstPersonPlayer.h"
#include "content/scenes/Scenes.h"
#include "foot_level_fixture.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/navigation/navigation.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "world/foot/ChangeDot.h"
#include "world/foot/InventoryPannelManager.h"
#include "world/foot/PlayerManager.h"

namespace {

using namespace foot_level_test;

// Runs the four pairs of mode and level, each in a fresh engine, and checks that the rig for that
// pair is the one in charge: its camera is the main one and its ChangeDot holds the static
// Instance.
TEST(FootLevels, EachIsPlayedByTheFirstPersonPlayerWithItsModesWeapon) {
    for (int mode : {1, 2})
        for (int level : {4, 8}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", level " + std::to_string(level));
            FootLevel s(mode, level);
            ASSERT_TRUE(s.player && s.ground);
            EXPECT_TRUE(s.player->ActiveSelf() && s.ground->ActiveSelf());
            EXPECT_TRUE(s.player->CompareTag("Player"));
            // The rig's child order matters: child 0 is the camera, which Stand also pitches, and
            // child 1 is the caught view, which must stay off during play.
            EXPECT_EQ(engine::Camera::Main(s.engine),
                      s.player->Child(0)->GetComponent<engine::Camera>());
            EXPECT_EQ(s.player->Child(1)->Name(), content::kCaughtViewName);
            EXPECT_FALSE(s.player->Child(1)->ActiveSelf());
            EXPECT_EQ(game::ChangeDot::Instance.Get(), s.player->GetComponent<game::ChangeDot>())
                << "a rig of another level took the crosshair's shared instance";
            EXPECT_NE(s.player->FindChild(mode == 1 ? "FirstPersonCamera/Lasers1"
                                                    : "FirstPersonCamera/RocketLauncher"),
                      nullptr);
            EXPECT_NE(s.ground->FindChild("StealthPieces"), nullptr);
        }
}

// The HUD's look pad under everything turns the player on foot, as it turns the planet
// elsewhere: a drag to the right of a fifth of the screen's height turns it by 40 degrees.
TEST(FootLevels, ADragAnywhereLooksRound) {
    // The drag covers 444 - 300 = 144 pixels, a fifth of the fixture's 720 pixel height, in four
    // moves of 36 with a frame after each.
    FootLevel s(2, 4);
    float before = s.player->EulerAngles().y;
    s.input.Feed(engine::InputEvent::PointerDown({300, 400}));
    s.Frames(1);
    for (int step = 1; step <= 4; ++step) {
        s.input.Feed(engine::InputEvent::PointerMove({300.0f + 36 * step, 400}));
        s.Frames(1);
    }
    s.input.Feed(engine::InputEvent::PointerUp({444, 400}));
    s.Frames(2);
    // The subtraction does not wrap, so the starting yaw must leave room for a 40 degree turn
    // without crossing the point where the angle starts over.
    EXPECT_NEAR(s.player->EulerAngles().y - before, 40, 0.5f);
}

// Creatures walk the floors: from where the player starts, through the door gaps, to the far
// room.
TEST(FootLevels, TheFloorsCarryANavigationMeshThroughTheDoorways) {
    struct Case {
        int level;
        Vector3 farRoom;
    } cases[] = {{4, {1, 0, 26.5f}}, {8, {2, 0, 22}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FootLevel s(1, c.level);
        auto& navigation = s.engine.System<engine::Navigation>();
        ASSERT_TRUE(navigation.EnsureMesh());
        std::vector<Vector3> path = navigation.FindPath({0, 0, 0}, c.farRoom);
        // Guards path.back() below, which must not be called on an empty path.
        ASSERT_GE(path.size(), 2u);
        Vector3 end = path.back();
        // Height is left out, so only the ground distance counts; a route that stops short at a
        // doorway ends well over half a metre away and fails.
        EXPECT_LT(std::hypot(end.x - c.farRoom.x, end.z - c.farRoom.z), 0.5f)
            << "the walk ends at " << end.x << ", " << end.z << " after " << path.size()
            << " corners";
    }
}

TEST(FootLevels, TheHouseCarriesItsPiecesWithTheTagsAndLayerTheCrosshairReads) {
    struct Case {
        const char* name;
        const char* tag;
        bool interactableLayer;
    } cases[] = {
        {"Doll", "Usable", true},
        {"Bear", "Usable", true},
        {"Pickup", "Usable", true},
        {"Ammo_AK47", "Usable", true},
        {"Lever", "Interactable", true},
        {"sleeping bag", "Interactable", true},
        {"Baby", "Interactable", true},
        {"FrontDoorHinge/FrontDoor", "door", true},
        {"Laptop", "itemstoGrab", false},
        {"mobile", "itemstoGrab", false},
        {"DiamondRing", "itemstoGrab", false},
        {"Cashbox", "itemstoGrab", false},
    };
    FootLevel s(1, 4);
    int interactable = s.engine.Layers().NameToLayer("Interactable");
    // A negative index would match no piece's layer, and the rows that expect false would then
    // pass without proving anything.
    ASSERT_GE(interactable, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* piece = s.ground->FindChild(c.name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->Tag(), c.tag);
        // Compares two booleans, so the itemstoGrab rows also fail if their piece sits on the
        // Interactable layer.
        EXPECT_EQ(piece->Layer() == interactable, c.interactableLayer);
    }
    // The light has to start off, or the lever test's check that it is on would prove nothing.
    EXPECT_FALSE(s.ground->FindChild("CoffageLight")->ActiveSelf());
}

// The doll, grabbed through the real button while the crosshair rests on it, goes at the end
// of that frame; the crosshair then finds nothing there, and nothing dangles.
TEST(FootLevels, TheDollGrabbedThroughTheButtonGoesAndTheCrosshairLetsGo) {
    FootLevel s(1, 4);
    s.Stand({-4.6f, 0.02f, 21.9f}, 180, 25);
    // Click has its own assertion, but a fatal failure there returns only from Click; asserting
    // here ends the test.
    ASSERT_TRUE(s.Shown("FootHud/GrabButton")) << "the crosshair does not rest on the doll";
    EXPECT_EQ(s.player->GetComponent<game::ChangeDot>()->cross->color, game::ChangeDot::kAimRed);
    // Taken before the click, because the doll is destroyed by it; the Ref then tests false where
    // a raw pointer would dangle.
    engine::Ref<GameObject> doll(s.ground->FindChild("Doll"));
    s.Click("FootHud/GrabButton");
    EXPECT_FALSE(doll);
    s.Frames(2);
    EXPECT_FALSE(s.Shown("FootHud/GrabButton"));
    EXPECT_FALSE(s.player->GetComponent<game::ChangeDot>()->GrabObject);
}

// The house's finds wait dimmed in the panel; walking up to the laptop offers it, and the
// press counts it and shows it in full colour.
TEST(FootLevels, ACarryableTakenByHandShowsInTheInventory) {
    FootLevel s(1, 4);
    // Looks the slot up afresh on each call, so the same lambda reads the alpha before and after
    // the grab; the slot must exist, as nothing checks for null.
    auto alpha = [&](const char* slot) {
        return s.player->FindChild(std::string("FootHud/InventoryPannel/") + slot)
            ->GetComponent<engine::Image>()
            ->color.a;
    };
    EXPECT_TRUE(s.Shown("FootHud/InventoryPannel/ChestBox"));
    ASSERT_TRUE(s.Shown("FootHud/InventoryPannel/Laptop"));
    EXPECT_FLOAT_EQ(alpha("Laptop"), game::InventoryPannelManager::kToFindAlpha);
    // Yaw 180 faces towards smaller z.
    s.Stand({3.1f, 0.02f, 22.9f}, 180, 0);
    ASSERT_TRUE(s.Shown("FootHud/Reach/GrabButton"));
    s.Click("FootHud/Reach/GrabButton");
    EXPECT_EQ(s.player->GetComponent<game::PlayerManager>()->grabObj, 3);
    // Unlike the doll, the laptop is only switched off, so it can still be found by name.
    EXPECT_FALSE(s.ground->FindChild("Laptop")->ActiveSelf());
    EXPECT_TRUE(s.Shown("FootHud/InventoryPannel/Laptop"));
    EXPECT_FLOAT_EQ(alpha("Laptop"), 1);
    // An untouched slot stays dimmed, which shows that the grab brightened the laptop's slot and
    // not the whole panel.
    EXPECT_FLOAT_EQ(alpha("mobile"), game::InventoryPannelManager::kToFindAlpha);
}

// The lever lights the cottage: the crosshair's interact button, then the lamp and the bulb.
TEST(FootLevels, TheLeverLightsTheCottage) {
    FootLevel s(1, 4);
    s.Stand({-4.9f, 0.02f, 22.5f}, -90, 15);
    ASSERT_TRUE(s.Shown("FootHud/InteractableButon"));
    s.Click("FootHud/InteractableButon");
    EXPECT_TRUE(s.ground->FindChild("CoffageLight")->ActiveSelf());
}

}  // namespace
