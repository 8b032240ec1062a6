// ns per live tween per frame, each tween kind beside a hand-written loop that eases the same
// values of the same objects in the same way (endless back and forth, same easing), in one
// run. Two hand loops each: one keeps raw pointers and checks nothing (the floor), one keeps
// Refs as game code must and resolves them every frame, as the tweens do. BM_RefLookupOnly
// is what resolving 10,000 Refs costs on its own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween.h"

using namespace engine;

namespace {

// A fixed step of about 16.7 ms, whatever time the frame really takes, so that each run does the
// same work.
constexpr float kFrame = 1.0f / 60;

// Serves both as the component handed first to each Tween call and as the target of the float
// benchmarks.
struct Gauge : Component {
    float fill = 0;
};

// Holds one Gauge per object, with equal indexes in both lists. The raw pointers count on the
// engine keeping objects and components in place while the scene lives.
struct Scene {
    Engine engine;
    std::vector<GameObject*> objects;
    std::vector<Gauge*> gauges;
    explicit Scene(int count) {
        engine.System<TweenRunner>().Reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            GameObject& o = engine.CreateObject("o");
            objects.push_back(&o);
            gauges.push_back(&o.AddComponent<Gauge>());
        }
    }
    // Runs one frame, so that every tween created so far advances from now on.
    TweenRunner& Started() {
        // Call it after the tweens are created and before timing, so that their first frame stays
        // out of the figures.
        engine.Frame(kFrame);
        return engine.System<TweenRunner>();
    }
};

// Different durations so that runs end in different frames, as in a game.
float DurationOf(int i) {
    // Gives 0.50 s for i = 0 up to 1.46 s for i = 96, then 0.50 s again for i = 97. The shortest
    // run is still 30 frames long, which HandTiming::Step relies on.
    return 0.5f + float(i % 97) * 0.01f;
}

// Times the state's loop body `frame` and reports ns per value per frame beside the total.
template <class Frame>
void RunFrames(benchmark::State& state, Frame frame) {
    // A clock of its own, since the per-tween figure needs the total time of the loop as a number.
    auto begin = std::chrono::steady_clock::now();
    for (auto _ : state) frame();
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
    // The argument must be the number of values advanced per frame. For example, 1,000 frames of
    // 10,000 values in 0.5 s are 500,000,000 ns over 10,000,000 steps, or 50 ns each.
    state.counters["ns_per_tween"] =
        spent.count() / (double(state.iterations()) * double(state.range(0)));
}

// The hand loops' shared state per value: endless back and forth over `duration`.
struct HandTiming {
    float elapsed = 0;
    float duration = 1;
    bool backward = false;
    // Kept so that a step multiplies instead of dividing. It has to match duration: code that sets
    // one must set the other, as the item lists below do.
    float inverse = 1 / duration;
    // The eased fraction of this frame.
    float Step(float dt) {
        // With duration 0.5, elapsed 0.49 becomes about 0.5067, wraps to 0.0067 and turns
        // backward; u is then 0.0133 and the ease is asked for 0.9867, just short of the far end.
        elapsed += dt;
        if (elapsed >= duration) {
            // Keeping the remainder stops the timing from drifting at each turn. One subtraction
            // is enough only while dt is shorter than duration; otherwise u could still be above
            // 1.
            elapsed -= duration;
            backward = !backward;
        }
        float u = elapsed * inverse;
        // The fraction is mirrored before easing, so the way back retraces the same curve:
        // backward at 0.75 gives the same value as forward at 0.25.
        return EaseValue(Ease::OutQuad, backward ? 1 - u : u);
    }
};

// Sets no ease, so the tweens run on their default. The hand loops have OutQuad fixed in
// HandTiming::Step, and the comparison holds only while the two agree.
void BM_TweenScale(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (int i = 0; i < int(state.range(0)); ++i)
        Tween::Scale(*scene.gauges[size_t(i)], *scene.objects[size_t(i)], 2, DurationOf(i))
            .SetLoops(kEndless, LoopMode::Yoyo);
    TweenRunner& runner = scene.Started();
    // Advances the runner alone, not a whole engine frame, so that the figure holds nothing but
    // tween work.
    RunFrames(state, [&] { runner.AdvanceTweens(kFrame, kFrame); });
}

