#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "content/scenes/Scenes.h"
#include "content/scenes/UiLayout.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/render/camera.h"
#include "screenshot_fixture.h"
#include "world/foot/InventoryPannelManager.h"
#include "world/stealth/EnemyDirection.h"
#include "world/stealth/EnemyScript.h"
#include "world/stealth/PatrolCatch.h"

namespace {

using namespace content::testing;
using engine::Vector3;

// An on-foot level of the real gameplay scene, drawn offscreen; paths are from the level's
// player rig, which carries the crosshair, its buttons and the inventory panel.
class FootScreenshots : public ScreenshotTest {
  protected:
    FootScreenshots() : ScreenshotTest("") {}

    // Straight into the level, the opening eye and the objective put away.
    void Play(int mode, int level) {
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(content::kGamePlayScene);
        Run(2 * kFrame);
        for (const char* shown : {"HUD/EyeOpener", "ObjectivePannel"})
            if (GameObject* object = engine.Find(shown, true)) object->SetActive(false);
        std::string name = "Mode" + std::to_string(mode) + "Level" + std::to_string(level);
        root = name + "Player/";
        ground = engine.Find(name + "Planet");
        player = engine.Find(name + "Player");
        ASSERT_TRUE(ground && player);
    }

    void Stand(Vector3 at, float yaw, float pitch) {
        player->SetPosition(at);
        player->SetEulerAngles({0, yaw, 0});
        player->Child(0)->SetLocalEulerAngles({pitch, 0, 0});
        Run(0.3);
    }

    // Stands the player `metres` south of the creature, facing it, until `caught` holds.
    void StandToBeCaught(GameObject& creature, float metres, const std::function<bool()>& caught) {
        Vector3 at = creature.Position();
        Stand({at.x, 0.02f, at.z - metres}, 0, 0);
        for (int frame = 0; !caught() && frame < 300; ++frame) Run(kFrame);
        ASSERT_TRUE(caught()) << creature.Name() << " never caught the player";
    }

    // The crosshair is red on what it rests on, with the button that fits.
    void CheckAimedRed(const RgbaImage& image, const char* button) {
        std::optional<ScreenRect> cross = RectOf("FootHud/cross");
        ASSERT_TRUE(cross);
        EXPECT_GT(ShareNear(image, *cross, {1, 0, 0, 1}, 50), 0.05) << "the crosshair is not red";
        EXPECT_TRUE(Object(std::string("FootHud/") + button)->ActiveInHierarchy());
    }

    // Caught: the player's own controls are gone, and the creature's end camera, drawn over
    // everything, shows its face, a `colour` part of it near the middle of the screen.
    void CheckEndCamera(const RgbaImage& image, GameObject& creature, const char* part,
                        Color colour) {
        EXPECT_FALSE(Object("FootHud")->ActiveInHierarchy());
        GameObject* camera = creature.FindChild("DeadCamera");
        ASSERT_TRUE(camera && camera->ActiveInHierarchy());
        Vector3 at = camera->GetComponent<engine::Camera>()->WorldToScreenPoint(
            creature.FindChild(part)->Position());
        EXPECT_GT(ShareNear(image, {at.x - 4, at.y - 4, 8, 8}, colour, 60), 0.5)
            << "no " << part << " where the end camera looks";
    }

    GameObject* ground = nullptr;
    GameObject* player = nullptr;
};

// The house, laser in hand: in the living room, aiming at the lever (the crosshair red and
// the USE button up), the marker over the lever with its distance, the inventory panel along
// the bottom; then caught by the ghost in the yard, as its end camera sees the player.
TEST_P(FootScreenshots, TheHouseShowsAimMarkerInventoryAndTheGhostsEndCamera) {
    Play(1, 4);
    if (HasFatalFailure()) return;
    Stand({-2.4f, 0.02f, 22.5f}, -90, 4);
    RgbaImage aimed = Shoot("house_lever");
    CheckAimedRed(aimed, "InteractableButon");
    auto* marker = ground->GetComponentInChildren<game::EnemyDirection>();
    ASSERT_TRUE(marker && marker->WayPoint && marker->WayPoint->ActiveInHierarchy());
    std::optional<ScreenRect> badge = engine::ScreenRectOf(*marker->WayPoint);
    ASSERT_TRUE(badge);
    EXPECT_TRUE(InsideScreen("the marker", *badge));
    long metres = std::lround(engine::Distance(marker->Owner().Position(), player->Position()));
    EXPECT_EQ(marker->Distance->text, std::to_string(metres) + "m");
    // Nothing is taken yet: every slot's face shows its colour dimmed over the panel.
    const float dim = game::InventoryPannelManager::kToFindAlpha;
    const Color button = content::ui::palette::kButton;
    for (const char* slot : {"ChestBox", "Lamp1", "Laptop"}) {
        std::optional<ScreenRect> face = RectOf(std::string("FootHud/InventoryPannel/") + slot);
        ASSERT_TRUE(face) << slot;
        engine::testing::Rgb under =
            engine::testing::PixelAt(aimed, int(face->x) - 3, int(face->y + face->height / 2));
        auto mix = [dim](float mine, int below) { return mine * dim + below / 255.0f * (1 - dim); };
        Color dimmed{mix(button.r, under.r), mix(button.g, under.g), mix(button.b, under.b), 1};
        EXPECT_GT(ShareNear(aimed, *face, dimmed, 20), 0.4) << slot << " is not shown dimmed";
        EXPECT_LT(ShareNear(aimed, *face, button), 0.1) << slot << " shows as taken";
    }

    GameObject& ghost = *ground->FindChild("Ghost");
    auto* catcher = ghost.GetComponent<game::PatrolCatch>();
    StandToBeCaught(ghost, 4, [catcher] { return catcher->Caught; });
    if (HasFatalFailure()) return;
    Run(0.3);
    CheckEndCamera(Shoot("house_caught"), ghost, "Figure/EyeLeft", {0.7f, 1.0f, 0.3f, 1});
}

// The hunt, launcher in hand: looking down at the trap's lever, far from the clown (red
// crosshair, USE up), then caught by the clown, face to face with it through its end camera.
TEST_P(FootScreenshots, TheHuntShowsTheTrapAimedAndTheClownsEndCamera) {
    Play(2, 8);
    if (HasFatalFailure()) return;
    Stand({8, 0.02f, 5.2f}, 0, 30);
    CheckAimedRed(Shoot("hunt_trap"), "InteractableButon");

    GameObject& clown = *ground->FindChild("Clown");
    auto* hunter = clown.GetComponent<game::EnemyScript>();
    StandToBeCaught(clown, 6, [hunter] { return hunter->PlayerCaptured; });
    if (HasFatalFailure()) return;
    Run(0.4);
    CheckEndCamera(Shoot("hunt_caught"), clown, "Figure/Nose", {1, 0.05f, 0.05f, 1});
}

INSTANTIATE_TEST_SUITE_P(Phone, FootScreenshots, PhoneOrientations(), OrientationName);

}  // namespace
