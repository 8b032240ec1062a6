#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/levels/LaserLevelBuilder.h"
#include "content/levels/LevelTable.h"
#include "laser_scene.h"
#include "level/GamePlayHandler.h"
#include "world/laser/SwitchLasersScript.h"

using namespace laser_test;

namespace {

// Levels 4 and 8 are played on foot.
constexpr int kPlanetLevels[] = {1, 2, 3, 5, 6, 7, 9};

// A laser level as the gameplay scene sets it up: built by the level builder, started by
// the level controller, with the HUD around it.
struct PlayedLevel : LaserServices {
    content::LaserLevelLayout layout;
    content::LevelRig rig;
    float levelTime = 0;
    GameObject* earth = nullptr;
    int shapeCount = 0;

    explicit PlayedLevel(int level, const content::LaserLevelLayout& chosen)
        : LaserServices(level), layout(chosen) {
        rig = content::BuildLaserLevel(engine, level, layout);
        levelTime = content::Levels().Levels.at(static_cast<size_t>(level - 1)).LaserTime;
        GameObject& hudRoot = engine.CreateObject("Mode1Hud");
        hudRoot.SetActive(false);
        auto& controller = engine.CreateObject("GamePlayHandler").AddComponent<GamePlayHandler>();
        controller.GameModes.resize(2);
        controller.GameModes[0].GameLevel.resize(9);
        LevelSetting& setting = controller.GameModes[0].GameLevel[static_cast<size_t>(level - 1)];
        setting.Time = levelTime;
        setting.Planet = rig.Planet;
        setting.Player = rig.Player;
        controller.vUi = {Ref<GameObject>(hudRoot), Ref<GameObject>(hudRoot)};
        Frames(2);
        earth = rig.Planet->FindChild("Earth");
        shapeCount = static_cast<int>(Shapes().size());
    }
    explicit PlayedLevel(int level) : PlayedLevel(level, content::DefaultLaserLevelLayout(level)) {}

    std::vector<GameObject*> Shapes() const {
        const auto& live = engine.ActiveWithTag("shape");
        return {live.begin(), live.end()};
    }
    GameObject& Shape(int number) const {
        return *earth->FindChild("Shape" + std::to_string(number));
    }
    // The builder numbers the shapes of the side facing the camera first.
    int ShapeCount() const { return shapeCount; }
    int NearShapes() const {
        int near = 0;
        while (near < shapeCount && Shape(near + 1).LocalPosition().z < 0) ++near;
        return near;
    }

    bool Completed() const { return log.Contains("LEVEL COMPLETE"); }
    bool Failed() const { return log.Contains("LEVEL Failked"); }

    // A press at the main camera's view of the shape's position, as a control script's
    // "click" makes it; true when the shape went.
    bool Click(int number) {
        GameObject& shape = Shape(number);
        Tap(ScreenPoint(shape.Position()));
        return !shape.ActiveSelf();
    }
};

// Plays to win through the pointer and the look axis only, as a control script would: click
// the shapes of the near side by name, wait for the beam to go out, turn the planet half
// round with the "Mouse X" look axis (at its default speed 0.5 turns it 5 degrees a frame),
// click the rest, and wait for the completion panel.
void PlayAsScripted(PlayedLevel& s) {
    for (int k = 1; k <= s.NearShapes(); ++k) EXPECT_TRUE(s.Click(k)) << "Shape" << k;
    int far = s.ShapeCount() - s.NearShapes();
    if (far > 0) {
        s.Run(s.layout.DisableDelay + 0.1);
        for (int frame = 0; frame < 36; ++frame) {
            s.input.Feed(InputEvent::Axis("Mouse X", 0.5f, static_cast<float>(kFrame)));
            s.Frames(1);
        }
        for (int k = s.NearShapes() + 1; k <= s.ShapeCount(); ++k)
            EXPECT_TRUE(s.Click(k)) << "Shape" << k;
    }
    while (!s.Completed() && !s.Failed() && s.Now() < s.levelTime) s.Frames(1);
}

}  // namespace

TEST(LaserLevels, EveryLevelIsWonByClickingItsShapesAndTurningThePlanetWithinItsTime) {
    for (int level : kPlanetLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayedLevel s(level);
        ASSERT_NE(s.earth, nullptr);
        EXPECT_EQ(s.ShapeCount(), s.layout.ShapeCount);
        if (level > 1) {
            EXPECT_GE(s.ShapeCount() - s.NearShapes(), 2) << "nothing to turn the planet for";
            // The far side's shapes cannot be reached before the planet turns: a press on
            // one hits the planet in front of it.
            EXPECT_FALSE(s.Click(s.ShapeCount()));
            s.Run(1.6);
        }
        PlayAsScripted(s);
        EXPECT_TRUE(s.Completed());
        EXPECT_FALSE(s.Failed());
        EXPECT_LT(s.Now(), s.levelTime);
        EXPECT_LT(s.bar->FillAmount(), 1.0f);
    }
}

TEST(LaserLevels, EveryLevelIsLostByHoldingTheBeamOnThePlanet) {
    for (int level : kPlanetLevels) {
        SCOPED_TRACE("level " + std::to_string(level));
        PlayedLevel s(level);
        double start = s.Now();
        s.Down(s.ScreenPoint(s.earth->Position()));
        while (!s.Failed() && s.Now() < start + 20) s.Frames(1);
        EXPECT_TRUE(s.Failed());
        EXPECT_EQ(s.bar->FillAmount(), 1.0f);
        EXPECT_GE(s.Now() - start, 9 * 1.5);
        EXPECT_FALSE(s.Completed());
    }
}

TEST(LaserLevels, ALayoutThatCannotBeBuiltIsCorrectedWithAWarning) {
    content::LaserLevelLayout layout;
    layout.ShapeCount = 0;
    layout.ShapeSize = 40;
    layout.PlanetDistance = 1;
    PlayedLevel s(3, layout);
    EXPECT_EQ(s.log.Count(LogLevel::Warning, "laser level 3: ShapeCount"), 1);
    EXPECT_EQ(s.log.Count(LogLevel::Warning, "laser level 3: ShapeSize"), 1);
    EXPECT_EQ(s.log.Count(LogLevel::Warning, "laser level 3: PlanetDistance"), 1);
    EXPECT_EQ(s.Shapes().size(), 2u);
    PlayAsScripted(s);
    EXPECT_TRUE(s.Completed());
}

TEST(LaserLevels, ALevelIsBuiltInactiveAndClaimsTheLaserOnlyWhenShown) {
    LaserServices s;
    content::LevelRig first = content::BuildLaserLevel(s.engine, 1, {});
    content::LevelRig second = content::BuildLaserLevel(s.engine, 2, {});
    for (const content::LevelRig* rig : {&first, &second}) {
        EXPECT_FALSE(rig->Planet->ActiveSelf());
        EXPECT_FALSE(rig->Player->ActiveSelf());
        GameObject* eye = rig->Player->Child(0);
        ASSERT_NE(eye, nullptr);
        EXPECT_TRUE(eye->CompareTag(Camera::kMainCameraTag));
        EXPECT_NE(eye->GetComponent<Camera>(), nullptr);
    }
    s.Frames(1);
    EXPECT_EQ(SwitchLasersScript::Instance.Get(), nullptr);
    second.Planet->SetActive(true);
    second.Player->SetActive(true);
    s.Frames(1);
    ASSERT_NE(SwitchLasersScript::Instance.Get(), nullptr);
    EXPECT_TRUE(SwitchLasersScript::Instance->Owner().IsDescendantOf(*second.Player));
}
