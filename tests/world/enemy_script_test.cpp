#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "stealth_scene.h"

using namespace stealth_test;

namespace {

using States = EnemyScript::EnemyStates;

// A creature at the origin standing on its one patrol point, so it stays put while it
// patrols and in the first chasing frames (until the first destination refresh at 0.3 s).
struct StandingHunter : StealthScene {
    GameObject* player = nullptr;
    EnemyScript* hunter = nullptr;

    // The player and the patrol point are placed before the creature, which is handed the player
    // when it is added.
    explicit StandingHunter(float playerDistance) {
        player = &AddPlayer({playerDistance, 0, 0});
        AddWay({0, 0, 0});
        hunter = &AddHunter({0, 0, 0}, player);
    }
    // Sets the player's x. It equals the distance only while the creature stands at the origin;
    // once it has moved, add its own position, as the dead creature's test does.
    void PlayerAt(float distance) { player->SetPosition({distance, 0, 0}); }
};

}  // namespace

TEST(EnemyScriptTest, ChasesWithinTwentyUnitsAndCatchesAtThreeOrCloser) {
    struct Case {
        float distance;
        States state;
        float speed;
        const char* trigger;
        bool caught;
    };
    // Both limits belong to the nearer state: exactly 20 already chases and exactly 3 already
    // catches, with 20.01 and 3.01 as the neighbours just outside.
    const Case cases[] = {
        {20.01f, States::Patrolling, 3.1f, "walk", false},
        {20.0f, States::Chasing, 4.2f, "run", false},
        {3.01f, States::Chasing, 4.2f, "run", false},
        {3.0f, States::Catch, 3.5f, "attack", true},  // the catch leaves the speed as it was
        {0.5f, States::Catch, 3.5f, "attack", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        StandingHunter scene(c.distance);
        scene.Frames(1);
        EnemyScript& hunter = *scene.hunter;
        EXPECT_EQ(hunter.currentState, c.state);
        EXPECT_FLOAT_EQ(hunter.agent->speed, c.speed);
        EXPECT_EQ(hunter.anim->LastTrigger(), c.trigger);
        EXPECT_EQ(hunter.PlayerCaptured, c.caught);
        EXPECT_EQ(scene.log.Count("Catched"), c.caught ? 1 : 0);
        // The catch itself halves the time scale, which later tests must allow for when they wait
        // in real seconds.
        EXPECT_FLOAT_EQ(Time::Scale(), c.caught ? 0.5f : 1.0f);
        EXPECT_EQ(scene.hudRoot->ActiveSelf(), !c.caught);
        EXPECT_EQ(hunter.DeadCamera->ActiveSelf(), c.caught);
    }
}

TEST(EnemyScriptTest, CatchesOncePerCreatureNeverPatrolsAgainAndASecondOneFindsTheLevelLost) {
    StandingHunter scene(2);
    scene.Frames(1);
    ASSERT_TRUE(scene.hunter->PlayerCaptured);
    // Still within reach: the next frames chase, they do not catch again.
    scene.Frames(10);
    EXPECT_EQ(scene.log.Count("Catched"), 1);
    EXPECT_EQ(scene.hunter->currentState, States::Chasing);
    EXPECT_EQ(scene.hunter->anim->LastTrigger(), "run");
    // Far away, the caught player is still chased, and the refresh steers towards them.
    scene.PlayerAt(25);
    scene.Run(1);
    EXPECT_EQ(scene.hunter->currentState, States::Chasing);
    EXPECT_FLOAT_EQ(scene.hunter->agent->speed, 4.2f);
    EXPECT_GT(scene.hunter->agent->Destination().x, 24);
    EXPECT_GT(scene.hunter->Owner().Position().x, 0.5f);
    EXPECT_EQ(scene.log.Count("Catched"), 1);

    // A second creature of the same level reaches a player already caught: nothing more.
    EnemyScript& second = scene.AddHunter({23, 0, 0}, scene.player);
    scene.Frames(1);
    EXPECT_FALSE(second.PlayerCaptured);
    EXPECT_EQ(scene.log.Count("Catched"), 1);
    EXPECT_EQ(EnemyScript::Instance.Get(), scene.hunter) << "the first creature stays shared";
}

TEST(EnemyScriptTest, ChaseCryPlaysOncePerChaseAndOnceMoreAfterTheCatch) {
    struct Step {
        float distance;
        int criesSoFar;
    };
    const Step steps[] = {
        {30, 0},           // patrolling
        {10, 1},           // a chase begins: the cry
        {12, 1},           // the same chase
        {25, 1},           // patrolling again re-arms it
        {15, 2},           // a second chase
        {2, 2},            // the catch re-arms it...
        {2, 3},            // ...so the frame after cries once more
        {2, 3},  {40, 3},  // caught: far away is still the same chase
    };
    // The nine steps take one frame each, which is well under the 0.3 seconds before the creature
    // starts to move. That keeps each step's number equal to the real distance.
    StandingHunter scene(30);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.distance);
        scene.PlayerAt(step.distance);
        scene.Frames(1);
        EXPECT_EQ(scene.Starts("Wailer"), step.criesSoFar);
    }
}

