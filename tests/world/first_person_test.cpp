/*
 * Drives the first-person player through the engine's own input path: key, axis and touch events
 * are fed in, frames of 0.02 s are stepped, and the resulting position, yaw and pitch are read
 * back. WalkScene builds a floor, a wall and the templated player, and lets it settle before a
 * test measures anything. Input acts only while frames run, so a feed has to be followed by Run,
 * Frames or Hold before its effect can be checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/foot/FirstPersonPlayer.h"
#include "foot_scene.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "world/foot/FirstPersonController.h"
#include "world/foot/MoveStick.h"

using namespace foot_test;

namespace {

// The template's player standing on a wide floor, facing +z, with a wall four metres ahead.
struct WalkScene : FootServices {
    GameObject* player = nullptr;
    // The player's first child; pitch is read from it, while yaw is read from the player itself.
    GameObject* eye = nullptr;
    FirstPersonController* walk = nullptr;

    WalkScene() {
        engine.System<UIEventSystem>();
        Wall("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // Centred at z 4.5 and one metre thick, so its near face is at z 4.
        Wall("Wall", {0, 1.5f, 4.5f}, {40, 3, 1});
        player = &content::CreateFirstPersonPlayer(engine, "Mode1Level4Player");
        // The floor's top is at y 0, so the body starts 2 cm above it and the 25 frames below let
        // it settle.
        player->SetPosition({0, 0.02f, 0});
        player->SetActive(true);
        eye = player->Child(0);
        walk = player->GetComponent<FirstPersonController>();
        Run(0.5);
    }

    // 20 frames down for 0.4 s, then 15 more after the release, so that positions are read once
    // the walk has ended.
    void Hold(const std::string& key, double seconds) {
        input.Feed(InputEvent::KeyDown(key));
        Run(seconds);
        input.Feed(InputEvent::KeyUp(key));
        Run(0.3);
    }
};

TEST(FirstPerson, TheTemplateIsAPlayerWithItsViewFirstAndTheCaughtViewSecond) {
    WalkScene s;
    EXPECT_TRUE(s.player->CompareTag("Player"));
    ASSERT_NE(s.eye, nullptr);
    EXPECT_EQ(s.eye->Name(), "FirstPersonCamera");
    EXPECT_EQ(Camera::Main(s.engine), s.eye->GetComponent<Camera>());
    // The order of the children matters: a creature's contact switches child 0 off and child 1 on.
    ASSERT_NE(s.player->Child(1), nullptr);
    EXPECT_EQ(s.player->Child(1)->Name(), content::kCaughtViewName);
    EXPECT_FALSE(s.player->Child(1)->ActiveSelf());
    // It stands on the floor rather than falling through it.
    EXPECT_NEAR(s.player->Position().y, 0, 0.05f);
}

TEST(FirstPerson, KeysWalkTheWayThePlayerFacesUntilAWallStopsIt) {
    struct Case {
        const char* key;
        Vector3 way;
    } cases[] = {{"w", {0, 0, 1}},  {"up", {0, 0, 1}},    {"s", {0, 0, -1}}, {"down", {0, 0, -1}},
                 {"a", {-1, 0, 0}}, {"left", {-1, 0, 0}}, {"d", {1, 0, 0}},  {"right", {1, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        WalkScene s;
        Vector3 start = s.player->Position();
        s.Hold(c.key, 0.4);
        Vector3 moved = s.player->Position() - start;
        // The dot product is the distance covered along the expected way; what remains after
        // subtracting that part is drift, sideways or vertical, and must stay under 5 cm.
        EXPECT_GT(Dot(moved, c.way), 1.0f);
        EXPECT_LT((moved - c.way * Dot(moved, c.way)).Magnitude(), 0.05f);
    }
    // Held long enough to cross the wall, "w" leaves the body in front of it.
    WalkScene s;
    s.Hold("w", 3);
    EXPECT_GT(s.player->Position().z, 3.0f);
    EXPECT_LT(s.player->Position().z, 4.0f - 0.3f);
}

TEST(FirstPerson, TheLookAxesTurnThePlayerAndTiltItsViewWithinTheLimit) {
    WalkScene s;
    s.input.Feed(InputEvent::Axis("Mouse X", 0.5f, 1.0f));
    s.Run(1.0);
    s.Frames(2);
    // 50 frames of half a unit at two degrees a unit.
    EXPECT_NEAR(s.player->EulerAngles().y, 50, 1.5f);
    s.Hold("w", 0.4);
    Vector3 facing = s.player->Forward();
    // At a yaw near 50 degrees facing.x is about 0.77, so the quotient is 1 and the bound is x
    // above 0.5. Walking along the world's z instead would leave x near 0.
    EXPECT_GT(s.player->Position().x, 0.5f * facing.x / std::abs(facing.x));

    s.input.Feed(InputEvent::Axis("Mouse Y", 1.0f, 2.0f));
    s.Run(2.0);
    s.Frames(2);
    // Looking up is a negative rotation about x, read back in the 0 to 360 range: a limit of 80
    // would read as 280.
    EXPECT_NEAR(s.eye->LocalEulerAngles().x, 360 - s.walk->pitchLimit, 0.5f);
}

// Keys, the look axes and the stick all go unheard while the game stands still, and from a
// catch on, through the wait before the failure panel.
TEST(FirstPerson, AStoppedGameOrACatchHoldsThePlayerAndItsViewStill) {
    for (bool caught : {false, true}) {
        SCOPED_TRACE(caught ? "caught" : "time stopped");
        WalkScene s;
        s.input.SetTouchSupported(true);
        s.Frames(2);
        // This lookup passes over inactive objects, so touch support and two frames must come
        // first to show the stick.
        auto* stick = s.player->GetComponentInChildren<MoveStick>();
        ASSERT_NE(stick, nullptr);
        // The steps below take about 1.4 s, well inside the 4.2 s wait, so the failure panel is
        // still pending throughout.
        if (caught)
            s.hud->FailLevel("Caught by the clown", OutcomeWait::Real(4.2f));
        else
            Time::SetScale(0);
        Vector3 start = s.player->Position();
        s.input.Feed(InputEvent::Axis("Mouse X", 1.0f, 0.5f));
        s.input.Feed(InputEvent::Axis("Mouse Y", 1.0f, 0.5f));
        s.Hold("w", 0.5);
        auto rect = ScreenRectOf(stick->Owner());
        ASSERT_TRUE(rect.has_value());
        s.input.Feed(InputEvent::TouchBegin(2, rect->Center()));
        s.Frames(1);
        s.input.Feed(InputEvent::TouchMove(2, rect->Center() + Vector2{0, rect->height}));
        s.Run(0.5);
        EXPECT_NEAR(s.player->EulerAngles().y, 0, 1e-3f);
        EXPECT_NEAR(s.eye->LocalEulerAngles().x, 0, 1e-3f);
        if (caught) {
            EXPECT_EQ(stick->Value(), Vector2{}) << "the knob stays centred";
        }
        s.input.Feed(InputEvent::TouchEnd(2, rect->Center()));
        s.Frames(1);
        Time::SetScale(1);
        s.Frames(2);
        // Measured after time runs again, so movement saved up during the stop would show here
        // too.
        EXPECT_LT((s.player->Position() - start).Magnitude(), 0.01f);
    }
}

TEST(FirstPerson, TheStickShowsOnATouchScreenAndADragOnItWalks) {
    WalkScene s;
    // The stick starts hidden, so the search has to include inactive objects.
    auto* stick = s.player->GetComponentInChildren<MoveStick>(true);
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->Owner().ActiveSelf());
    s.input.SetTouchSupported(true);
    s.Frames(2);
    ASSERT_TRUE(stick->Owner().ActiveSelf());

    auto rect = ScreenRectOf(stick->Owner());
    ASSERT_TRUE(rect.has_value());
    Vector2 centre = rect->Center();
    Vector3 start = s.player->Position();
    s.input.Feed(InputEvent::TouchBegin(2, centre));
    s.Frames(1);
    // A whole height from the centre ends beyond the stick's edge, yet the walk input reads 1, a
    // full push forward.
    s.input.Feed(InputEvent::TouchMove(2, centre + Vector2{0, rect->height}));
    s.Frames(1);
    EXPECT_NEAR(s.walk->WalkInput().y, 1, 1e-4f);
    s.Run(0.5);
    s.input.Feed(InputEvent::TouchEnd(2, centre));
    s.Frames(2);
    EXPECT_EQ(stick->Value(), Vector2{});
    EXPECT_GT(s.player->Position().z - start.z, 1.0f);
    // A drag on the stick turns nothing.
    EXPECT_NEAR(s.player->EulerAngles().y, 0, 1e-3f);
}

}  // namespace