void BM_HandLoopScale(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    struct Item {
        GameObject* target;
        HandTiming timing;
        Vector3 from, to;
    };
    std::vector<Item> items;
    // Start values are read before timing, and the target of 2 on each axis matches the 2 given to
    // Tween::Scale.
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject* o = scene.objects[size_t(i)];
        items.push_back(
            {o, {0, DurationOf(i), false, 1 / DurationOf(i)}, o->LocalScale(), {2, 2, 2}});
    }
    RunFrames(state, [&] {
        for (Item& item : items)
            item.target->SetLocalScale(Lerp(item.from, item.to, item.timing.Step(kFrame)));
        // Makes the compiler treat the written values as read, so it can't drop or merge the
        // writes of successive frames.
        benchmark::ClobberMemory();
    });
}

void BM_HandLoopScaleRefs(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    struct Item {
        Ref<GameObject> target;
        HandTiming timing;
        Vector3 from, to;
    };
    std::vector<Item> items;
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject* o = scene.objects[size_t(i)];
        items.push_back(
            {o, {0, DurationOf(i), false, 1 / DurationOf(i)}, o->LocalScale(), {2, 2, 2}});
    }
    RunFrames(state, [&] {
        // No object is destroyed during the run, so the null test always passes; what is measured
        // is the cost of looking up and testing.
        for (Item& item : items)
            if (GameObject* o = item.target.Get())
                o->SetLocalScale(Lerp(item.from, item.to, item.timing.Step(kFrame)));
        benchmark::ClobberMemory();
    });
}

void BM_RefLookupOnly(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    std::vector<Ref<GameObject>> refs(scene.objects.begin(), scene.objects.end());
    RunFrames(state, [&] {
        // Handing over each result keeps the compiler from removing a lookup whose pointer nobody
        // uses.
        for (const Ref<GameObject>& ref : refs) benchmark::DoNotOptimize(ref.Get());
    });
}

// Reads and writes the value through a pair of functions; BM_TweenFloatField moves the same field
// through a member pointer, so the two differ only in the access.
void BM_TweenFloat(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (int i = 0; i < int(state.range(0)); ++i)
        Tween::Float(
            *scene.gauges[size_t(i)], *scene.gauges[size_t(i)], [](Gauge& g) { return g.fill; },
            [](Gauge& g, float v) { g.fill = v; }, 1, DurationOf(i))
            .SetLoops(kEndless, LoopMode::Yoyo);
    TweenRunner& runner = scene.Started();
    RunFrames(state, [&] { runner.AdvanceTweens(kFrame, kFrame); });
}

void BM_TweenFloatField(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (int i = 0; i < int(state.range(0)); ++i)
        Tween::Float(*scene.gauges[size_t(i)], *scene.gauges[size_t(i)], &Gauge::fill, 1,
                     DurationOf(i))
            .SetLoops(kEndless, LoopMode::Yoyo);
    TweenRunner& runner = scene.Started();
    RunFrames(state, [&] { runner.AdvanceTweens(kFrame, kFrame); });
}

void BM_HandLoopFloat(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    struct Item {
        Gauge* target;
        HandTiming timing;
        float from, to;
    };
    std::vector<Item> items;
    // Starts from 0 because that is Gauge's initial fill, where the tweens start too.
    for (int i = 0; i < int(state.range(0)); ++i)
        items.push_back(
            {scene.gauges[size_t(i)], {0, DurationOf(i), false, 1 / DurationOf(i)}, 0, 1});
    RunFrames(state, [&] {
        for (Item& item : items)
            item.target->fill = item.from + (item.to - item.from) * item.timing.Step(kFrame);
        benchmark::ClobberMemory();
    });
}

void BM_HandLoopFloatRefs(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    struct Item {
        Ref<Gauge> target;
        HandTiming timing;
        float from, to;
    };
    std::vector<Item> items;
    for (int i = 0; i < int(state.range(0)); ++i)
        items.push_back(
            {scene.gauges[size_t(i)], {0, DurationOf(i), false, 1 / DurationOf(i)}, 0, 1});
    RunFrames(state, [&] {
        for (Item& item : items)
            if (Gauge* g = item.target.Get())
                g->fill = item.from + (item.to - item.from) * item.timing.Step(kFrame);
        benchmark::ClobberMemory();
    });
}