TEST(EnemyScriptTest, EachFailureWaitRunsOnItsOwnClock) {
    struct Case {
        const char* name;
        bool catchFirst;  // the catch slows the game to half speed
        float contactScale;
        double realSeconds;
    };
    const Case cases[] = {
        {"catch: 4.2 real seconds although the game runs at half speed", true, 0, 4.2},
        {"contact: 2 game seconds", false, 1.0f, 2.0},
        {"contact at half speed: 4 real seconds", false, 0.5f, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catch case starts inside the reach of 3. The contact cases start at 1.2, close
        // enough that the player's push towards the creature soon makes the bodies touch.
        StandingHunter scene(c.catchFirst ? 2.5f : 1.2f);
        if (!c.catchFirst) {
            // A dead creature decides nothing, so only the contact can fail the level.
            scene.hunter->DeadPlayer();
            Time::SetScale(c.contactScale);
            // Sends the player towards the creature at 2 units a second; the log line marks the
            // moment of contact, from which the wait is measured.
            scene.player->GetComponent<Rigidbody>()->SetVelocity({-2, 0, 0});
            ASSERT_GE(scene.RealSecondsUntil([&] { return scene.log.Contains("pakra gaya"); }, 2),
                      0);
            EXPECT_FALSE(scene.player->Child(0)->ActiveSelf()) << "the player's view goes off";
            EXPECT_TRUE(scene.player->Child(1)->ActiveSelf());
        } else {
            scene.Frames(1);
            ASSERT_TRUE(scene.hunter->PlayerCaptured);
        }
        double took = scene.RealSecondsUntil([&] { return scene.FailedOpen(); }, 10);
        // The bounds tell the clocks apart: 4.2 seconds of game time would last 8.4 real seconds
        // at half speed, and two game seconds last 4.
        EXPECT_GE(took, c.realSeconds - kFrame);
        EXPECT_LE(took, c.realSeconds + 2 * kFrame);
    }
}

TEST(EnemyScriptTest, ACrateTouchingTheCreatureIsNoContact) {
    StandingHunter scene(10);
    scene.hunter->DeadPlayer();
    GameObject& crate = scene.engine.CreateObject("Crate");
    crate.SetPosition({0, 0, -1.2f});
    crate.AddComponent<Rigidbody>().SetUseGravity(false);
    crate.AddComponent<SphereCollider>().SetCenter({0, 0.9f, 0});
    crate.GetComponent<Rigidbody>()->SetVelocity({0, 0, 2});
    scene.Run(3);
    EXPECT_EQ(scene.log.Count("pakra gaya"), 0);
    EXPECT_FALSE(scene.FailedOpen());
}

// The first catch or contact decides the level lost; the creature keeps touching the player
// for half a minute and nothing of it fails the level again.
TEST(EnemyScriptTest, CatchThenContactsForThirtySecondsFailTheLevelOnce) {
    struct Case {
        const char* name;
        bool alive;  // a live creature catches first, then runs into the player
        int contactsLogged;
    };
    const Case cases[] = {
        {"a catch, then the creature runs into the player", true, 0},
        {"a dead creature touched again and again", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandingHunter scene(c.alive ? 2.5f : 1.2f);
        if (!c.alive) scene.hunter->DeadPlayer();
        Rigidbody& body = *scene.player->GetComponent<Rigidbody>();
        for (int touch = 0; touch < 60; ++touch) {
            // Towards the creature, then back off: a touch every half second when it is dead.
            scene.PlayerAt(c.alive ? 1.0f : 1.2f);
            body.SetVelocity({-2, 0, 0});
            scene.Run(0.25);
            if (!c.alive) {
                scene.PlayerAt(10);
                body.SetVelocity({});
            }
            scene.Run(0.25);
        }
        EXPECT_EQ(scene.log.Count("Catched"), c.alive ? 1 : 0);
        EXPECT_EQ(scene.log.Count("pakra gaya"), c.contactsLogged);
        EXPECT_EQ(scene.log.Count("LEVEL Failked"), 1);
        EXPECT_TRUE(scene.FailedOpen());
        EXPECT_EQ(scene.reason->text, "Caught by the clown");
    }
}

TEST(EnemyScriptTest, TheFailurePanelNamesTheCreatureByItsCatchReasonNotItsName) {
    StandingHunter scene(2);
    scene.hunter->Owner().SetName("Clown");
    scene.hunter->CatchReason = "Caught by the ghost";
    scene.Run(5);
    EXPECT_EQ(scene.reason->text, "Caught by the ghost");
}

TEST(EnemyScriptTest, WinningOperationsCompleteTheLevelOnTheirOwnClocks) {
    struct Case {
        const char* operation;
        float scale;
        double realSeconds;
        bool keepsHunting;
    };
    // ClownDie waits two game seconds, hence 4 real ones at half speed. DeactivateAll waits 1.5
    // real seconds, which the scale of 0.5 must not stretch to 3.
    const Case cases[] = {
        {"ClownDie", 1, 2, true},
        {"ClownDie", 0.5f, 4, true},
        {"DeactivateAll", 0.5f, 1.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.operation) + " at scale " + std::to_string(c.scale));
        // Fifteen units is inside the chase radius but too far for a catch: at 4.2 units a second
        // the creature covers at most 8.4 in two game seconds and is still more than 6 away.
        StandingHunter scene(15);
        scene.Frames(1);
        Time::SetScale(c.scale);
        // The operation is looked up by its name, so a misspelt or renamed one fails here and not
        // as a timeout later.
        ASSERT_TRUE(scene.hunter->CallByName(c.operation));
        double took = scene.RealSecondsUntil([&] { return scene.CompleteOpen(); }, 10);
        EXPECT_GE(took, c.realSeconds - kFrame);
        EXPECT_LE(took, c.realSeconds + 2 * kFrame);
        EXPECT_EQ(scene.hunter->EnemyAlive, c.keepsHunting);
        if (c.keepsHunting) {
            EXPECT_EQ(scene.hunter->currentState, States::Chasing);
            EXPECT_GT(scene.hunter->Owner().Position().x, 1) << "it ran at the player";
        } else {
            EXPECT_FLOAT_EQ(scene.hunter->agent->speed, 0);
        }
    }
}

TEST(EnemyScriptTest, ALevelWonByTheTrapIsNotCaughtWhileItsWinWaits) {
    StandingHunter scene(8);
    scene.Frames(1);
    scene.hunter->ClownDie();
    // It hunts on and reaches the player during the win's wait: no catch, no contact.
    float closest = 100;
    for (int frame = 0; frame < 8 * 64; ++frame) {
        scene.Frames(1);
        closest =
            std::min(closest, Distance(scene.hunter->Owner().Position(), scene.player->Position()));
    }
    EXPECT_LT(closest, 3.0f);
    EXPECT_FALSE(scene.hunter->PlayerCaptured);
    EXPECT_EQ(scene.log.Count("Catched"), 0);
    EXPECT_EQ(scene.log.Count("pakra gaya"), 0);
    EXPECT_FALSE(scene.FailedOpen());
    EXPECT_EQ(scene.log.Count("LEVEL Failked"), 0);
    EXPECT_EQ(scene.log.Count("LEVEL COMPLETE"), 1);
}

TEST(EnemyScriptTest, DeadCreatureStopsDecidingButItsContactStillFails) {
    StandingHunter scene(10);
    scene.Run(1);
    ASSERT_EQ(scene.hunter->currentState, States::Chasing);
    scene.hunter->DeadPlayer();
    EXPECT_EQ(scene.hunter->anim->LastTrigger(), "dead");
    EXPECT_EQ(scene.Starts("PlayerDead"), 1);
    Vector3 stopped = scene.hunter->Owner().Position();
    // Drops the lines from the live chase, so that the counts below cover only the time after its
    // death.
    scene.log.Clear();
    // Two units is within catching reach, and a living creature would catch at once.
    scene.PlayerAt(stopped.x + 2);
    scene.Run(1);
    EXPECT_EQ(scene.log.Count("Enemy aLIVE"), 0);
    EXPECT_EQ(scene.log.Count("Catched"), 0);
    EXPECT_TRUE(NearlyEqual(scene.hunter->Owner().Position(), stopped, 1e-4f));
    // Now close enough to touch. The three seconds below hold the approach and the two seconds of
    // the contact's wait.
    scene.PlayerAt(stopped.x + 1.2f);
    scene.player->GetComponent<Rigidbody>()->SetVelocity({-2, 0, 0});
    scene.Run(3);
    EXPECT_TRUE(scene.FailedOpen());
}

TEST(EnemyScriptTest, PatrolWalksTheWayPointsOnTheMeshAndWrapsToTheFirst) {
    struct Case {
        std::vector<Vector3> points;
        double seconds;
        std::vector<int32_t> changes;  // currentWaypoint each time it moved on
    };
    const Case cases[] = {
        // One point, under its feet: reached and wrapped to 0 every frame, stood at.
        {{{0, 0, 0}}, 1, {}},
        // Legs of 4, 4, 4 and 5.7 units at 3.1 units a second.
        {{{4, 0, 0}, {4, 0, 4}, {0, 0, 4}}, 8, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        StealthScene scene;
        // The route's nearest point to the player is z = 4, which is still 21 units away and
        // outside the chase radius of 20.
        GameObject& player = scene.AddPlayer({0, 0, 25});  // beyond the chase radius
        for (Vector3 p : c.points) scene.AddWay(p);
        EnemyScript& hunter = scene.AddHunter({0, 0, 0}, &player);
        std::vector<int32_t> changes;
        // Stops as soon as the expected number of changes is seen, or when the time is up. A row
        // that expects no change runs its full time, so a late change would still be noticed.
        for (int frame = 0; frame < static_cast<int>(c.seconds / kFrame) &&
                            (c.changes.empty() || changes.size() < c.changes.size());
             ++frame) {
            int32_t before = hunter.currentWaypoint;
            scene.Frames(1);
            if (hunter.currentWaypoint != before) changes.push_back(hunter.currentWaypoint);
        }
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(hunter.currentState, States::Patrolling);
        EXPECT_FLOAT_EQ(hunter.agent->speed, 3.1f);
        if (c.points.size() == 1) {
            // One arrival per frame, and one second holds 64 frames. `changes` stays empty all the
            // same, because the index wraps from 0 to 0.
            EXPECT_EQ(scene.log.Count("current WayPoint up"), 64);
            EXPECT_TRUE(NearlyEqual(hunter.Owner().Position(), c.points[0], 0.01f));
        }
    }
}

TEST(EnemyScriptTest, WithoutWayPointsTheCreatureStandsIdleAndNeverCatches) {
    StealthScene scene;
    // Two units would be a catch for a creature with way points; without any, it must not even
    // look at the distance.
    GameObject& player = scene.AddPlayer({2, 0, 0});
    EnemyScript& hunter = scene.AddHunter({0, 0, 0}, &player);
    scene.Frames(10);
    EXPECT_EQ(hunter.currentState, States::Idle);
    EXPECT_EQ(hunter.anim->LastTrigger(), "idle");
    EXPECT_EQ(scene.log.Count("Player Have no WayPoints"), 10);
    EXPECT_FALSE(hunter.PlayerCaptured);
    EXPECT_FALSE(hunter.agent->HasDestination());
}

TEST(EnemyScriptTest, AnOutcomeDecidedBeforeTheCreatureIsDestroyedStillComes) {
    struct Case {
        const char* what;
        float playerDistance;
        const char* operation;  // nullptr: the catch
        bool fails;
        double realSeconds;
    };
    const Case cases[] = {
        {"caught", 2, nullptr, true, 4.2},
        {"ClownDie", 15, "ClownDie", false, 2},
        {"DeactivateAll", 15, "DeactivateAll", false, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingHunter scene(c.playerDistance);
        scene.Frames(1);
        // For the catch there is nothing to call: the frame before has already caught the player
        // at 2 units.
        if (c.operation) scene.hunter->CallByName(c.operation);
        Ref<GameObject> creature(scene.hunter->Owner());
        // The outcome has been decided but its wait has only begun, so the wait must not depend on
        // the creature still being there.
        scene.engine.Destroy(*creature);
        double took = scene.RealSecondsUntil(
            [&] { return c.fails ? scene.FailedOpen() : scene.CompleteOpen(); }, 8);
        // Confirms that the creature really was gone while the wait ran; otherwise the timing
        // would prove nothing.
        EXPECT_FALSE(creature);
        EXPECT_GE(took, c.realSeconds - 2 * kFrame);
        EXPECT_LE(took, c.realSeconds + 2 * kFrame);
    }
}

TEST(EnemyScriptTest, CreatureDestroyedMidChaseEndsItsRefreshAndAPlayerGoneEndsTheChase) {
    StandingHunter scene(10);
    scene.Run(1);
    ASSERT_EQ(scene.hunter->currentState, States::Chasing);
    ASSERT_TRUE(scene.hunter->IsInvoking("SetDestination"));

    // The player goes: the creature patrols again, with nothing to steer to.
    scene.engine.Destroy(*scene.player);
    // Long enough for several refreshes with no player left; they must neither steer the agent nor
    // log an error.
    scene.Run(2);
    EXPECT_EQ(scene.hunter->currentState, States::Patrolling);
    EXPECT_EQ(scene.log.Count(LogLevel::Error, ""), 0);

    // The creature goes between two refreshes: nothing of it runs later.
    size_t pendingBefore = scene.engine.GetScheduler().PendingCount();
    // Destroys the creature at once, so `scene.hunter` points at nothing from here on and must not
    // be used again.
    scene.engine.DestroyImmediate(scene.hunter->Owner());
    scene.log.Clear();
    scene.Run(3);
    // Exactly one pending call disappears, the destination refresh; anything else left in the
    // queue belongs to the level and has to stay.
    EXPECT_EQ(scene.engine.GetScheduler().PendingCount(), pendingBefore - 1);
    EXPECT_EQ(scene.log.Count("Enemy aLIVE"), 0);
    EXPECT_EQ(scene.log.Count(LogLevel::Error, ""), 0);
}
