#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/PatrolCatch.h"
#include "content/StealthTrap.h"
#include "foot_level_fixture.h"
#include "platform/core/game_object.h"
#include "platform/physics/box_collider.h"
#include "world/BabyController.h"
#include "world/EnemeyMovement.h"
#include "world/EnemyDirection.h"
#include "world/EnemyScript.h"

namespace {

using namespace foot_level_test;

constexpr float kHeadHeight = 1.8f;

bool Active(engine::Engine& engine, const std::string& path) {
    GameObject* object = engine.Find(path, true);
    return object && object->ActiveInHierarchy();
}

// Straight-line distance on the ground from `spot` to the closed loop through `points`.
float GroundDistanceToLoop(Vector3 spot, const std::vector<Vector3>& points) {
    float nearest = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        Vector3 a = points[i], b = points[(i + 1) % points.size()];
        for (int step = 0; step <= 20; ++step) {
            Vector3 p = a + (b - a) * (static_cast<float>(step) / 20);
            nearest = std::min(nearest, std::hypot(p.x - spot.x, p.z - spot.z));
        }
    }
    return nearest;
}

}  // namespace

// A camera in a room must not see a player outside it: its view volume (a box along the cone,
// which walls do not cut) stays within the house's outer walls below head height, all through
// its sweep.
TEST(FootStealth, TheHouseCamerasNeverSeeThroughTheOuterWalls) {
    FootLevel s(1, 4);
    std::vector<GameObject*> cones;
    for (GameObject* cctv : s.ground->Children())
        if (cctv->Name() == "CCTV") cones.push_back(cctv->FindChild("Head/Aim/ViewCone"));
    ASSERT_EQ(cones.size(), 2u);
    for (int sample = 0; sample < 60; ++sample) {
        s.Frames(12);  // a fifth of a second: 60 samples span a sweep there and back
        for (GameObject* cone : cones) {
            Vector3 size = cone->GetComponent<engine::BoxCollider>()->Size();
            for (float x : {-0.5f, 0.0f, 0.5f})
                for (float y = -0.5f; y <= 0.5f; y += 0.05f)
                    for (float z : {-0.5f, 0.0f, 0.5f}) {
                        Vector3 p = cone->TransformPoint({x * size.x, y * size.y, z * size.z});
                        if (p.y <= 0 || p.y >= kHeadHeight) continue;
                        ASSERT_TRUE(std::fabs(p.x) <= 6.1f && p.z >= 8.9f && p.z <= 19.1f)
                            << "a camera sees " << p.x << ", " << p.y << ", " << p.z
                            << " outside the house";
                    }
        }
    }
}

