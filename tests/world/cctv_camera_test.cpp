/*
 * Plays a level with surveillance cameras and checks what happens once a camera's view volume
 * touches the player. Bodies are moved by setting their position and then running frames, and the
 * results are read from the HUD's catch event, the log, the alarm source and the failure panel. A
 * catch sounds the alarm for a while and fails the level. The level can be lost only once, so
 * several tests put a second catcher after the first and expect it to change nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "stealth_scene.h"
#include "world/stealth/CCTVCameraHandling.h"
#include "world/stealth/PatrolCatch.h"

using namespace stealth_test;

namespace {

// Surveillance cameras around a player standing out of every view: each camera a view
// volume (a 4 x 4 x 4 trigger box) with its alarm source (a looping "Alarm", off) and a head.
struct WatchedLevel : StealthScene {
    GameObject* player = nullptr;
    int sightings = 0;

    WatchedLevel() {
        player = &AddPlayer({-10, 0, 0});
        // The listener below goes in after this frame, behind the HUD's own.
        Frames(1);  // the HUD's listeners are in
        hud->OnCameraCaught.AddListener([this] { ++sightings; });
    }

    // The view volume is centred on the camera and reaches 2 units each way, so a camera at x = 20
    // sees from 18 to 22. The alarm starts disabled, so finding it enabled later shows that a
    // catch did it.
    CCTVCameraHandling& AddCamera(const std::string& name, Vector3 at) {
        GameObject& camera = engine.CreateObject(name);
        camera.SetPosition(at);
        auto& alarm = camera.AddComponent<AudioSource>();
        alarm.SetClip(Clip("Alarm"));
        alarm.SetLoop(true);
        alarm.SetEnabled(false);
        camera.AddComponent<BoxCollider>().SetSize({4, 4, 4});
        camera.GetComponent<BoxCollider>()->SetTrigger(true);
        GameObject& head = engine.CreateObject("Head", &camera);
        auto& watch = camera.AddComponent<CCTVCameraHandling>();
        watch.CameraMovingPart = Ref<GameObject>(head);
        return watch;
    }
    // Setting the position alone reports no contact; the frames that follow give physics and the
    // camera time to notice the body.
    void Enter(GameObject& body, Vector3 at) {
        body.SetPosition(at);
        Frames(4);
    }
    static AudioSource& Alarm(const CCTVCameraHandling& camera) {
        return *camera.Owner().GetComponent<AudioSource>();
    }
};

}  // namespace

// The entries run in order on one level and build on each other: sightingsSoFar is a running total
// that stays at 1 after the first catch, even when the player comes back or enters the second
// camera's view.
TEST(CCTVCameraTest, ACameraCatchesThePlayerOnceAndASecondCameraSeesNothingOfALostLevel) {
    struct Entry {
        const char* what;
        bool player;  // else a crate
        int camera;   // 0 none, 1 or 2
        int sightingsSoFar;
    };
    const Entry entries[] = {
        {"a crate in view of the first", false, 1, 0},
        {"the player in view of the first", true, 1, 1},
        {"the player out again", true, 0, 1},
        {"the player back in view of the first", true, 1, 1},
        {"the player in view of the second", true, 2, 1},
    };
    WatchedLevel level;
    CCTVCameraHandling& first = level.AddCamera("CCTV1", {0, 0, 0});
    CCTVCameraHandling& second = level.AddCamera("CCTV2", {20, 0, 0});
    GameObject& crate = level.engine.CreateObject("Crate");
    crate.SetPosition({-10, 0, 10});
    // Without gravity the crate stays where it is put instead of falling out of the view while the
    // frames run.
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    crate.AddComponent<SphereCollider>();
    // Indexed by an entry's camera number. Index 0 is a spot outside both volumes, the other two
    // are the cameras' own centres.
    const Vector3 views[] = {{-10, 0, -10}, {0, 0, 0}, {20, 0, 0}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        level.Enter(e.player ? *level.player : crate, views[e.camera]);
        // The crate goes back out before the checks, so it is not in the view when the player
        // enters next.
        if (!e.player) level.Enter(crate, {-10, 0, 10});
        EXPECT_EQ(level.sightings, e.sightingsSoFar);
        EXPECT_EQ(level.log.Count("CaughtByCamera"), e.sightingsSoFar);
        if (e.sightingsSoFar == 0) {
            EXPECT_FALSE(WatchedLevel::Alarm(first).Enabled());
            EXPECT_TRUE(level.hudRoot->ActiveSelf());
        }
    }
    // The first sighting fails the level, once; the HUD hid at once.
    EXPECT_FALSE(level.hudRoot->ActiveSelf());
    // The player has stood in the second camera's view by now, but the level was already lost, so
    // its alarm never started.
    EXPECT_FALSE(WatchedLevel::Alarm(second).Enabled());
    level.Run(3);
    EXPECT_TRUE(level.FailedOpen());
    EXPECT_EQ(level.log.Count("LEVEL Failked"), 1);
    EXPECT_EQ(level.reason->text, "A camera saw you");
}

TEST(CCTVCameraTest, AlarmSoundsForTwoGameSecondsAndOnWhileTimeStandsStill) {
    struct Case {
        double frozenFirst;  // real seconds at time scale 0 right after the catch
        double soundsFor;    // real seconds from the catch to silence
    };
    // The alarm's two seconds are game time. With 3 real seconds frozen right after the catch they
    // do not start to run down until time moves again, so silence comes after 3 + 2 = 5 real
    // seconds.
    const Case cases[] = {{0, 2}, {3, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frozenFirst);
        WatchedLevel level;
        CCTVCameraHandling& camera = level.AddCamera("CCTV", {0, 0, 0});
        level.player->SetPosition({0, 0, 0});
        // Waits up to one second for the catch; a result below 0 counts as no catch and ends the
        // test, as the times below would mean nothing.
        ASSERT_GE(level.RealSecondsUntil([&] { return level.sightings == 1; }, 1), 0);
        AudioSource& alarm = WatchedLevel::Alarm(camera);
        EXPECT_TRUE(alarm.Enabled());
        EXPECT_TRUE(level.mixer->IsClipPlaying("Alarm"));
        double caughtAt = level.RealNow();
        if (c.frozenFirst > 0) Time::SetScale(0);
        level.Run(c.frozenFirst);
        EXPECT_TRUE(level.mixer->IsClipPlaying("Alarm"));
        Time::SetScale(1);
        ASSERT_GE(level.RealSecondsUntil([&] { return !level.mixer->IsClipPlaying("Alarm"); }, 6),
                  0);
        // Two frames of slack, since the catch and the silence are both noticed at a frame and not
        // between frames.
        EXPECT_NEAR(level.RealNow() - caughtAt, c.soundsFor, 2 * kFrame);
        EXPECT_FALSE(alarm.Enabled());
    }
}

TEST(CCTVCameraTest, HeadSweepsToTheTargetPoseAndBackEverySixGameSeconds) {
    WatchedLevel level;
    CCTVCameraHandling& camera = level.AddCamera("CCTV", {0, 3, 0});
    GameObject& head = *camera.CameraMovingPart;
    // The start pose is set before the camera's first frame, because the sweep goes out from the
    // pose the head has then and comes back to it.
    head.SetEulerAngles({30, -40, 0});
    const Quaternion start = head.Rotation();
    level.Frames(1);  // the sweep starts, from the next frame on
    const Quaternion target = Quaternion::Euler({-4.8f, 50, -31.43f});
    struct Check {
        double atSeconds;
        Quaternion pose;
    };
    const Check checks[] = {{6, target}, {12, start}, {18, target}, {24, start}};
    double elapsed = 0;
    for (const Check& check : checks) {
        SCOPED_TRACE(check.atSeconds);
        // Runs only the time still missing since the last check, 6 seconds each round, so the
        // checks fall at the ends of the sweeps.
        level.Run(check.atSeconds - elapsed);
        elapsed = check.atSeconds;
        EXPECT_LT(Angle(head.Rotation(), check.pose), 0.1f);
    }
    // This is second 27, halfway through a sweep. A head that rested at the start pose and jumped
    // at each sixth second would pass the checks above but fail here.
    level.Run(3);
    EXPECT_GT(Angle(head.Rotation(), start), 5) << "still sweeping, halfway";
}

// The listener removes the camera while the camera is still in the middle of reporting its catch,
// so the code that runs after the event must cope with its own object being gone.
TEST(CCTVCameraTest, ACatchWhoseListenerTakesTheCameraAwayEndsQuietly) {
    struct Case {
        const char* name;
        void (*listener)(Engine&, GameObject&);
    };
    const Case cases[] = {
        {"destroyed at once", [](Engine& e, GameObject& camera) { e.DestroyImmediate(camera); }},
        {"destroyed at the frame's end", [](Engine& e, GameObject& camera) { e.Destroy(camera); }},
        {"a scene loaded", [](Engine& e, GameObject&) { e.GetScenes().Load("Elsewhere"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedLevel level;
        level.engine.GetScenes().Add("Elsewhere", [](Engine& e) { e.CreateObject("Elsewhere"); });
        CCTVCameraHandling& camera = level.AddCamera("CCTV", {0, 0, 0});
        // This reference empties when the object goes, which lets the listener test it before use
        // and lets the test see that the camera is really gone.
        Ref<GameObject> cameraObject(camera.Owner());
        Engine& engine = level.engine;
        level.hud->OnCameraCaught.AddListener([&engine, cameraObject, listener = c.listener] {
            if (GameObject* object = cameraObject.Get()) listener(engine, *object);
        });
        level.player->SetPosition({0, 0, 0});
        // Longer than the alarm's two seconds, so whatever would have ended the alarm falls due
        // after the camera has gone.
        level.Run(3);
        EXPECT_FALSE(cameraObject);
        EXPECT_EQ(level.log.Count("CaughtByCamera"), 1);
        EXPECT_FALSE(level.mixer->IsClipPlaying("Alarm"));
        EXPECT_EQ(level.log.Count(LogLevel::Error, ""), 0);
    }
}

// A camera and a creature in one level: whichever catches first decides the level lost, for
// its own reason; the other finds the level lost and does nothing.
TEST(CCTVCameraTest, ACatchAndASightingFailTheLevelOnceForWhicheverCameFirst) {
    struct Case {
        const char* name;
        bool cameraFirst;
        bool ghost;  // the patrolling creature's catch, else the chasing one's
        const char* reason;
    };
    const Case cases[] = {
        {"the clown, then a camera", false, false, "Caught by the clown"},
        {"a camera, then the clown", true, false, "A camera saw you"},
        {"the ghost, then a camera", false, true, "Caught by the ghost"},
        {"a camera, then the ghost", true, true, "A camera saw you"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WatchedLevel level;
        // Starts the player away from both the camera at x = 20 and the creature, so that neither
        // catches before its turn.
        level.player->SetPosition({40, 0, 0});
        level.Frames(2);
        level.AddCamera("CCTV", {20, 0, 0});
        // Stays null for the chasing creature; creatureCatches below uses that to tell the two
        // apart.
        EnemeyMovement* ghost = nullptr;
        if (c.ghost) {
            GameObject& object = level.engine.CreateObject("Ghost");
            ghost = &object.AddComponent<EnemeyMovement>();
            ghost->isalive = false;
            auto& catcher = object.AddComponent<game::PatrolCatch>();
            catcher.Ghost = Ref<EnemeyMovement>(*ghost);
        } else {
            // The hunter stands 2 units from where creatureCatches later puts the player.
            level.AddWay({-10, 0, 2});
            level.AddHunter({-10, 0, 2}, level.player);
        }
        auto creatureCatches = [&] {
            if (ghost)
                ghost->PlayerCapture = true;  // its mark at 3 units
            else
                level.player->SetPosition({-10, 0, 0});
            level.Frames(4);
        };
        if (c.cameraFirst) {
            level.Enter(*level.player, {20, 0, 0});
            creatureCatches();
        } else {
            creatureCatches();
            level.Enter(*level.player, {20, 0, 0});
        }
        level.Run(6);
        EXPECT_EQ(level.log.Count("CaughtByCamera"), c.cameraFirst ? 1 : 0);
        // The chasing creature and the ghost log different lines, so the sum counts a catch by
        // either one.
        EXPECT_EQ(level.log.Count("Catched") + level.log.Count("Caught by the ghost"),
                  c.cameraFirst ? 0 : 1);
        EXPECT_EQ(level.log.Count("LEVEL Failked"), 1);
        EXPECT_EQ(level.reason->text, c.reason);
    }
}
