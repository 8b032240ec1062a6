/*
 * Builds small scenes around a patrolling creature and an on-screen marker, steps them frame by
 * frame and reads back the agent, the animator, the canvas and the log. The two fixture structs
 * place their objects in the constructor; the tests then move the target, the player or a flag and
 * run frames before they read a result. Tables build a new scene per row so that no state carries
 * over, except the distance table, whose result at the limit depends on the step before.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "stealth_scene.h"
#include "world/stealth/EnemeyMovement.h"
#include "world/stealth/EnemyDirection.h"

using namespace stealth_test;

namespace {

// The simpler creature at the origin facing +Z, its script before its agent so that it
// decides where it stands before the agent walks, and a target to hunt.
struct Patroller : StealthScene {
    GameObject* target = nullptr;
    EnemeyMovement* creature = nullptr;

    // The default point lies 8 units along -Z, away from where the tests put the target, so the
    // agent's destination tells hunting from patrolling.
    explicit Patroller(Vector3 targetAt, std::vector<Vector3> points = {{0, 0, -8}}) {
        target = &engine.CreateObject("Target");
        target->SetPosition(targetAt);
        GameObject& body = engine.CreateObject("Ghost");
        creature = &body.AddComponent<EnemeyMovement>();
        creature->target = Ref<GameObject>(*target);
        for (Vector3 p : points) {
            GameObject& point = engine.CreateObject("waypoints");
            point.SetPosition(p);
            // The list order is the patrol order, and currentWaypoint is an index into it.
            creature->waypoints.emplace_back(point);
        }
        creature->DeadSound = Clip("DeadSound");
        body.AddComponent<Animator>();
        body.AddComponent<AudioSource>();
        // With the agent's own turning off, the yaw that the turning test measures comes from the
        // creature's script.
        body.AddComponent<NavMeshAgent>().updateRotation = false;
    }
    // Both accessors follow references inside the creature that this fixture does not set, so the
    // tests call them after at least one frame has run.
    NavMeshAgent& Agent() const { return *creature->agent; }
    const std::string& LastTrigger() const { return creature->anim->LastTrigger(); }
};

}  // namespace

TEST(EnemeyMovementTest, RunsAtATargetWithinItsLookRadiusAndPatrolsBeyondIt) {
    struct Case {
        float distance;
        float speed;
        const char* trigger;
        Vector3 heading;
    };
    // The look radius of 10 is inclusive: at 10.0 the creature runs at speed 3 towards the target,
    // at 10.01 it walks at speed 2 towards its patrol point.
    const Case cases[] = {
        {10.0f, 3, "Run", {10, 0, 0}},
        {10.01f, 2, "Walk", {0, 0, -8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Patroller scene({c.distance, 0, 0});
        scene.Frames(1);
        EXPECT_FLOAT_EQ(scene.Agent().speed, c.speed);
        EXPECT_EQ(scene.LastTrigger(), c.trigger);
        EXPECT_TRUE(NearlyEqual(scene.Agent().Destination(), c.heading, 0.05f));
        EXPECT_FALSE(scene.creature->PlayerCapture);
    }
}

TEST(EnemeyMovementTest, APatrolPointCloserThanOneUnitIsPassedOnAndTheLastWrapsToTheFirst) {
    struct Case {
        const char* name;
        int32_t current;
        float pointDistance;
        int32_t next;
    };
    // The limit is strict: at 0.99 the index moves on, at exactly 1 it stays. With three points,
    // index 2 is followed by 0.
    const Case cases[] = {
        {"0.99 units away", 0, 0.99f, 1},
        {"exactly 1 unit away", 0, 1.0f, 0},
        {"the last point, reached", 2, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These points are 8 or more units from the creature at the origin, so the one overwritten
        // below is the single point it can have reached.
        std::vector<Vector3> points = {{-8, 0, 0}, {8, 0, 8}, {-8, 0, 8}};
        points[static_cast<size_t>(c.current)] = {c.pointDistance, 0, 0};
        // A target 25 units away is outside the look radius, which keeps the creature on patrol.
        Patroller scene({0, 0, 25}, points);
        // Set before the first frame, so that the one frame judges the chosen point.
        scene.creature->currentWaypoint = c.current;
        scene.Frames(1);
        EXPECT_EQ(scene.creature->currentWaypoint, c.next);
    }
}

TEST(EnemeyMovementTest, PatrolTurnsTowardsThePointByFiveTimesTheFrameTime) {
    Patroller scene({0, 0, 25}, {{8, 3, 0}});  // to the right and above: only the yaw counts
    scene.Frames(1);
    Quaternion wanted = Quaternion::LookRotation({1, 0, 0});
    // The share of the remaining angle covered in one frame. With a frame of 1/60 s it would be
    // 5/60, or 7.5 of the 90 degrees.
    float share = 5 * static_cast<float>(kFrame);
    EXPECT_NEAR(Angle(Quaternion::Identity(), scene.creature->Owner().Rotation()), 90 * share,
                0.05f);
    // The two angles add up to 90 degrees, so the creature is on the direct arc to the wanted
    // heading and has not turned the same amount another way.
    EXPECT_NEAR(Angle(scene.creature->Owner().Rotation(), wanted), 90 * (1 - share), 0.05f);
    EXPECT_NEAR(scene.creature->Owner().Forward().y, 0, 1e-5f);
}

TEST(EnemeyMovementTest, OnceCapturedItNeverPatrolsAgainEvenWhenTheTargetIsFar) {
    Patroller scene({0, 0, 2.5f});
    scene.Frames(1);
    ASSERT_TRUE(scene.creature->PlayerCapture);
    EXPECT_TRUE(scene.creature->isrunning);
    // Taken after the capture frame. The target then jumps about 28 units away, far outside the
    // look radius, and the destination must neither follow it nor change to the patrol point.
    Vector3 lastDestination = scene.Agent().Destination();
    scene.target->SetPosition({20, 0, 20});
    scene.Run(1);
    EXPECT_FLOAT_EQ(scene.Agent().speed, 3);
    EXPECT_EQ(scene.LastTrigger(), "Run");
    EXPECT_TRUE(NearlyEqual(scene.Agent().Destination(), lastDestination, 1e-4f));
    EXPECT_EQ(scene.creature->currentWaypoint, 0);
}

TEST(EnemeyMovementTest, DeathPlaysOnceAndLeavesItStanding) {
    Patroller scene({5, 0, 0});
    // Lets the creature get moving first, so that the zero speed below is a real stop.
    scene.Run(0.5);
    scene.creature->isalive = false;
    // isDead works as a one-shot request: the next frame triggers the death and clears the flag,
    // so later frames do not start the sound again.
    scene.creature->isDead = true;
    scene.Frames(1);
    EXPECT_EQ(scene.LastTrigger(), "Die");
    EXPECT_FLOAT_EQ(scene.Agent().speed, 0);
    EXPECT_FALSE(scene.creature->isDead);
    Vector3 fallen = scene.creature->Owner().Position();
    scene.Run(1);
    EXPECT_EQ(scene.Starts("DeadSound"), 1);
    EXPECT_TRUE(NearlyEqual(scene.creature->Owner().Position(), fallen, 1e-4f));
}

TEST(EnemeyMovementTest, WithoutATargetOrPatrolPointsItStandsStill) {
    struct Case {
        const char* name;
        bool targetGone;
        bool noPoints;
        const char* line;
    };
    // The log lines are matched by their text, so the spelling here has to stay the same as what
    // the creature writes.
    const Case cases[] = {
        {"target destroyed while running at it", true, false, "Tarfet Null"},
        {"no patrol points", false, true, "WaYpoint Zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target is 6 units away, inside the look radius, yet without patrol points the agent
        // gets no destination: the check for points comes before the hunt.
        Patroller scene({6, 0, 0},
                        c.noPoints ? std::vector<Vector3>{} : std::vector<Vector3>{{0, 0, -8}});
        scene.Run(0.25);
        if (c.targetGone) scene.engine.DestroyImmediate(*scene.target);
        Vector3 at = scene.creature->Owner().Position();
        // Cleared after the warm-up, so that ten frames must give exactly ten lines, one per
        // frame.
        scene.log.Clear();
        scene.Frames(10);
        EXPECT_EQ(scene.log.Count(c.line), 10);
        if (c.targetGone) {
            EXPECT_EQ(scene.LastTrigger(), "Idle");
            EXPECT_TRUE(NearlyEqual(scene.creature->Owner().Position(), at, 1e-4f));
        } else {
            EXPECT_FALSE(scene.Agent().HasDestination());
        }
    }
}

namespace {

// A marker over an object ahead of a camera at the origin looking along +Z on a 1280 x 720
// screen: the canvas "WorldPointCanvas" in pixels, the marker template (40 x 40, an arrow
// image and a distance text) and the player the distance is measured from.
struct MarkedObject : StealthScene {
    GameObject* marked = nullptr;
    GameObject* player = nullptr;
    EnemyDirection* direction = nullptr;

    explicit MarkedObject(bool withCanvas = true) {
        // The marker is made from this template by name. The arrow image and the distance text are
        // children of its root, and the root's 40 x 40 size sets the inset at the screen edges.
        engine.GetTemplates().Register("Marker", [](Engine& e) {
            GameObject& marker = e.CreateObject("Marker");
            marker.AddComponent<UIRect>().sizeDelta = {40, 40};
            GameObject& arrow = e.CreateObject("Arrow", &marker);
            arrow.AddComponent<UIRect>().sizeDelta = {40, 40};
            arrow.AddComponent<Image>();
            GameObject& label = e.CreateObject("Label", &marker);
            label.AddComponent<UIRect>().sizeDelta = {80, 20};
            label.AddComponent<Text>();
            return &marker;
        });
        if (withCanvas) {
            auto& canvas = engine.CreateObject("WorldPointCanvas").AddComponent<Canvas>();
            // One canvas unit is one pixel, so the expected centres can be written as screen
            // pixels.
            canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
        }
        GameObject& cam = engine.CreateObject("Cam");
        cam.AddComponent<Camera>();
        player = &engine.CreateObject("Player");
        marked = &engine.CreateObject("Goal");
        // One unit below the view axis. The marker is expected at the exact middle of the screen
        // for this position, so it points one unit above the object.
        marked->SetPosition({0, -1, 10});
        direction = &marked->AddComponent<EnemyDirection>();
        direction->WayPointPrefab = {"Marker"};
        direction->Player = Ref<GameObject>(*player);
        direction->Cam = Ref<GameObject>(cam);
        direction->MaxDist = 5;
    }
    GameObject* Marker() const { return direction->WayPoint.Get(); }
    // Dereferences the marker, so a test must first know that it exists.
    Vector2 MarkerCentre() const { return ScreenRectOf(*Marker())->Center(); }
};

}  // namespace

TEST(EnemyDirectionTest, MarkerStaysOnScreenInsetByHalfItsSizeAndHidesBehindTheCamera) {
    struct Case {
        const char* name;
        Vector3 object;
        bool shown;
        std::optional<Vector2> centre;
    };
    // Half of 40 is 20, so the centre is held to 20..1260 across and 20..700 up on the 1280 x 720
    // screen.
    const Case cases[] = {
        {"ahead, in the middle", {0, -1, 10}, true, Vector2{640, 360}},
        {"beyond the top-right corner", {60, 40, 10}, true, Vector2{1260, 700}},
        {"beyond the bottom-left corner", {-60, -40, 10}, true, Vector2{20, 20}},
        {"behind the camera", {0, -1, -10}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MarkedObject scene;
        scene.marked->SetPosition(c.object);
        // Keeps the player 30 units from the object, well beyond MaxDist, so that in the last case
        // the camera alone hides the marker.
        scene.player->SetPosition(c.object + Vector3{0, 0, -30});
        scene.Frames(2);
        ASSERT_NE(scene.Marker(), nullptr);
        EXPECT_EQ(scene.Marker()->Parent(), scene.engine.Find("WorldPointCanvas"));
        EXPECT_EQ(scene.Marker()->ActiveSelf(), c.shown);
        if (c.centre) {
            EXPECT_NEAR(scene.MarkerCentre().x, c.centre->x, 0.5f);
            EXPECT_NEAR(scene.MarkerCentre().y, c.centre->y, 0.5f);
        }
    }
}

TEST(EnemyDirectionTest, DistanceShowsInWholeMetresAndSwitchesTheMarkerAroundMaxDist) {
    struct Step {
        float playerDistance;
        const char* text;
        bool shown;
    };
    // The text rounds to the nearest metre: 12.4 gives 12 and 12.6 gives 13. The two steps at 5
    // expect opposite states because one follows 4 and the other follows 6.
    const Step steps[] = {
        {12.4f, "12m", true}, {12.6f, "13m", true},
        {4.0f, "4m", false},  // within MaxDist: off, although the object is on screen
        {5.0f, "5m", false},  // exactly MaxDist: no switch either way
        {6.0f, "6m", true},   {5.0f, "5m", true},
    };
    MarkedObject scene;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.playerDistance);
        // The player moves along Z while object and camera stay put, so the marker's place on
        // screen cannot affect the result.
        scene.player->SetPosition(scene.marked->Position() + Vector3{0, 0, -step.playerDistance});
        scene.Frames(1);
        EXPECT_EQ(scene.direction->Distance->text, step.text);
        EXPECT_EQ(scene.Marker()->ActiveSelf(), step.shown);
        EXPECT_EQ(scene.direction->IsIndicatorOffTheScreen, !step.shown);
    }
}

TEST(EnemyDirectionTest, WithoutTheCanvasThereIsNoMarkerAndAWarning) {
    MarkedObject scene(false);
    scene.Frames(3);
    EXPECT_EQ(scene.Marker(), nullptr);
    // Three frames but one warning: the lookup failure is not reported again on later frames.
    EXPECT_EQ(scene.log.Count(LogLevel::Warning, "WorldPointCanvas"), 1);
}
