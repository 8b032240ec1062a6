/*
 * Steps an Engine by sixtieths of a second and checks that a suspended clock stops the game's
 * frames, physics steps, waits and times, while device time and objects marked to keep running go
 * on. Busy counts what it is called for, and the tests compare those counts before, during and
 * after the suspension. Suspensions are counted, and they are separate from the time scale.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/sequence.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// A base of its own, so that a test can copy just the counters out of a Busy as a snapshot.
struct Counts {
    int frames = 0;
    int physicsSteps = 0;
    int nextFrameWaits = 0;
};

// A game component with everything that must hold still while the app is suspended.
struct Busy : Component, Counts {
    bool gameWaitOver = false;
    bool realWaitOver = false;
    bool started = false;

    void OnStart() override { started = true; }
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++physicsSteps; }
    Sequence EveryFrame() {
        for (;;) {
            co_await NextFrame();
            // Counted after the wait, so the number shows resumed waits and not merely requested
            // ones.
            ++nextFrameWaits;
        }
    }
    Sequence GameWait(float seconds) {
        co_await Seconds(seconds);
        gameWaitOver = true;
    }
    Sequence RealWait(float seconds) {
        co_await RealSeconds(seconds);
        realWaitOver = true;
    }
};

void RunFor(Engine& e, double seconds) {
    // The 0.5 rounds to the nearest whole frame; plain truncation could lose a frame when the
    // division comes out just below a whole number.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) e.Frame(kDt);
}

}  // namespace

TEST(Suspension, TenSecondsSuspendedLeaveEveryClockAndWaitOfTheGameWhereTheyWere) {
    Engine e;
    Busy& busy = e.CreateObject("Game").AddComponent<Busy>();
    busy.StartSequence(busy.EveryFrame());
    busy.StartSequence(busy.GameWait(2));
    // Game and real time stand at 1 s when the suspension begins. After 1.1 s more they are at 2.1
    // s, past the 2 s wait but not this one; another 2.2 s makes 4.3 s and ends it.
    busy.StartSequence(busy.RealWait(4.2f));
    RunFor(e, 1);
    const Counts before = busy;
    const double gameTime = e.GetClock().GameTime(), realTime = e.GetClock().RealTime();

    e.GetClock().RaiseSuspension();
    RunFor(e, 10);
    EXPECT_EQ(busy.frames, before.frames);
    EXPECT_EQ(busy.physicsSteps, before.physicsSteps);
    EXPECT_EQ(busy.nextFrameWaits, before.nextFrameWaits);
    EXPECT_FALSE(busy.gameWaitOver);
    EXPECT_FALSE(busy.realWaitOver) << "a real-time wait of the game elapsed under the ad";
    // Compared exactly, because a held clock must not move at all. Device time goes on to 1 + 10 =
    // 11 s.
    EXPECT_EQ(e.GetClock().GameTime(), gameTime);
    EXPECT_EQ(e.GetClock().RealTime(), realTime);
    EXPECT_NEAR(e.GetClock().DeviceTime(), 11, 1e-6);
    EXPECT_EQ(e.GetClock().Scale(), 1) << "the suspension touched the time scale";

    e.GetClock().LowerSuspension();
    RunFor(e, 1.1);
    EXPECT_TRUE(busy.gameWaitOver) << "the game wait did not go on after the resume";
    EXPECT_FALSE(busy.realWaitOver);
    RunFor(e, 2.2);
    EXPECT_TRUE(busy.realWaitOver);
    EXPECT_GT(busy.physicsSteps, before.physicsSteps);
}

TEST(Suspension, OnlyTheRootsThatKeepRunningStartAndRunWhileSuspended) {
    Engine e;
    GameObject& overlay = e.CreateObject("Overlay");
    e.KeepRunningWhileSuspended(overlay);
    // A scale of 0 stops game time but not frame hooks, as the final frame count shows.
    e.GetClock().SetScale(0);
    e.GetClock().RaiseSuspension();
    e.Frame(kDt);
    Busy& game = e.CreateObject("Game").AddComponent<Busy>();
    Busy& shown = e.CreateObject("Button", &overlay).AddComponent<Busy>();
    RunFor(e, 1);
    EXPECT_FALSE(game.started) << "a game component started under the ad";
    EXPECT_EQ(game.frames, 0);
    EXPECT_TRUE(shown.started);
    EXPECT_EQ(shown.frames, 60);
    EXPECT_TRUE(e.RunsWhileSuspended(*shown.Owner().Parent()));
    EXPECT_FALSE(e.RunsWhileSuspended(game.Owner()));

    // Two raises need two lowers; the game's own pause (scale 0) outlasts both.
    e.GetClock().RaiseSuspension();
    e.GetClock().LowerSuspension();
    e.Frame(kDt);
    EXPECT_TRUE(e.GetClock().Suspended());
    e.GetClock().LowerSuspension();
    e.Frame(kDt);
    EXPECT_FALSE(e.GetClock().Suspended());
    e.Frame(kDt);
    EXPECT_TRUE(game.started);
    // The two frames run since the last lower; the frame between the two lowers was still
    // suspended.
    EXPECT_EQ(game.frames, 2);
    EXPECT_EQ(e.GetClock().Scale(), 0);
}
