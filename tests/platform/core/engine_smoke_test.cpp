/*
 * Drives one component through start, frames, a waiting sequence and destruction, as a quick check
 * that the engine's main loop hangs together.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {
struct Counter : Component {
    int frames = 0, starts = 0;
    std::vector<std::string> seen;
    void OnStart() override { ++starts; }
    void OnFrame() override { ++frames; }
    Sequence Run() {
        seen.push_back("a");
        co_await NextFrame();
        seen.push_back("b");
        co_await Seconds(1);
        seen.push_back("c");
    }
};
}  // namespace

TEST(EngineSmoke, FrameAndSequence) {
    Engine e;
    auto& o = e.CreateObject("o");
    auto& c = o.AddComponent<Counter>();
    c.StartSequence(c.Run());
    EXPECT_EQ(c.seen.size(), 1u);
    e.Frame(0.1);
    EXPECT_EQ(c.starts, 1);
    EXPECT_EQ(c.frames, 1);
    EXPECT_EQ(c.seen.size(), 2u);
    // The one-second wait began in the frame that pushed "b". Nine frames of 0.1 s reach 0.9 s, so
    // the sequence still waits; the tenth resumes it.
    for (int i = 0; i < 9; ++i) e.Frame(0.1);
    EXPECT_EQ(c.seen.size(), 2u);
    e.Frame(0.1);
    EXPECT_EQ(c.seen.size(), 3u);
    Ref<Counter> ref(c);
    e.Destroy(o);
    e.Frame(0.1);
    EXPECT_FALSE(ref);
}
