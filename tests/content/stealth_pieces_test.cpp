/*
 * Plays the stealth pieces together in a built level and checks the outcomes a player would meet:
 * caught by the clown or a camera, winning by the trap, and the distance marker. The room tests
 * place the player, advance frames, and read the creatures' fields, the log and the HUD's panels.
 * Waits return the seconds they took, so one wait can be measured from the event that ended the
 * wait before it. The last test uses a crowd level instead and checks that a long hunt ends in no
 * catch.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/test_scenes/StealthCrowd.h"
#include "content/test_scenes/StealthTestLevel.h"
#include "platform/audio/audio_source.h"
#include "world/stealth_scene.h"

using namespace stealth_test;

namespace {

// The test room with every stealth piece, around a HUD that takes the outcomes.
struct StealthRoom : StealthScene {
    content::StealthTestLevel level;

    // The base is constructed before the members, so its engine exists when the level is built
    // into it.
    explicit StealthRoom(Vector3 playerAt)
        : StealthScene(false), level(content::BuildStealthTestLevel(engine, playerAt)) {}

    float ClownToPlayer() const {
        return Distance(level.clown->Owner().Position(), level.player->Position());
    }
};

// The box is the wall's half size plus 0.4, a tenth less than the clearance kept, which leaves
// room for small errors. Across the wall that is 0.2 + 0.4 = 0.6: a centre at z = 3.7 is clear,
// one at z = 3.5 is inside.
bool InsideInnerWall(Vector3 p) {
    // The wall is 12 x 0.4 at z = 3; a creature's centre keeps half a unit from it.
    return std::fabs(p.x) < 6.4f && std::fabs(p.z - 3) < 0.6f;
}

}  // namespace

TEST(StealthPiecesTest, TheClownGoesRoundTheWallToThePlayerAndTheCatchFailsTheLevel) {
    StealthRoom room({0, 0, -4});
    EnemyScript& clown = *room.level.clown;
    // The condition also checks the clown's path each time it is evaluated, so a short cut through
    // the wall fails even if the catch comes in time.
    double caughtAfter = room.RealSecondsUntil(
        [&] {
            EXPECT_FALSE(InsideInnerWall(clown.Owner().Position()));
            return clown.PlayerCaptured;
        },
        12);
    ASSERT_GT(caughtAfter, 0) << "the clown never caught the player";
    EXPECT_LE(room.ClownToPlayer(), 3.2f);
    EXPECT_EQ(room.Starts("Wailer"), 1);
    EXPECT_TRUE(clown.DeadCamera->ActiveInHierarchy());
    EXPECT_FALSE(room.hudRoot->ActiveSelf());
    // This wait starts at the catch, so 4.2 seconds is the time from the catch to the failed
    // panel.
    double failedAfter = room.RealSecondsUntil([&] { return room.FailedOpen(); }, 6);
    EXPECT_NEAR(failedAfter, 4.2, 2 * kFrame);
}

TEST(StealthPiecesTest, ACameraCatchesThePlayerWhereItsViewMeetsTheFloorAndSoundsItsAlarm) {
    StealthRoom room({-17, 0, -17});
    // Shows that nothing is caught at the start, so the one catch counted below comes from the
    // move.
    room.Frames(2);
    ASSERT_EQ(room.log.Count("CaughtByCamera"), 0) << "the start is out of every view";
    room.level.player->SetPosition(room.level.cameraFloorSpot);
    room.Frames(3);
    EXPECT_EQ(room.log.Count("CaughtByCamera"), 1);
    AudioSource& alarm = *room.level.camera->Owner().GetComponent<AudioSource>();
    EXPECT_TRUE(alarm.IsPlaying());
    EXPECT_FALSE(room.hudRoot->ActiveSelf());
    EXPECT_NEAR(room.RealSecondsUntil([&] { return room.FailedOpen(); }, 3), 1.5, 3 * kFrame);
    // The panel opened about 1.5 seconds after the catch; 0.6 more makes 2.1, just past the 2
    // seconds.
    room.Run(0.6);
    EXPECT_FALSE(alarm.Enabled()) << "silent 2 seconds after the catch";
}

TEST(StealthPiecesTest, TheSweepTurnsTheVisibleCameraFromItsFirstLookToItsSecond) {
    StealthRoom room({-17, 0, -17});
    GameObject& aim = *room.level.camera->CameraMovingPart->FindChild("Aim");
    room.Frames(1);
    // Both looks tilt by the same 40 degrees and differ by a quarter turn about the vertical.
    const Quaternion west = Quaternion::Euler({40, -90, 0}),
                     south = Quaternion::Euler({40, 180, 0});
    EXPECT_LT(Angle(aim.Rotation(), west), 0.5f);
    // Six seconds bring the aim to the second look and six more bring it back; the path between is
    // not checked.
    room.Run(6);
    EXPECT_LT(Angle(aim.Rotation(), south), 0.5f);
    room.Run(6);
    EXPECT_LT(Angle(aim.Rotation(), west), 0.5f);
}

TEST(StealthPiecesTest, SpringingTheTrapStopsTheClownAndWinsTheLevelTwoSecondsLater) {
    StealthRoom room({0, 0, -4});
    GameObject& trap = room.level.trap->Owner();
    EXPECT_EQ(trap.Tag(), "Interactable");
    EXPECT_EQ(trap.Layer(), room.engine.Layers().NameToLayer("Interactable"));
    room.Run(1);
    // A refused attempt must leave the trap unsprung, since the next line still has to spring it.
    EXPECT_FALSE(room.level.trap->SpringIfAimed(nullptr)) << "aimed elsewhere";
    ASSERT_TRUE(room.level.trap->CallByName("Spring"));
    EXPECT_FALSE(room.level.clown->EnemyAlive);
    EXPECT_EQ(room.level.clown->anim->LastTrigger(), "dead");
    double wonAfter = room.RealSecondsUntil([&] { return room.CompleteOpen(); }, 4);
    EXPECT_NEAR(wonAfter, 2, 2 * kFrame);
    // Longer than the 4.2 seconds from a catch to the failed panel, so a late failure after the
    // win would show here.
    room.Run(6);
    EXPECT_FALSE(room.level.clown->PlayerCaptured);
    EXPECT_FALSE(room.FailedOpen());
}

TEST(StealthPiecesTest, TheMarkerOverTheClownShowsItsDistanceUntilThePlayerIsNear) {
    StealthRoom room({0, 0, -8});
    room.level.clown->EnemyAlive = false;  // standing still, so the distance stays put
    room.Frames(2);
    GameObject* marker = room.level.marker->WayPoint.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_EQ(room.level.marker->Distance->text, "19m");
    // Three units from the clown counts as near, and a single frame must be enough to hide the
    // marker.
    room.level.player->SetPosition(room.level.clown->Owner().Position() + Vector3{0, 0, -3});
    room.Frames(1);
    EXPECT_FALSE(marker->ActiveSelf());
}

// The crowd the growth bench times: every creature that sees the player in his locked cell
// hunts him and none reaches him, however he walks in it; no camera sees him there.
TEST(StealthCrowdTest, EveryClownHuntsThePlayerInTheCellAndNoneCatchesHim) {
    StealthScene scene(false);
    content::StealthCrowd crowd = content::BuildStealthCrowd(scene.engine, 10, 10);
    ASSERT_EQ(crowd.clowns.size() + crowd.ghosts.size(), 10u);
    ASSERT_EQ(crowd.cameras.size(), 10u);
    double angle = 0;
    for (int frame = 0; frame < 20 * 64; ++frame) {
        // Two radians a second, so the player completes a circle in about 3.1 seconds. He is moved
        // before the frame runs, so the creatures react to his new place.
        angle += 2 * kFrame;
        crowd.player->SetPosition(content::kCrowdCellCentre +
                                  Vector3{content::kCrowdCellRoam * std::cos(float(angle)), 0,
                                          content::kCrowdCellRoam * std::sin(float(angle))});
        scene.Frames(1);
    }
    for (const EnemyScript* clown : crowd.clowns) {
        EXPECT_EQ(clown->currentState, EnemyScript::EnemyStates::Chasing);
        EXPECT_FALSE(clown->PlayerCaptured);
        // Beyond the 3.2 units within which the room test expects a catching clown to stand.
        EXPECT_GT(Distance(clown->Owner().Position(), crowd.player->Position()), 3.5f);
    }
    for (const EnemeyMovement* ghost : crowd.ghosts) EXPECT_FALSE(ghost->PlayerCapture);
    EXPECT_EQ(scene.log.Count("CaughtByCamera"), 0);
    EXPECT_FALSE(scene.FailedOpen());
}
