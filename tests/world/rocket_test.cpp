/*
 * Tests the launcher, rocket impacts, plane flight, planet turning and camera zoom, each in a bare
 * engine that holds just the objects the case needs. The tests set public fields or feed input
 * events, step the engine, and read positions, counters and log lines afterwards. A started
 * launcher halves the game speed, so its tests wait in game time and not in frames. Where a table
 * shares one engine between rows, each row first clears or resets what the row before left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/press_blocker.h"
#include "state/GameManager.h"
#include "world/laser/SwitchLasersScript.h"
#include "world/planet/EarthRotator.h"
#include "world/rocket/PinchAndZoom.h"
#include "world/rocket/PlaneFlying.h"
#include "world/rocket/RocketLauncher.h"
#include "world/rocket/RocketSystem.h"

using namespace engine;
using namespace game;

namespace {

// Frames of real time at the rate the headless runner uses.
constexpr double kFrame = 1.0 / 60;

// Counts living root objects with this name. The alive test leaves out roots that are still listed
// although they have been destroyed.
int LiveRootsNamed(const Engine& engine, const std::string& name) {
    int count = 0;
    for (GameObject* root : engine.Roots())
        if (root->IsAlive() && root->Name() == name) ++count;
    return count;
}

// A quaternion and its negative are the same rotation, hence the absolute value. The limit allows
// a difference of about half a degree.
bool SameRotation(Quaternion a, Quaternion b) {
    return std::abs(Dot(a, b)) > 0.99999f;
}

// Without gravity the rocket keeps the velocity it was fired with. It has no impact script, so
// nothing but the tests removes it.
GameObject* BuildTestRocket(Engine& engine) {
    GameObject& rocket = engine.CreateObject("TestRocket");
    auto& body = rocket.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    rocket.AddComponent<SphereCollider>().SetRadius(0.2f);
    return &rocket;
}

class LauncherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.GetTemplates().Register("TestRocket", BuildTestRocket);
        GameObject& object = engine.CreateObject("RocketLauncher");
        // A yaw of 90 degrees points the launcher along +X and puts the muzzle, one unit ahead, at
        // x = 1.
        object.SetEulerAngles({0, 90, 0});
        GameObject& muzzle = engine.CreateObject("RocketPos", &object);
        muzzle.SetLocalPosition({0, 0, 1});
        launcher = &object.AddComponent<RocketLauncher>();
        launcher->RocketPrefab = {"TestRocket"};
        launcher->RocketPos = Ref<GameObject>(muzzle);
        launcher->Speed = 12;
        // Lets the launcher start, which sets the half speed that the tests rely on.
        engine.Frame(kFrame);
    }
    // Steps frames until `gameSeconds` of game time have passed.
    void RunGameTime(double gameSeconds) {
        // A frame advances game time by 1/120 s at half speed. The small tolerance keeps rounding
        // from adding a frame, and a wait of 0 runs none.
        double end = engine.GetClock().GameTime() + gameSeconds;
        while (engine.GetClock().GameTime() < end - 1e-9) engine.Frame(kFrame);
    }

    Engine engine;
    RocketLauncher* launcher = nullptr;
};

TEST_F(LauncherTest, StartSlowsTheGameToHalfSpeedAndARocketFliesAlongTheLaunchersForward) {
    EXPECT_FLOAT_EQ(engine.GetClock().Scale(), 0.5f);
    launcher->Attack();
    ASSERT_EQ(LiveRootsNamed(engine, "TestRocket"), 1);
    RunGameTime(0.1);
    GameObject* rocket = engine.Find("TestRocket");
    ASSERT_NE(rocket, nullptr);
    // The speed is in units per game second, so the slowed clock does not change it.
    EXPECT_TRUE(NearlyEqual(rocket->GetComponent<Rigidbody>()->Velocity(), {12, 0, 0}, 1e-3f));
    // From x = 1, 0.1 s at 12 units per second covers about 1.2, which leaves room for a step lost
    // at the start.
    EXPECT_GT(rocket->Position().x, 1.5f);
}

TEST_F(LauncherTest, PressesWithinHalfAScaledSecondFireOneRocket) {
    struct Case {
        double secondPressAfter;  // game seconds
        int rockets;
    };
    // Presses up to 0.45 s after the first are swallowed; the last case waits about 0.53 s, past
    // the latch, and fires again.
    const Case cases[] = {{0.0, 1}, {0.25, 1}, {0.45, 1}, {0.5 + 2 * kFrame, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondPressAfter);
        // Rockets outlive their case, so they are removed here to let the count start from zero.
        for (GameObject* root : engine.Roots())
            if (root->Name() == "TestRocket") engine.Destroy(*root);
        RunGameTime(1);  // the latch of the previous case has cleared
        ASSERT_FALSE(launcher->RocketEnabled);
        ASSERT_EQ(LiveRootsNamed(engine, "TestRocket"), 0);

        launcher->Attack();
        RunGameTime(c.secondPressAfter);
        launcher->Attack();
        EXPECT_EQ(LiveRootsNamed(engine, "TestRocket"), c.rockets);
    }
}

TEST_F(LauncherTest, SpaceAndEnterFireAsTheFireButtonDoesUnlessAPanelIsOpen) {
    InputSystem& input = engine.System<InputSystem>();
    GameObject& panel = engine.CreateObject("PausePannel");
    // An active blocker stands for an open panel; the panel is switched on or off per case below.
    panel.AddComponent<PressBlocker>();
    struct Case {
        const char* key;
        bool panelOpen;
        int rockets;
    };
    // The letter key is the control: an ordinary key must not fire. The last two rows repeat
    // firing keys with the panel open.
    const Case cases[] = {{"space", false, 1},        {"return", false, 1}, {"enter", false, 1},
                          {"keypad enter", false, 1}, {"a", false, 0},      {"space", true, 0},
                          {"return", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.panelOpen ? " under an open panel" : ""));
        for (GameObject* root : engine.Roots())
            if (root->Name() == "TestRocket") engine.Destroy(*root);
        RunGameTime(1);  // the latch of the previous case has cleared
        panel.SetActive(c.panelOpen);
        input.Feed(InputEvent::KeyDown(c.key));
        engine.Frame(kFrame);
        // Held on, the key fires no second rocket once the latch has cleared.
        RunGameTime(0.6);
        // Released so that the next case's key press counts as a new one.
        input.Feed(InputEvent::KeyUp(c.key));
        engine.Frame(kFrame);
        EXPECT_EQ(LiveRootsNamed(engine, "TestRocket"), c.rockets);
    }
}

TEST_F(LauncherTest, ALauncherOutsideThePlayedLevelOrInALostOneDoesNotFire) {
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "the level lost" : "another level's launcher");
        // The instance is static and outlives engines and loop passes, so an earlier one is
        // dropped before a new UIManager is made.
        UIManager::Instance.Reset();
        GameObject& hudObject = engine.CreateObject("UIManager");
        UIManager& hud = hudObject.AddComponent<UIManager>();
        if (lost)
            hud.FailLevel("Caught by the clown", OutcomeWait::Real(4.2f));
        else
            launcher->Owner().SetActive(false);
        launcher->Attack();
        EXPECT_EQ(LiveRootsNamed(engine, "TestRocket"), 0);
        // A refused press must not set the latch, or it would block the next allowed shot.
        EXPECT_FALSE(launcher->RocketEnabled);
        // Switched on again so that in the second pass the lost level is the single reason for the
        // refusal.
        launcher->Owner().SetActive(true);
        engine.DestroyImmediate(hudObject);
    }
}

TEST(ImpactTest, ARocketOnAPlaneCountsOneAndDestroysItOnAWallCountsNothing) {
    struct Case {
        const char* tag;
        int dead;
        bool targetSurvives;
        const char* effect;
    };
    const Case cases[] = {{"Plane", 1, false, "PlaneBoom"}, {"Untagged", 0, true, "Spark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        Engine engine;
        LogCapture log;
        engine.GetTemplates().Register("PlaneBoom",
                                       [](Engine& e) { return &e.CreateObject("PlaneBoom"); });
        engine.GetTemplates().Register("Spark", [](Engine& e) { return &e.CreateObject("Spark"); });
        auto& controller = engine.CreateObject("GamePlayHandler").AddComponent<GamePlayHandler>();
        // Disabled so that the controller's own frame logic stays out of the test while its
        // counters still take the hit.
        controller.SetEnabled(false);
        controller.TotalLevelEnemies = 3;

        GameObject& target = engine.CreateObject("Target");
        target.SetTag(c.tag);
        target.SetPosition({0, 0, 5});
        target.AddComponent<BoxCollider>().SetSize({2, 1, 1});
        // The references turn false when their objects are destroyed, which raw pointers could not
        // show.
        Ref<GameObject> targetRef(target);

        GameObject& rocket = engine.CreateObject("Rocket");
        auto& body = rocket.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        rocket.AddComponent<SphereCollider>().SetRadius(0.25f);
        auto& impact = rocket.AddComponent<RocketSystem>();
        impact.PlaneParticle = {"PlaneBoom"};
        impact.HitParticles = {"Spark"};
        // At 40 units per second the rocket moves 0.8 per physics step and meets the near face, at
        // z = 4.5, after about a tenth of a second.
        body.AddForce({0, 0, 40}, ForceMode::VelocityChange);
        Ref<GameObject> rocketRef(rocket);

        // Stops at the first sign of the effect, with a limit of one second so that a miss cannot
        // loop for ever.
        for (int frame = 0; frame < 60 && LiveRootsNamed(engine, c.effect) == 0; ++frame)
            engine.Frame(kFrame);
        // Eight frames are about 0.13 s, enough for the 0.1 s shrink to finish.
        for (int frame = 0; frame < 8; ++frame) engine.Frame(kFrame);

        EXPECT_EQ(controller.DeadEnemies, c.dead);
        // A kill moves one enemy from the total to the dead, so the two still add up to 3.
        EXPECT_EQ(controller.TotalLevelEnemies, 3 - c.dead);
        EXPECT_EQ(log.Count("Plane"), c.dead);
        EXPECT_EQ(static_cast<bool>(targetRef), c.targetSurvives);
        EXPECT_EQ(LiveRootsNamed(engine, c.effect), 1);
        // The rocket shrinks at once but still exists here; it is destroyed later.
        ASSERT_TRUE(rocketRef);
        EXPECT_LT(rocketRef->LocalScale().x, 0.01f);  // shrunk away within 0.1 s

        // 302 frames are just over 5 s, past both removal times below.
        for (int frame = 0; frame < 5 * 60 + 2; ++frame) engine.Frame(kFrame);
        EXPECT_FALSE(rocketRef);                         // 4 s after the impact
        EXPECT_EQ(LiveRootsNamed(engine, c.effect), 0);  // 5 s after
    }
}

TEST(PlaneFlyingTest, MovesItsSpeedPerPhysicsStepAtAnyTimeScaleAndTurnsToTheNextPoint) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Engine engine;
        GameObject& first = engine.CreateObject("TargetPos1");
        // The points carry rotations too, because the plane takes on the rotation of the point it
        // heads for.
        first.SetPosition({0, 0, 1});
        first.SetEulerAngles({0, 90, 0});
        GameObject& second = engine.CreateObject("TargetPos2");
        second.SetPosition({3, 0, 1});
        second.SetEulerAngles({0, 180, 0});
        GameObject& plane = engine.CreateObject("Plane");
        auto& flight = plane.AddComponent<PlaneFlying>();
        flight.TargetPos = {Ref<GameObject>(first), Ref<GameObject>(second)};
        flight.Speed = 0.1f;
        engine.GetClock().SetScale(scale);

        // Four physics steps of 0.02 game seconds.
        engine.Frame(0.08 / scale + 1e-6);
        EXPECT_TRUE(NearlyEqual(plane.Position(), {0, 0, 0.4f}, 1e-4f));
        EXPECT_EQ(flight.CurrentTar, 0);

        // Within 0.5 of the first point after the sixth step: on to the second, turned as it.
        engine.Frame(0.04 / scale + 1e-6);
        EXPECT_EQ(flight.CurrentTar, 1);
        EXPECT_TRUE(SameRotation(plane.Rotation(), second.Rotation()));
        // Past the last point the loop starts again at the first.
        for (int frame = 0; frame < 40; ++frame) engine.Frame(0.02 / scale + 1e-6);
        EXPECT_EQ(flight.CurrentTar, 0);
        EXPECT_TRUE(SameRotation(plane.Rotation(), first.Rotation()));
    }
}

class EarthRotatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        input = &engine.System<InputSystem>();
        manager = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        auto& laserObject = engine.CreateObject("SwitchLasers");
        laser = &laserObject.AddComponent<SwitchLasersScript>();
        // Registered as the level's trigger; its status is set by hand here.
        laser->SetEnabled(false);
        earth = &engine.CreateObject("Earth");
        earth->AddComponent<EarthRotator>();
    }

    Engine engine;
    LogCapture log;
    InputSystem* input = nullptr;
    GameManager* manager = nullptr;
    SwitchLasersScript* laser = nullptr;
    GameObject* earth = nullptr;
};

TEST_F(EarthRotatorTest, TheLookAxesTurnThePlanetExceptWhileTheLaserFiresInTheLaserMode) {
    struct Case {
        int mode;
        bool laserFires;
        float x, y;
        bool turns;
    };
    // The laser blocks turning in mode 1 alone: in mode 2 the planet turns although the laser
    // fires. The last row has both axes at zero, so there is nothing to turn or log.
    const Case cases[] = {
        {1, true, 1, 0.5f, false},
        {1, false, 1, 0.5f, true},
        {2, true, 1, 0.5f, true},
        {2, false, 0, 0, false},
    };
    // Speeds 2 and 2: yaw 2 * 1 * 250 * 0.02 = 10, pitch 2 * 0.5 * 500 * 0.02 = 10 degrees.
    const Quaternion turn = Quaternion::Euler(-10, 10, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " laser " << c.laserFires);
        manager->SelectedMode = c.mode;
        laser->status = c.laserFires;
        // The planet is shared by the cases, so each one starts again from no rotation.
        earth->SetLocalRotation(Quaternion::Identity());
        input->SetAxis("Mouse X", c.x);
        input->SetAxis("Mouse Y", c.y);
        log.Clear();
        // Frames of different lengths turn alike: the turn is per frame.
        engine.Frame(0.01);
        engine.Frame(0.1);
        // The turn is applied once per frame on top of the last, so two frames give the product of
        // two turns and not one turn of doubled angles.
        Quaternion expected = c.turns ? turn * turn : Quaternion::Identity();
        EXPECT_TRUE(SameRotation(earth->LocalRotation(), expected));
        EXPECT_EQ(log.Count("Rotating"), c.turns ? 2 : 0);
    }
}

TEST_F(EarthRotatorTest, APlanetAtRestKeepsItsPoseBitForBit) {
    // Any change, even a renormalised copy of the same rotation, moves every collider on it.
    manager->SelectedMode = 2;
    input->SetAxis("Mouse X", 0);
    input->SetAxis("Mouse Y", 0);
    for (Vector3 degrees : {Vector3{30, 40, 0}, Vector3{-75, 120, 10}, Vector3{12.5f, -200, 3}}) {
        earth->SetLocalEulerAngles(degrees);
        // Read back after the angles are set, so that their conversion to a quaternion is not part
        // of the exact comparison.
        const Quaternion start = earth->LocalRotation();
        // Sixty frames let even a tiny change per frame add up.
        for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
        EXPECT_EQ(earth->LocalRotation(), start) << degrees.x << " " << degrees.y;
    }
}

class ZoomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        input = &engine.System<InputSystem>();
        GameObject& eye = engine.CreateObject("Main Camera");
        camera = &eye.AddComponent<Camera>();
        eye.AddComponent<PinchAndZoom>();
        // Runs the zoom component once before a test changes the field of view.
        engine.Frame(kFrame);
    }

    Engine engine;
    InputSystem* input = nullptr;
    Camera* camera = nullptr;
};

TEST_F(ZoomTest, TwoFingersPinchTheViewAndAnyOtherNumberDoesNot) {
    struct Case {
        int fingers;
        float spread;  // pixels each finger moves away from the others
        float fieldOfView;
    };
    // Two fingers 100 px apart end 160 px apart: (100 - 160) * 0.1 = -6 degrees.
    const Case cases[] = {{2, 30, 54}, {2, -30, 66}, {3, 30, 60}, {1, 30, 60}};
    input->SetTouchSupported(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fingers);
        camera->fieldOfView = 60;
        const Vector2 starts[] = {{300, 300}, {400, 300}, {350, 400}};
        const Vector2 outward[] = {{-1, 0}, {1, 0}, {0, 1}};
        for (int f = 0; f < c.fingers; ++f) input->Feed(InputEvent::TouchBegin(f, starts[f]));
        // The touches get a frame of their own, so that the move in the next frame has a starting
        // distance to be compared with.
        engine.Frame(kFrame);
        for (int f = 0; f < c.fingers; ++f)
            input->Feed(InputEvent::TouchMove(f, starts[f] + outward[f] * c.spread));
        engine.Frame(kFrame);
        EXPECT_NEAR(camera->fieldOfView, c.fieldOfView, 1e-3f);
        // All fingers are lifted so that the next case's count starts from none.
        for (int f = 0; f < c.fingers; ++f)
            input->Feed(InputEvent::TouchEnd(f, starts[f] + outward[f] * c.spread));
        engine.Frame(kFrame);
    }
}

TEST_F(ZoomTest, TheWheelZoomsWithoutTouchAndTheViewStaysWithinItsBounds) {
    struct Case {
        float start;
        float notches;
        float fieldOfView;
    };
    // A notch is worth 15 degrees: 60 + 15 = 75 and 60 - 30 = 30. 170 + 30 stops at 179.9 and 10 -
    // 45 stops at 0.1. The last row has no scroll, so the bounds apply even in a frame without
    // input.
    const Case cases[] = {
        {60, 1, 75}, {60, -2, 30}, {170, 2, 179.9f}, {10, -3, 0.1f}, {200, 0, 179.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        camera->fieldOfView = c.start;
        if (c.notches != 0) input->Feed(InputEvent::Scroll(c.notches));
        engine.Frame(kFrame);
        EXPECT_NEAR(camera->fieldOfView, c.fieldOfView, 1e-3f);
    }
}

}  // namespace
