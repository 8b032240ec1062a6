/*
 * Checks how the engine's clock turns real frame lengths into scaled game time, and how physics
 * steps are paid out of that game time. Frames are driven by hand with fixed lengths, so the
 * expected times and step counts can be worked out on paper. Small components count or record the
 * hooks that each frame runs.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {
struct StepCounter : Component {
    int steps = 0;
    float lastDelta = 0;
    void OnPhysicsStep() override {
        ++steps;
        lastDelta = Time::Delta();
    }
};
}  // namespace

TEST(Clock, GameTimeFollowsTheScaleAndRealTimeIgnoresIt) {
    for (float scale : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(scale);
        Engine e;
        e.GetClock().SetScale(scale);
        for (int i = 0; i < 10; ++i) e.Frame(0.1);
        EXPECT_NEAR(e.GetClock().GameTime(), 1.0 * scale, 1e-9);
        EXPECT_NEAR(e.GetClock().RealTime(), 1.0, 1e-9);
        EXPECT_NEAR(e.GetClock().Delta(), 0.1 * scale, 1e-6);
        EXPECT_NEAR(e.GetClock().RealDelta(), 0.1, 1e-6);
        EXPECT_EQ(e.GetClock().FrameCount(), 10u);
    }
}

TEST(Clock, NegativeScaleIsRefusedAsZero) {
    Engine e;
    LogCapture log;
    e.GetClock().SetScale(-1);
    EXPECT_EQ(e.GetClock().Scale(), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Error, "time scale"), 1);
}

TEST(Clock, PhysicsStepsFollowGameTimeAcrossScaleChanges) {
    Engine e;
    auto& counter = e.CreateObject("o").AddComponent<StepCounter>();
    auto run = [&](float scale, int frames) {
        e.GetClock().SetScale(scale);
        int before = counter.steps;
        for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60.0);
        return counter.steps - before;
    };
    // These counts put a step at 0.02 s of game time: 60 frames of 1/60 s make 1 s and 50 steps,
    // and at half scale 0.5 s and 25.
    EXPECT_EQ(run(1.0f, 60), 50);
    EXPECT_EQ(run(0.5f, 60), 25);
    EXPECT_EQ(run(0.0f, 60), 0);
    EXPECT_EQ(run(1.0f, 3), 2) << "one second of frames left nothing banked beyond a step";
    EXPECT_FLOAT_EQ(counter.lastDelta, Clock::kPhysicsStep);
}

TEST(Clock, PhysicsStepsComeBeforeFramesAndAfterStart) {
    struct Order : Component {
        std::string seen;
        void OnStart() override { seen += "S"; }
        void OnPhysicsStep() override { seen += "P"; }
        void OnFrame() override { seen += "F"; }
    };
    Engine e;
    auto& o = e.CreateObject("o").AddComponent<Order>();
    // 0.04 s holds two steps, giving S, P, P, F; 0.01 s is shorter than a step and adds only F.
    e.Frame(0.04);
    e.Frame(0.01);
    EXPECT_EQ(o.seen, "SPPFF");
}