// The hunt is fair and the house's path is safe: the round each creature walks (the points
// it found or was given) keeps beyond its reach of where the player starts, stands to spring
// the trap, or opens the front door.
TEST(FootStealth, TheCreaturesRoundsStayOutOfReachOfTheSafeSpots) {
    struct Case {
        int level;
        float reach;
        std::vector<Vector3> spots;
    } cases[] = {
        {8, 20, {{0, 0, 0}, {0, 0, 7.2f}}},
        {4, 8, {{0, 0, 4.6f}, {0, 0, 5.3f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FootLevel s(1, c.level);
        std::vector<Vector3> loop;
        if (auto* clown = s.ground->GetComponentInChildren<game::EnemyScript>())
            for (const auto& point : clown->waypoints) loop.push_back(point->Position());
        if (auto* ghost = s.ground->GetComponentInChildren<game::EnemeyMovement>()) {
            EXPECT_EQ(ghost->LookRadius, c.reach);
            for (const auto& point : ghost->waypoints) loop.push_back(point->Position());
        }
        ASSERT_GE(loop.size(), 2u);
        for (Vector3 spot : c.spots)
            EXPECT_GT(GroundDistanceToLoop(spot, loop), c.reach + 0.5f)
                << "from " << spot.x << ", " << spot.z;
    }
}

// The marker leads the player through the house: the lever until the lamp is lit, then the
// baby until it drinks, then it goes. In both modes, each level with its own marker canvas.
TEST(FootStealth, TheMarkerLeadsToTheLeverThenTheBabyThenGoes) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        FootLevel s(mode, 4);
        auto* marker = s.ground->GetComponentInChildren<game::EnemyDirection>();
        ASSERT_NE(marker, nullptr);
        ASSERT_TRUE(marker->WayPoint) << "no marker made: the level found no canvas of its own";
        auto onGround = [&](const char* name) {
            Vector3 goal = s.ground->FindChild(name)->Position();
            Vector3 at = marker->Owner().Position();
            return std::hypot(goal.x - at.x, goal.z - at.z) < 0.01f;
        };
        EXPECT_TRUE(onGround("Lever"));
        EXPECT_TRUE(marker->WayPoint->ActiveSelf());
        s.Stand({-4.9f, 0.02f, 12.5f}, -90, 15);
        s.Click("FootHud/InteractableButon");
        s.Frames(2);
        EXPECT_TRUE(onGround("Baby"));
        s.ground->FindChild("Baby")->GetComponent<game::BabyController>()->OnDrink();
        s.Frames(3);
        EXPECT_FALSE(marker->WayPoint->ActiveSelf());
        EXPECT_FALSE(marker->Enabled());
    }
}

// The ghost only marks its target captured; in the house that catch, or touching the ghost,
// ends the level: the HUD, the player's controls and the marker go, the ghost's end camera
// comes on, and the level fails 2 game seconds later.
TEST(FootStealth, TheGhostsCatchOrTouchShowsItsEndCameraAndFailsTheHouseTwoSecondsLater) {
    struct Case {
        const char* way;
        bool ghostMoves;  // a still ghost never captures: only its body's touch is left
        float standOff;   // metres south of the ghost where the player stands, out of reach
        float steps;      // then where the player steps to
    } cases[] = {{"caught", true, 5, 5}, {"touched", false, 2, 0.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        FootLevel s(1, 4);
        GameObject& ghost = *s.ground->FindChild("Ghost");
        ghost.GetComponent<game::EnemeyMovement>()->isalive = c.ghostMoves;
        Vector3 at = ghost.Position();
        s.Stand({at.x, 0.02f, at.z - c.standOff}, 0, 0);
        auto* catcher = ghost.GetComponent<content::PatrolCatch>();
        ASSERT_FALSE(catcher->Caught);
        s.player->SetPosition({at.x, 0.02f, at.z - c.steps});
        for (int frame = 0; !catcher->Caught && frame < 600; ++frame) s.Frames(1);
        ASSERT_TRUE(catcher->Caught) << "the ghost never caught the player";
        EXPECT_EQ(ghost.GetComponent<game::EnemeyMovement>()->PlayerCapture, c.ghostMoves);
        EXPECT_TRUE(ghost.FindChild("DeadCamera")->ActiveSelf());
        EXPECT_FALSE(s.Shown("FootHud"));
        EXPECT_FALSE(Active(s.engine, "Mode1Level4Planet/WorldPointCanvas"));
        EXPECT_FALSE(Active(s.engine, "HUD/vUi1"));
        const double caught = s.engine.GetClock().GameTime();
        for (int frame = 0; !Active(s.engine, "HUD/LevelFailedPannel") && frame < 600; ++frame)
            s.Frames(1);
        EXPECT_NEAR(s.engine.GetClock().GameTime() - caught, 2, 2 * kFrame);
    }
}

// The trap wins the hunt in either mode, but only with the crosshair on it: the interact
// button it offers springs it, the clown drops, and the level completes 2 game seconds later.
TEST(FootStealth, TheTrapSprungWithTheCrosshairOnItWinsTheHuntTwoSecondsLater) {
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        FootLevel s(mode, 8);
        auto* clown = s.ground->FindChild("Clown")->GetComponent<game::EnemyScript>();
        auto* trap = s.ground->FindChild("ClownTrap")->GetComponent<content::StealthTrap>();
        s.Stand({0, 0.02f, 7.2f}, 0, 0);
        EXPECT_FALSE(s.Shown("FootHud/InteractableButon")) << "offered without aiming at it";
        s.Stand({0, 0.02f, 7.2f}, 0, 28);
        ASSERT_TRUE(s.Shown("FootHud/InteractableButon")) << "the crosshair misses the trap";
        s.Click("FootHud/InteractableButon");
        EXPECT_TRUE(trap->Sprung);
        EXPECT_FALSE(clown->EnemyAlive);
        // Game seconds: the launcher runs the rocket mode at half speed.
        const double sprung = s.engine.GetClock().GameTime();
        for (int frame = 0; !Active(s.engine, "HUD/LevelCompletePannel") && frame < 600; ++frame)
            s.Frames(1);
        EXPECT_NEAR(s.engine.GetClock().GameTime() - sprung, 2, 2 * kFrame);
    }
}
