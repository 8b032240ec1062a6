/*
 * Plays chains of pop steps on two objects of a headless engine and checks how their scales grow
 * and how often the final callback runs. A chain is built as a temporary, so it keeps playing
 * after the constructor returns, driven by the frames that RunFor steps. The tests cover the
 * normal order, steps that cannot play, and a target destroyed halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/PopChain.h"
#include "panels/PopUp.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/tween/easing.h"

namespace game::panel {

using namespace engine;
namespace {

// A power of two, so the frame times add up without rounding: 0.125 s is 8 frames and a 0.25 s
// step is exactly 16.
constexpr double kFrame = 1.0 / 64;

// The panel handler that starts the chains.
struct ChainOwner : Component {};

// Two items at scale 0 that a chain pops to 1, a quarter of a second each, on game time.
class PopChainTest : public ::testing::Test {
  protected:
    GameObject& Item(const std::string& name) {
        GameObject& object = engine.CreateObject(name);
        object.SetLocalScale({0, 0, 0});
        return object;
    }
    static PopStep Grow(GameObject* target, PopStep::Kind kind = PopStep::Kind::Scale) {
        return {Ref<GameObject>(target), kind, 1, 0.25f, Ease::OutQuad, TweenClock::Game};
    }
    void RunFor(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) engine.Frame(kFrame);
    }

    Engine engine;
    // Members are built in order of declaration, and Item creates objects in the engine, so the
    // engine has to stay above these references.
    GameObject& first = Item("First");
    GameObject& second = Item("Second");
    ChainOwner& owner = engine.CreateObject("Panel").AddComponent<ChainOwner>();
    int done = 0;
};

TEST_F(PopChainTest, EachStepStartsWhenTheOneBeforeEndsAndThenRunsOnceAfterTheLast) {
    PopChain(owner, {Grow(&first), Grow(&second)}, [this] { ++done; });
    RunFor(0.125);
    EXPECT_GT(first.LocalScale().x, 0);
    EXPECT_EQ(second.LocalScale().x, 0) << "the second waits for the first";
    RunFor(0.25);
    // 0.375 s have passed: the first step ended at 0.25 s and the second is halfway through its
    // own quarter.
    EXPECT_FLOAT_EQ(first.LocalScale().x, 1);
    EXPECT_GT(second.LocalScale().x, 0);
    EXPECT_EQ(done, 0);
    RunFor(0.25);
    EXPECT_FLOAT_EQ(second.LocalScale().x, 1);
    EXPECT_EQ(done, 1);
    RunFor(0.5);
    EXPECT_EQ(done, 1);
}

TEST_F(PopChainTest, StepThatCannotPlayIsSkippedWithAWarningSoThePanelNeverSticks) {
    struct Case {
        const char* what;
        PopStep step;
        const char* warning;
    };
    const Case cases[] = {
        {"an unset target", Grow(nullptr), "its target is not set"},
        {"a fill without an image", Grow(&first, PopStep::Kind::Fill),
         "'First' has no image to fill"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        second.SetLocalScale({0, 0, 0});
        done = 0;
        PopChain(owner, {c.step, Grow(&second)}, [this] { ++done; });
        // This is the length of one step, so the second pop ends in time only if the skipped step
        // takes up no time of its own.
        RunFor(0.25);
        EXPECT_FLOAT_EQ(second.LocalScale().x, 1) << c.what;
        EXPECT_EQ(done, 1) << c.what;
        EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.what;
    }
}

TEST_F(PopChainTest, TargetDestroyedWhileItsStepPlaysEndsTheChainSilently) {
    LogCapture log;
    PopChain(owner, {Grow(&first), Grow(&second)}, [this] { ++done; });
    RunFor(0.125);
    engine.Destroy(first);
    // Longer than both steps together, so a chain that went on would have popped the second item
    // and called back by now.
    RunFor(1);
    EXPECT_EQ(second.LocalScale().x, 0);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

}  // namespace
}  // namespace game::panel
