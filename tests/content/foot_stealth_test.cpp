#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "foot_level_fixture.h"
#include "platform/core/game_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"
#include "world/foot/BabyController.h"
#include "world/stealth/EnemeyMovement.h"
#include "world/stealth/EnemyDirection.h"
#include "world/stealth/EnemyScript.h"
#include "world/stealth/PatrolCatch.h"
#include "world/stealth/StealthTrap.h"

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

// A camera in a room must not see a player outside it, nor its cone show through a wall or a
// door: its view volume (a box along the cone, which walls do not cut) stays within its own
// room below head height, all through its sweep.
TEST(FootStealth, TheHouseCamerasNeverSeeOutOfTheirRooms) {
    struct Room {
        float south, north;
    } rooms[] = {{18.9f, 24.6f}, {24.4f, 29.1f}};  // the living room's camera, the nursery's
    FootLevel s(1, 4);
    std::vector<GameObject*> cones;
    for (GameObject* cctv : s.ground->Children())
        if (cctv->Name() == "CCTV") cones.push_back(cctv->FindChild("Head/Aim/ViewCone"));
    ASSERT_EQ(cones.size(), std::size(rooms));
    for (int sample = 0; sample < 60; ++sample) {
        s.Frames(12);  // a fifth of a second: 60 samples span a sweep there and back
        for (size_t i = 0; i < cones.size(); ++i) {
            Vector3 size = cones[i]->GetComponent<engine::BoxCollider>()->Size();
            for (float x : {-0.5f, 0.0f, 0.5f})
                for (float y = -0.5f; y <= 0.5f; y += 0.05f)
                    for (float z : {-0.5f, 0.0f, 0.5f}) {
                        Vector3 p = cones[i]->TransformPoint({x * size.x, y * size.y, z * size.z});
                        if (p.y <= 0 || p.y >= kHeadHeight) continue;
                        ASSERT_TRUE(std::fabs(p.x) <= 6.1f && p.z >= rooms[i].south &&
                                    p.z <= rooms[i].north)
                            << "camera " << i + 1 << " sees " << p.x << ", " << p.y << ", " << p.z
                            << " outside its room";
                    }
        }
    }
}

// A fair start and fair rooms: the round each creature walks (the points it found or was
// given) keeps beyond its reach of where the player starts, of the spot just before the front
// door where it is opened, of every room of the house, and of where the hunt's lever is
// pulled; the hunt's trap lies on the clown's round.
TEST(FootStealth, TheCreaturesRoundsStayOutOfReachOfTheStartTheRoomsAndTheLever) {
    struct Case {
        int level;
        float reach;
        std::vector<Vector3> safe;
    } cases[] = {
        {8, 20, {{0, 0, 0}, {8, 0, 5}, {8, 0, 5.5f}, {7, 0, 5.5f}, {9, 0, 5.5f}}},
        {4, 8, {{0, 0, 0}, {0, 0, 17.8f}}},
    };
    // The house's rooms, sampled on a half-metre grid.
    for (float x = -5.9f; x <= 5.9f; x += 0.5f)
        for (float z = 19.1f; z <= 28.9f; z += 0.5f) cases[1].safe.push_back({x, 0, z});
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        FootLevel s(1, c.level);
        s.Frames(2);  // the clown finds its way once it may move
        std::vector<Vector3> loop;
        if (auto* clown = s.ground->GetComponentInChildren<game::EnemyScript>())
            for (const auto& point : clown->waypoints) loop.push_back(point->Position());
        if (auto* ghost = s.ground->GetComponentInChildren<game::EnemeyMovement>()) {
            EXPECT_EQ(ghost->LookRadius, c.reach);
            for (const auto& point : ghost->waypoints) loop.push_back(point->Position());
        }
        ASSERT_GE(loop.size(), 2u);
        for (Vector3 spot : c.safe)
            ASSERT_GT(GroundDistanceToLoop(spot, loop), c.reach + 0.5f)
                << "from " << spot.x << ", " << spot.z;
        if (GameObject* trap = s.ground->FindChild("ClownTrap")) {
            EXPECT_LT(GroundDistanceToLoop(trap->Position(), loop), 0.2f);
        }
    }
}

