/*
 * Checks that a frame full of running or ending tweens allocates nothing, by reading an allocation
 * counter before and after it. Both tests create their objects and tweens first and run one frame
 * unmeasured, so setup and the first advance stay out of the count. The live counts show that the
 * tweens really were running, or had really ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/allocation_count.h"
#include "platform/core/engine.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

struct Gauge : Component {
    float fill = 0;
};

long AllocationsDuring(Engine& e, double seconds) {
    long before = test::allocations.load();
    e.Frame(seconds);
    return test::allocations.load() - before;
}

// Must be a multiple of six: 1,667 rounds of six tweens make 10,002, whereas a remainder would be
// dropped by the division and break the live count.
constexpr int kTweens = 10'002;  // six kinds

}  // namespace

TEST(TweenAllocations, AFrameWithTenThousandLiveTweensAllocatesNothing) {
    Engine e;
    std::vector<GameObject*> objects;
    for (int i = 0; i < kTweens / 6; ++i) {
        GameObject& o = e.CreateObject("o");
        Gauge& g = o.AddComponent<Gauge>();
        Tween::Scale(g, o, 2, 1).SetLoops(kEndless, LoopMode::Yoyo).SetEase(Ease::OutBounce);
        Tween::Move(g, o, {1, 2, 3}, 0.7f).SetLoops(kEndless).SetClock(TweenClock::Real);
        Tween::MoveLocal(g, o, {3, 2, 1}, 0.3f).SetLoops(kEndless, LoopMode::Yoyo);
        Tween::Rotate(g, o, {0, 90, 0}, 0.9f).SetLoops(kEndless).SetEase(Ease::InOutBack);
        Tween::Float(
            g, g, [](Gauge& x) { return x.fill; }, [](Gauge& x, float v) { x.fill = v; }, 1, 0.5f)
            .SetLoops(kEndless, LoopMode::Yoyo);
        Tween::Float(g, g, &Gauge::fill, 0, 0.4f).SetLoops(kEndless).SetClock(TweenClock::Real);
    }
    ASSERT_EQ(e.System<TweenRunner>().LiveCount(), size_t{kTweens});
    e.Frame(0.016);  // first advance
    for (int frame = 0; frame < 60; ++frame) EXPECT_EQ(AllocationsDuring(e, 0.016), 0);
    EXPECT_EQ(e.System<TweenRunner>().LiveCount(), size_t{kTweens});
}

TEST(TweenAllocations, AFrameInWhichTenThousandTweensEndAllocatesNothing) {
    Engine e;
    int completions = 0;
    for (int i = 0; i < kTweens; ++i) {
        GameObject& o = e.CreateObject("o");
        TweenHandle h = Tween::Scale(o.AddComponent<Gauge>(), o, 2, 0.5f);
        // Only odd indices get a callback, which makes 5,001 completions.
        if (i % 2) h.OnComplete([&completions] { ++completions; });
    }
    e.Frame(0.016);
    // One second is longer than the 0.5 s duration, so the tweens all end, and their callbacks
    // run, inside the measured frame.
    EXPECT_EQ(AllocationsDuring(e, 1.0), 0);
    EXPECT_EQ(completions, kTweens / 2);
    EXPECT_EQ(e.System<TweenRunner>().LiveCount(), 0u);
}