void BM_TweenRotate(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    for (int i = 0; i < int(state.range(0)); ++i)
        Tween::RotateLocal(*scene.gauges[size_t(i)], *scene.objects[size_t(i)],
                           {-4.8f, 50, -31.43f}, DurationOf(i))
            .SetLoops(kEndless, LoopMode::Yoyo);
    TweenRunner& runner = scene.Started();
    RunFrames(state, [&] { runner.AdvanceTweens(kFrame, kFrame); });
}

void BM_HandLoopRotate(benchmark::State& state) {
    Scene scene(int(state.range(0)));
    // The same shortest turn as the tween: axis and angle found once, the angle eased.
    struct Item {
        GameObject* target;
        HandTiming timing;
        Quaternion from;
        Vector3 axis;
        float radians;
    };
    std::vector<Item> items;
    const Quaternion to = Quaternion::Euler(-4.8f, 50, -31.43f);
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject* o = scene.objects[size_t(i)];
        Quaternion from = o->LocalRotation();
        // Chosen so that turn * from gives the target, which is why the loop below multiplies from
        // the left as well.
        Quaternion turn = to * from.Inverse();
        // A quaternion and its negative are the same rotation, but w >= 0 picks the short way: w =
        // -0.5 would mean 240 degrees, while the negated 0.5 means 120 degrees the other way.
        if (turn.w < 0) turn = {-turn.x, -turn.y, -turn.z, -turn.w};
        Vector3 axis = Vector3{turn.x, turn.y, turn.z}.Normalized();
        // Rounding can push w slightly above 1, where acos returns NaN. The low side needs no
        // limit, as w is no longer negative.
        float radians = 2 * std::acos(std::min(turn.w, 1.0f));
        items.push_back({o, {0, DurationOf(i), false, 1 / DurationOf(i)}, from, axis, radians});
    }
    RunFrames(state, [&] {
        for (Item& item : items) {
            // Quaternions are built from half the angle. At a fraction of 1 this is acos(w) again,
            // so the whole turn comes back and the object reaches the target.
            float half = item.radians * item.timing.Step(kFrame) * 0.5f;
            float s = std::sin(half);
            Quaternion turn{item.axis.x * s, item.axis.y * s, item.axis.z * s, std::cos(half)};
            item.target->SetLocalRotation(turn * item.from);
        }
        benchmark::ClobberMemory();
    });
}

// A whole engine frame with every kind mixed, game and real time: what a scene pays.
void BM_FrameWithMixedTweens(benchmark::State& state) {
    // Each object gets five tweens, so 1,000 makes 200 objects and still 1,000 tweens, and the
    // division in RunFrames stays right. Keep the arguments multiples of 5.
    Scene scene(int(state.range(0)) / 5);
    for (size_t i = 0; i < scene.objects.size(); ++i) {
        GameObject& o = *scene.objects[i];
        Gauge& g = *scene.gauges[i];
        float d = DurationOf(int(i));
        Tween::Scale(g, o, 2, d).SetLoops(kEndless, LoopMode::Yoyo).SetEase(Ease::OutBounce);
        Tween::Move(g, o, {1, 2, 3}, d).SetLoops(kEndless).SetClock(TweenClock::Real);
        Tween::MoveLocal(g, o, {3, 2, 1}, d).SetLoops(kEndless, LoopMode::Yoyo);
        Tween::Rotate(g, o, {0, 90, 0}, d).SetLoops(kEndless).SetEase(Ease::InOutBack);
        Tween::Float(
            g, g, [](Gauge& x) { return x.fill; }, [](Gauge& x, float v) { x.fill = v; }, 1, d)
            .SetLoops(kEndless, LoopMode::Yoyo);
    }
    scene.Started();
    // Everything else the engine does in a frame is included, so ns_per_tween here is not
    // comparable with the runner-only figures above.
    RunFrames(state, [&] { scene.engine.Frame(kFrame); });
}

}  // namespace

// Two sizes show whether the cost per value holds as the data touched in a frame grows tenfold.
BENCHMARK(BM_TweenScale)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_HandLoopScale)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_HandLoopScaleRefs)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_TweenFloat)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_TweenFloatField)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_HandLoopFloat)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_HandLoopFloatRefs)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_TweenRotate)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_HandLoopRotate)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_FrameWithMixedTweens)->Arg(1'000)->Arg(10'000);
BENCHMARK(BM_RefLookupOnly)->Arg(1'000)->Arg(10'000);

BENCHMARK_MAIN();
