#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/FirstPersonPlayer.h"
#include "content/Scenes.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/navigation/navigation.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "world/ChangeDot.h"
#include "world/InventoryPannelManager.h"
#include "world/PlayerManager.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60;

// The real gameplay scene started in an on-foot level, its objective panel put away.
struct FootLevel {
    engine::Engine engine;
    engine::InputSystem& input = engine.System<engine::InputSystem>();
    int mode, level;
    GameObject* player = nullptr;
    GameObject* ground = nullptr;

    FootLevel(int m, int l) : mode(m), level(l) {
        engine::Screen::Of(engine).SetSize(1280, 720);
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(content::kGamePlayScene);
        Frames(2);
        engine.Find("ObjectivePannel")->SetActive(false);
        std::string name = "Mode" + std::to_string(mode) + "Level" + std::to_string(level);
        player = engine.Find(name + "Player");
        ground = engine.Find(name + "Planet");
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }

    // Stands the player at `at` (on the ground), turned `yaw` degrees, looking `pitch` down.
    void Stand(Vector3 at, float yaw, float pitch) {
        player->SetPosition(at);
        player->SetEulerAngles({0, yaw, 0});
        player->Child(0)->SetLocalEulerAngles({pitch, 0, 0});
        Frames(6);
    }

    // A click as a player makes it: down in one frame, up in the next, on the button's middle.
    void Click(const std::string& path) {
        GameObject* button = player->FindChild(path);
        ASSERT_TRUE(button && button->ActiveInHierarchy()) << path << " is not shown";
        engine::Vector2 at = engine::ScreenRectOf(*button)->Center();
        input.Feed(engine::InputEvent::PointerDown(at));
        Frames(1);
        input.Feed(engine::InputEvent::PointerUp(at));
        Frames(1);
    }

    bool Shown(const std::string& path) const {
        GameObject* object = player->FindChild(path);
        return object && object->ActiveInHierarchy();
    }
};

TEST(FootLevels, EachIsPlayedByTheFirstPersonPlayerWithItsModesWeapon) {
    for (int mode : {1, 2})
        for (int level : {4, 8}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", level " + std::to_string(level));
            FootLevel s(mode, level);
            ASSERT_TRUE(s.player && s.ground);
            EXPECT_TRUE(s.player->ActiveSelf() && s.ground->ActiveSelf());
            EXPECT_TRUE(s.player->CompareTag("Player"));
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
    EXPECT_NEAR(s.player->EulerAngles().y - before, 40, 0.5f);
}

// Creatures walk the floors: from where the player starts, through the door gaps, to the far
// room.
TEST(FootLevels, TheFloorsCarryANavigationMeshThroughTheDoorways) {
    struct Case {
        int level;
        Vector3 farRoom;
    } cases[] = {{4, {1, 0, 16.5f}}, {8, {2, 0, 22}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FootLevel s(1, c.level);
        auto& navigation = s.engine.System<engine::Navigation>();
        ASSERT_TRUE(navigation.EnsureMesh());
        std::vector<Vector3> path = navigation.FindPath({0, 0, 0}, c.farRoom);
        ASSERT_GE(path.size(), 2u);
        Vector3 end = path.back();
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
    ASSERT_GE(interactable, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* piece = s.ground->FindChild(c.name);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->Tag(), c.tag);
        EXPECT_EQ(piece->Layer() == interactable, c.interactableLayer);
    }
    EXPECT_FALSE(s.ground->FindChild("CoffageLight")->ActiveSelf());
}

// The doll, grabbed through the real button while the crosshair rests on it, goes at the end
// of that frame; the crosshair then finds nothing there, and nothing dangles.
TEST(FootLevels, TheDollGrabbedThroughTheButtonGoesAndTheCrosshairLetsGo) {
    FootLevel s(1, 4);
    s.Stand({-4.6f, 0.02f, 11.9f}, 180, 25);
    ASSERT_TRUE(s.Shown("FootHud/GrabButton")) << "the crosshair does not rest on the doll";
    EXPECT_EQ(s.player->GetComponent<game::ChangeDot>()->cross->color, game::ChangeDot::kAimRed);
    engine::Ref<GameObject> doll(s.ground->FindChild("Doll"));
    s.Click("FootHud/GrabButton");
    EXPECT_FALSE(doll);
    s.Frames(2);
    EXPECT_FALSE(s.Shown("FootHud/GrabButton"));
    EXPECT_FALSE(s.player->GetComponent<game::ChangeDot>()->GrabObject);
}

// Walking up to the laptop offers it; the press counts it and shows it in the panel.
TEST(FootLevels, ACarryableTakenByHandShowsInTheInventory) {
    FootLevel s(1, 4);
    EXPECT_TRUE(s.Shown("FootHud/InventoryPannel/ChestBox"));
    EXPECT_FALSE(s.Shown("FootHud/InventoryPannel/Laptop"));
    s.Stand({3.1f, 0.02f, 12.9f}, 180, 0);
    ASSERT_TRUE(s.Shown("FootHud/Reach/GrabButton"));
    s.Click("FootHud/Reach/GrabButton");
    EXPECT_EQ(s.player->GetComponent<game::PlayerManager>()->grabObj, 3);
    EXPECT_FALSE(s.ground->FindChild("Laptop")->ActiveSelf());
    EXPECT_TRUE(s.Shown("FootHud/InventoryPannel/Laptop"));
}

// The lever lights the cottage: the crosshair's interact button, then the lamp and the bulb.
TEST(FootLevels, TheLeverLightsTheCottage) {
    FootLevel s(1, 4);
    s.Stand({-4.9f, 0.02f, 12.5f}, -90, 15);
    ASSERT_TRUE(s.Shown("FootHud/InteractableButon"));
    s.Click("FootHud/InteractableButon");
    EXPECT_TRUE(s.ground->FindChild("CoffageLight")->ActiveSelf());
}

}  // namespace
