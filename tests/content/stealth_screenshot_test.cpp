#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/test_scenes/StealthTestLevel.h"
#include "platform/render/camera.h"
#include "screenshot_fixture.h"

namespace {

using namespace content::testing;
using engine::GameObject;
using engine::Vector3;

// The share of a square of `half` pixels round the screen point that is near the colour.
double ShareNearPoint(const RgbaImage& image, Vector3 screen, float half, engine::Color colour) {
    return ShareNear(image, {screen.x - half, screen.y - half, 2 * half, 2 * half}, colour, 60);
}

}  // namespace

// The test room from above and behind the player, a moment into play: the clown on its
// patrol, the ghost, both cameras with their red view cones, the trap and the marker.
TEST(StealthScreenshotTest, TheRoomShowsTheCreaturesAsFiguresAndTheCamerasWithTheirViews) {
    engine::Engine engine;
    std::string why;
    auto renderer = DrawOffscreen(engine, 1280, 720, why);
    if (!renderer) GTEST_SKIP() << why;
    content::StealthTestLevel level = content::BuildStealthTestLevel(engine, {-6, 0, -12});
    GameObject& overview = engine.CreateObject("Overview");
    overview.SetPosition({3, 16, -13});
    overview.LookAt({3, 0, 4});
    auto& camera = overview.AddComponent<engine::Camera>();
    camera.depth = 20;
    camera.fieldOfView = 75;
    camera.backgroundColor = {0.05f, 0.05f, 0.08f, 1};
    camera.clearFlags = engine::CameraClear::SolidColor;
    for (int frame = 0; frame < 45; ++frame) engine.Frame(kFrame);

    RgbaImage image = renderer->Capture();
    ASSERT_FALSE(image.Empty());
    std::filesystem::create_directories(ORBIT_SHOTS_DIR);
    EXPECT_EQ(engine::WritePng(std::string(ORBIT_SHOTS_DIR) + "/stealth_room.png", image), "");

    // The clown's red suit and the ghost's robe stand where the creatures are.
    Vector3 clown =
        camera.WorldToScreenPoint(level.clown->Owner().Position() + Vector3{0, 1.1f, 0});
    EXPECT_GT(ShareNearPoint(image, clown, 3, {0.85f, 0.18f, 0.22f, 1}), 0.15) << "no clown";
    Vector3 ghost =
        camera.WorldToScreenPoint(level.ghost->Owner().Position() + Vector3{0, 0.7f, 0});
    EXPECT_GT(ShareNearPoint(image, ghost, 3, {0.3f, 0.18f, 0.42f, 1}), 0.2) << "no ghost";

    // Face to face with the clown, as its end camera sees it.
    level.clown->EnemyAlive = false;
    GameObject& close = engine.CreateObject("Close");
    Vector3 face = level.clown->Owner().Position() + Vector3{0, 1.4f, 0};
    close.SetPosition(face + level.clown->Owner().Forward() * 3 + Vector3{0.8f, 0.3f, 0});
    close.LookAt(face);
    auto& near = close.AddComponent<engine::Camera>();
    near.depth = 30;
    engine.Frame(kFrame);
    RgbaImage portrait = renderer->Capture();
    EXPECT_EQ(engine::WritePng(std::string(ORBIT_SHOTS_DIR) + "/stealth_clown.png", portrait), "");
    Vector3 suit = near.WorldToScreenPoint(face + Vector3{0, -0.3f, 0});
    int reddish = 0;
    for (int dy = -10; dy < 10; ++dy)
        for (int dx = -10; dx < 10; ++dx) {
            engine::testing::Rgb p = PixelAt(portrait, int(suit.x) + dx, int(suit.y) + dy);
            reddish += p.r > 2 * p.g + 20 && p.r > p.b + 20;
        }
    EXPECT_GT(reddish, 300) << "no clown suit in the middle of the picture";

    // What the player sees once caught: the end camera, face to face with the clown.
    overview.SetActive(false);
    close.SetActive(false);
    level.clown->DeadCamera->SetActive(true);
    engine.Frame(kFrame);
    RgbaImage caught = renderer->Capture();
    EXPECT_EQ(engine::WritePng(std::string(ORBIT_SHOTS_DIR) + "/stealth_end_camera.png", caught),
              "");
    Vector3 nose = level.clown->DeadCamera->GetComponent<engine::Camera>()->WorldToScreenPoint(
        level.clown->Owner().FindChild("Figure/Nose")->Position());
    EXPECT_GT(ShareNearPoint(caught, nose, 4, {1, 0.05f, 0.05f, 1}), 0.5) << "no red nose";
}