// While the objective is open the creatures stand still; once it closes they walk.
TEST(FootStealth, TheCreaturesWaitForTheObjectiveToClose) {
    for (int level : {4, 8}) {
        SCOPED_TRACE("level " + std::to_string(level));
        engine::Engine engine;
        engine::Screen::Of(engine).SetSize(1280, 720);
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        content::RegisterScenes(engine.GetScenes(), {1, level});
        engine.GetScenes().LoadNow(content::kGamePlayScene);
        for (int frame = 0; frame < 2; ++frame) engine.Frame(kFrame);
        GameObject* ground = engine.Find("Mode1Level" + std::to_string(level) + "Planet");
        GameObject* creature = ground->FindChild(level == 4 ? "Ghost" : "Clown");
        const Vector3 start = creature->Position();
        for (int frame = 0; frame < 600; ++frame) engine.Frame(kFrame);
        ASSERT_TRUE(engine.Find("ObjectivePannel")->ActiveInHierarchy());
        EXPECT_LT((creature->Position() - start).Magnitude(), 0.01f)
            << "the creature walked while the objective was open";
        engine.Find("ObjectivePannel")->SetActive(false);
        for (int frame = 0; frame < 120; ++frame) engine.Frame(kFrame);
        EXPECT_GT((creature->Position() - start).Magnitude(), 1)
            << "the creature stayed put after the objective closed";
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
        s.Stand({-4.9f, 0.02f, 22.5f}, -90, 15);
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
        auto* catcher = ghost.GetComponent<game::PatrolCatch>();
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

// The trap drops the clown only while it stands on the plate, whether the crosshair rests on
// the trap or on its lever far off: then the level completes 2 game seconds later. Sprung on
// an empty plate it spends nothing but time: the clown walks on and the trap is set again.
TEST(FootStealth, TheTrapDropsTheClownOnlyOnItsPlate) {
    struct Case {
        const char* way;
        int mode;
        Vector3 stand;
        float pitch;
        bool clownOnPlate;
    } cases[] = {
        {"at the trap, the clown on it", 1, {14, 0.02f, 25.2f}, 30, true},
        {"at the lever, the clown on the trap", 2, {8, 0.02f, 5.2f}, 30, true},
        {"at the lever, the clown away", 1, {8, 0.02f, 5.2f}, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        FootLevel s(c.mode, 8);
        GameObject& clownObject = *s.ground->FindChild("Clown");
        auto* clown = clownObject.GetComponent<game::EnemyScript>();
        auto* trap = s.ground->FindChild("ClownTrap")->GetComponent<game::StealthTrap>();
        // A clown that stands where it is put, as one walking its way stands somewhere.
        clown->SetEnabled(false);
        clownObject.GetComponent<engine::NavMeshAgent>()->SetEnabled(false);
        Vector3 plate = trap->Owner().Position();
        clownObject.SetPosition(c.clownOnPlate ? plate + Vector3{0.8f, 0, 0.6f}
                                               : plate + Vector3{0, 0, 2.5f});
        s.Stand(c.stand, 0, 0);
        EXPECT_FALSE(s.Shown("FootHud/InteractableButon")) << "offered without aiming at it";
        s.Stand(c.stand, 0, c.pitch);
        ASSERT_TRUE(s.Shown("FootHud/InteractableButon")) << "the crosshair misses the trap";
        s.Click("FootHud/InteractableButon");
        EXPECT_EQ(trap->Caught, c.clownOnPlate);
        EXPECT_EQ(clown->EnemyAlive, !c.clownOnPlate);
        // Game seconds: the launcher runs the rocket mode at half speed.
        const double sprung = s.engine.GetClock().GameTime();
        for (int frame = 0; !Active(s.engine, "HUD/LevelCompletePannel") && frame < 600; ++frame)
            s.Frames(1);
        if (c.clownOnPlate) {
            EXPECT_NEAR(s.engine.GetClock().GameTime() - sprung, 2, 2 * kFrame);
        } else {
            EXPECT_FALSE(Active(s.engine, "HUD/LevelCompletePannel"));
            EXPECT_FALSE(trap->Sprung) << "the trap was not set again";
        }
    }
}
