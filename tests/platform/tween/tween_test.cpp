#include "platform/tween/tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// Stands in for an image with a fill amount: a float property the tween module does not know.
struct Gauge : Component {
    float fill = 0;
};

// The gauge animates itself: it is the tween's owner and target.
TweenHandle Fill(Gauge& gauge, float end, float duration) {
    return Tween::Float(
        gauge, gauge, [](Gauge& g) { return g.fill; }, [](Gauge& g, float v) { g.fill = v; }, end,
        duration);
}

void Frames(Engine& e, int count, double seconds = 0.1) {
    for (int i = 0; i < count; ++i) e.Frame(seconds);
}

// Owns the tweens of a test, as the component that starts them; `onFirstFrame` creates some
// from inside a frame, the way game code does.
struct Starter : Component {
    std::function<void()> onFirstFrame;
    void OnFrame() override {
        if (onFirstFrame) std::exchange(onFirstFrame, nullptr)();
    }
};

Starter& NewStarter(Engine& e) {
    return e.CreateObject("starter").AddComponent<Starter>();
}

}  // namespace

TEST(Tweens, EachClockAdvancesByItsOwnDelta) {
    struct Case {
        const char* name;
        TweenClock clock;
        float scale;
        float delay;
        float expectedX;  // after five frames of 0.1 s, linear 0 -> 10 over 1 s
    };
    const Case cases[] = {
        {"game time", TweenClock::Game, 1, 0, 5},
        {"game time at half speed", TweenClock::Game, 0.5f, 0, 2.5f},
        {"game time stands still at scale 0", TweenClock::Game, 0, 0, 0},
        {"real time runs at scale 0", TweenClock::Real, 0, 0, 5},
        {"real-time delay passes at scale 0", TweenClock::Real, 0, 0.2f, 3},
        {"game-time delay stretches", TweenClock::Game, 0.5f, 0.1f, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.GetClock().SetScale(c.scale);
        GameObject& o = e.CreateObject("o");
        Tween::MoveLocal(NewStarter(e), o, {10, 0, 0}, 1)
            .SetEase(Ease::Linear)
            .SetClock(c.clock)
            .SetDelay(c.delay);
        Frames(e, 5);
        EXPECT_NEAR(o.LocalPosition().x, c.expectedX, 1e-4f);
    }
}

TEST(Tweens, RealTimeChainOfThreeStepsRunsAtScaleZeroEachFromTheFrameAfterTheLast) {
    Engine e;
    e.GetClock().SetScale(0);
    GameObject& a = e.CreateObject("MainMenu");
    GameObject& b = e.CreateObject("Restart");
    Gauge& c = e.CreateObject("NextLevelBtn").AddComponent<Gauge>();
    Starter& s = NewStarter(e);
    a.SetLocalScale({0, 0, 0});
    b.SetLocalScale({0, 0, 0});

    std::vector<uint64_t> endedAt;
    std::vector<float> seenAtEnd;
    auto ended = [&](float value) {
        endedAt.push_back(Time::FrameCount());
        seenAtEnd.push_back(value);
    };
    // Two scale steps, then a fill: the fill runs later in the same pass over the tweens, and
    // still first moves in the frame after the one that created it.
    auto third = [&] {
        Fill(c, 1, 0.25f).SetEase(Ease::OutBounce).SetClock(TweenClock::Real).OnComplete([&] {
            ended(c.fill);
        });
    };
    auto second = [&] {
        Tween::Scale(s, b, 0.8f, 0.25f)
            .SetEase(Ease::OutBounce)
            .SetClock(TweenClock::Real)
            .OnComplete([&, third] {
                ended(b.LocalScale().x);
                third();
            });
    };
    Tween::Scale(s, a, 0.8f, 0.25f)
        .SetEase(Ease::OutBounce)
        .SetClock(TweenClock::Real)
        .OnComplete([&, second] {
            ended(a.LocalScale().x);
            second();
        });

    Frames(e, 4);
    EXPECT_EQ(a.LocalScale(), (Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_NEAR(b.LocalScale().x, 0.728f, 1e-4f);  // 0.1 s into the second step
    EXPECT_EQ(c.fill, 0);
    Frames(e, 6);
    // 0.25 s of 0.1 s frames ends in a step's third frame; the next step moves from the frame
    // after.
    EXPECT_EQ(endedAt, (std::vector<uint64_t>{3, 6, 9}));
    EXPECT_EQ(seenAtEnd, (std::vector<float>{0.8f, 0.8f, 1}));
    EXPECT_EQ(e.GetClock().GameTime(), 0);
    EXPECT_EQ(e.System<TweenRunner>().LiveCount(), 0u);
}

TEST(Tweens, ATweenFirstMovesInTheFrameAfterTheOneThatCreatedIt) {
    Engine e;
    GameObject& early = e.CreateObject("before any frame");
    GameObject& late = e.CreateObject("during frame 1");
    Starter& s = NewStarter(e);
    Tween::MoveLocal(s, early, {10, 0, 0}, 1).SetEase(Ease::Linear);
    s.onFirstFrame = [&] { Tween::MoveLocal(s, late, {10, 0, 0}, 1).SetEase(Ease::Linear); };
    e.Frame(0.1);
    EXPECT_NEAR(early.LocalPosition().x, 1, 1e-4f);
    EXPECT_EQ(late.LocalPosition().x, 0);
    e.Frame(0.1);
    EXPECT_NEAR(late.LocalPosition().x, 1, 1e-4f);
}

TEST(Tweens, CompletionSeesTheExactEndValueOfTheLastRun) {
    struct Case {
        const char* name;
        std::function<TweenHandle(GameObject&, Gauge&)> start;
        std::function<bool(GameObject&, Gauge&)> atEnd;
        uint64_t endFrame;  // frames of 0.1 s
    };
    const Vector3 home{1, 2, 3};
    const Case cases[] = {
        // Start values for which start + (end - start) * 1 misses the end by a rounding.
        {"scale, out-bounce",
         [](GameObject& o, Gauge& g) {
             return Tween::Scale(g, o, 0.3f, 0.25f).SetEase(Ease::OutBounce);
         },
         [](GameObject& o, Gauge&) {
             return o.LocalScale() == Vector3{0.3f, 0.3f, 0.3f};
         },
         3},
        {"local move, in-out-elastic",
         [](GameObject& o, Gauge& g) {
             return Tween::MoveLocal(g, o, {4, -5, 6}, 0.25f).SetEase(Ease::InOutElastic);
         },
         [](GameObject& o, Gauge&) {
             return o.LocalPosition() == Vector3{4, -5, 6};
         },
         3},
        {"world move, out-back",
         [](GameObject& o, Gauge& g) {
             return Tween::Move(g, o, {7, 8, 9}, 0.25f).SetEase(Ease::OutBack);
         },
         [](GameObject& o, Gauge&) {
             return o.Position() == Vector3{7, 8, 9};
         },
         3},
        {"local rotation, in-bounce",
         [](GameObject& o, Gauge& g) {
             return Tween::RotateLocal(g, o, {0, 90, 180}, 0.25f).SetEase(Ease::InBounce);
         },
         [](GameObject& o, Gauge&) {
             return o.LocalRotation() == Quaternion::Euler(0, 90, 180).Normalized();
         },
         3},
        {"fill, default easing", [](GameObject&, Gauge& g) { return Fill(g, 0.1f, 0.25f); },
         [](GameObject&, Gauge& g) { return g.fill == 0.1f; }, 3},
        {"fill through the field",
         [](GameObject&, Gauge& g) {
             return Tween::Float(g, g, &Gauge::fill, 0.1f, 0.25f).SetEase(Ease::InOutSine);
         },
         [](GameObject&, Gauge& g) { return g.fill == 0.1f; }, 3},
        {"two back-and-forth runs end where they began",
         [](GameObject& o, Gauge& g) {
             return Tween::MoveLocal(g, o, {0, 0, 0}, 0.22f)
                 .SetEase(Ease::OutBack)
                 .SetLoops(2, LoopMode::Yoyo);
         },
         [home](GameObject& o, Gauge&) { return o.LocalPosition() == home; }, 5},
        {"three restarts end on the end value",
         [](GameObject& o, Gauge& g) {
             return Tween::MoveLocal(g, o, {0, 0, 0}, 0.22f).SetLoops(3, LoopMode::Restart);
         },
         [](GameObject& o, Gauge&) { return o.LocalPosition() == Vector3{}; }, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& o = e.CreateObject("o");
        o.SetLocalPosition(home);
        o.SetLocalScale({1.7f, 1.7f, 1.7f});
        Gauge& g = o.AddComponent<Gauge>();
        g.fill = 0.7f;
        std::vector<uint64_t> completions;
        bool exact = false;
        c.start(o, g).OnComplete([&] {
            completions.push_back(Time::FrameCount());
            exact = c.atEnd(o, g);
        });
        Frames(e, 10);
        EXPECT_EQ(completions, std::vector<uint64_t>{c.endFrame});
        EXPECT_TRUE(exact);
    }
}

TEST(Tweens, EndlessLoopsHoldTheirPeriod) {
    struct Case {
        const char* name;
        LoopMode mode;
        Ease ease;
        double frameSeconds;
        std::vector<std::pair<int, float>> framesAndX;  // 0 -> 10 over 1 s
    };
    const Case cases[] = {
        {"back and forth, linear",
         LoopMode::Yoyo,
         Ease::Linear,
         0.25,
         {{1, 2.5f}, {2, 5}, {4, 10}, {5, 7.5f}, {8, 0}, {10, 5}, {15, 2.5f}}},
        // Backwards runs replay the curve in reverse time: slow away from the end value.
        {"back and forth, out-quad",
         LoopMode::Yoyo,
         Ease::OutQuad,
         0.25,
         {{2, 7.5f}, {5, 9.375f}, {7, 4.375f}, {10, 7.5f}}},
        {"back and forth, frames that straddle the turns",
         LoopMode::Yoyo,
         Ease::Linear,
         0.3,
         {{3, 9}, {4, 8}, {8, 4}, {11, 7}, {40, 0}}},
        {"restart", LoopMode::Restart, Ease::Linear, 0.25, {{3, 7.5f}, {5, 2.5f}, {10, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.GetClock().SetScale(0);  // the level-selection arrow runs on real time
        GameObject& arrow = e.CreateObject("arrow");
        bool completed = false;
        TweenHandle h = Tween::MoveLocal(NewStarter(e), arrow, {10, 0, 0}, 1)
                            .SetEase(c.ease)
                            .SetLoops(kEndless, c.mode)
                            .SetClock(TweenClock::Real)
                            .OnComplete([&] { completed = true; });
        int frame = 0;
        for (auto [at, x] : c.framesAndX) {
            Frames(e, at - frame, c.frameSeconds);
            frame = at;
            SCOPED_TRACE(at);
            EXPECT_NEAR(arrow.LocalPosition().x, x, 1e-3f);
        }
        EXPECT_TRUE(h.IsPlaying());
        EXPECT_FALSE(completed);
    }
}

TEST(Tweens, RotationsTurnTheShortestWayToEulerAngles) {
    struct Case {
        const char* name;
        Vector3 parentEuler;
        Vector3 startLocalEuler;
        Vector3 end;
        bool local;
        Quaternion expectedHalfway;  // world rotation, linear easing
        Quaternion expectedWorldEnd;
    };
    const Case cases[] = {
        {"through 0, not round the long way",
         {},
         {0, 350, 0},
         {0, 10, 0},
         false,
         Quaternion::Identity(),
         Quaternion::Euler(0, 10, 0)},
        {"to the same rotation it stays",
         {},
         {0, 90, 0},
         {0, 90, 0},
         false,
         Quaternion::Euler(0, 90, 0),
         Quaternion::Euler(0, 90, 0)},
        {"world angles under a turned parent",
         {0, 90, 0},
         {0, 0, 0},
         {0, 45, 0},
         false,
         Quaternion::Euler(0, 67.5f, 0),
         Quaternion::Euler(0, 45, 0)},
        {"local angles under a turned parent",
         {0, 90, 0},
         {0, 0, 0},
         {0, 45, 0},
         true,
         Quaternion::Euler(0, 112.5f, 0),
         Quaternion::Euler(0, 135, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& parent = e.CreateObject("parent");
        parent.SetLocalEulerAngles(c.parentEuler);
        GameObject& o = e.CreateObject("o", &parent);
        o.SetLocalEulerAngles(c.startLocalEuler);
        Starter& s = NewStarter(e);
        (c.local ? Tween::RotateLocal(s, o, c.end, 1) : Tween::Rotate(s, o, c.end, 1))
            .SetEase(Ease::Linear);
        Frames(e, 2, 0.25);
        EXPECT_LT(Angle(o.Rotation(), c.expectedHalfway), 0.01f);
        Frames(e, 2, 0.25);
        EXPECT_LT(Angle(o.Rotation(), c.expectedWorldEnd), 0.01f);
    }
}

TEST(Tweens, BackAndForthSweepSwingsBetweenStartAndTargetPoses) {
    Engine e;
    GameObject& head = e.CreateObject("CameraMovingPart");
    head.SetEulerAngles({10, 200, 0});
    const Quaternion start = head.Rotation();
    const Quaternion target = Quaternion::Euler(-4.8f, 50, -31.43f);
    Tween::Rotate(NewStarter(e), head, {-4.8f, 50, -31.43f}, 6).SetLoops(kEndless, LoopMode::Yoyo);
    Frames(e, 30);  // 3 s: out-quad is three quarters of the way
    EXPECT_NEAR(Angle(start, head.Rotation()), 0.75f * Angle(start, target), 0.05f);
    EXPECT_NEAR(Angle(head.Rotation(), target), 0.25f * Angle(start, target), 0.05f);
    Frames(e, 30);
    EXPECT_LT(Angle(head.Rotation(), target), 0.05f);
    Frames(e, 60);
    EXPECT_LT(Angle(head.Rotation(), start), 0.05f);
}

TEST(Tweens, TargetDestroyedMidTweenDropsItSilently) {
    using Kill = std::function<void(Engine&, GameObject & victim, GameObject & bystander)>;
    auto nothing = [](Engine&, GameObject&, GameObject&) {};
    // Owns the tweens of the bystander and the victim's scale; the fill is the gauge's own.
    Starter* starter = nullptr;
    struct Case {
        const char* name;
        Kill beforeTweens;
        Kill afterFrameTwo;
        float victimSeconds;
        int victimCompletions;  // the object's own scale outlives a destroyed component
    };
    const Case cases[] = {
        {"destroyed at the end of a frame", nothing,
         [](Engine& e, GameObject& v, GameObject&) { e.Destroy(v); }, 0.5f, 0},
        {"destroyed at once", nothing,
         [](Engine& e, GameObject& v, GameObject&) { e.DestroyImmediate(v); }, 0.5f, 0},
        {"its component destroyed", nothing,
         [](Engine& e, GameObject& v, GameObject&) { e.Destroy(*v.GetComponent<Gauge>()); }, 0.5f,
         1},
        // Created before the victim's tweens, so its completion comes first in the frame in
        // which they all end.
        {"destroyed by a completion in the frame its tweens would end",
         [&starter](Engine& e, GameObject& v, GameObject& bystander) {
             Tween::Scale(*starter, bystander, 2, 0.3f).OnComplete([&e, &v] {
                 e.DestroyImmediate(v);
             });
         },
         nothing, 0.3f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        LogCapture log;
        GameObject& victim = e.CreateObject("victim");
        GameObject& bystander = e.CreateObject("bystander");
        Gauge& gauge = victim.AddComponent<Gauge>();
        starter = &NewStarter(e);
        int victimCompletions = 0;
        bool bystanderDone = false;
        c.beforeTweens(e, victim, bystander);
        TweenHandle scale = Tween::Scale(*starter, victim, 0, c.victimSeconds).OnComplete([&] {
            ++victimCompletions;
        });
        TweenHandle fill = Fill(gauge, 1, c.victimSeconds).OnComplete([&] { ++victimCompletions; });
        Tween::MoveLocal(*starter, bystander, {1, 1, 1}, 0.3f).OnComplete([&] {
            bystanderDone = true;
        });
        Frames(e, 2);
        c.afterFrameTwo(e, victim, bystander);
        Frames(e, 5);
        EXPECT_EQ(victimCompletions, c.victimCompletions);
        EXPECT_FALSE(scale.IsPlaying());
        EXPECT_FALSE(fill.IsPlaying());
        EXPECT_TRUE(bystanderDone);
        EXPECT_EQ(e.System<TweenRunner>().LiveCount(), 0u);
        EXPECT_TRUE(log.Lines().empty());
    }
}

namespace {

// A panel handler whose completions use its own members, as `[this]` captures do: run once the
// handler is gone, they would write freed memory. One tween writes the handler's own field.
struct Handler : Component {
    float glow = 0;
    int* completions = nullptr;
    void StartOn(GameObject& body) {
        Tween::Scale(*this, body, 2, 0.3f).OnComplete([this] {
            ++*completions;
            glow = -1;
        });
        Tween::Float(*this, *this, &Handler::glow, 1, 0.3f).OnComplete([this] { ++*completions; });
        Tween::MoveLocal(*this, body, {5, 0, 0}, 0.2f).SetLoops(kEndless, LoopMode::Yoyo);
    }
};

}  // namespace

TEST(Tweens, AnOwnersTweensEndWithItAndTheirCompletionsNeverRun) {
    struct World {
        Engine& e;
        Handler& owner;
        GameObject& body;
        Starter& bystander;
    };
    using Kill = std::function<void(World&)>;
    auto nothing = [](World&) {};
    struct Case {
        const char* name;
        Kill beforeTweens;
        Kill afterFrameOne;
        bool bodyFrozen;  // left where frame one put it
    };
    const Case cases[] = {
        {"owner destroyed at once", nothing, [](World& w) { w.e.DestroyImmediate(w.owner); }, true},
        {"the owner's object destroyed", nothing,
         [](World& w) { w.e.DestroyImmediate(w.owner.Owner()); }, true},
        {"target destroyed first, then the owner", nothing,
         [](World& w) {
             w.e.DestroyImmediate(w.body);
             w.e.DestroyImmediate(w.owner);
         },
         false},
        // The bystander's tweens come first in creation order and end in the same frame as the
        // owner's, in a kind of tween that the frame advances after the owner's scale.
        {"owner destroyed by an earlier completion in the frame its tweens end",
         [](World& w) {
             Tween::Float(w.bystander, w.bystander.Owner().AddComponent<Gauge>(), &Gauge::fill, 1,
                          0.3f)
                 .OnComplete([&w] { w.e.DestroyImmediate(w.owner); });
         },
         nothing, false},
        // A plain destroy waits for the frame's end, but what the owner started ends at once.
        {"owner's destroy asked by an earlier completion in the frame its tweens end",
         [](World& w) {
             Tween::Float(w.bystander, w.bystander.Owner().AddComponent<Gauge>(), &Gauge::fill, 1,
                          0.3f)
                 .OnComplete([&w] { w.e.Destroy(w.owner); });
         },
         nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        World w{e, e.CreateObject("PausePannel").AddComponent<Handler>(), e.CreateObject("Body"),
                NewStarter(e)};
        int completions = 0;
        w.owner.completions = &completions;
        c.beforeTweens(w);
        w.owner.StartOn(w.body);
        // The owner's memory goes at the end of frame two, before its tweens would end.
        e.Frame(0.1);
        Ref<GameObject> body(w.body);
        Vector3 scale = w.body.LocalScale(), position = w.body.LocalPosition();
        c.afterFrameOne(w);
        Frames(e, 5);
        EXPECT_EQ(completions, 0);
        EXPECT_EQ(e.System<TweenRunner>().LiveCount(), 0u);
        if (c.bodyFrozen) {
            ASSERT_TRUE(body);
            EXPECT_EQ(body->LocalScale(), scale);
            EXPECT_EQ(body->LocalPosition(), position);
        }
    }
}

TEST(Tweens, CompletionsOfOneFrameRunInCreationOrderWhateverTheirKinds) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    Gauge& g = o.AddComponent<Gauge>();
    Starter& s = NewStarter(e);
    std::vector<std::string> order;
    auto note = [&order](std::string what) { return [&order, what] { order.push_back(what); }; };
    // Every kind, two setters among them, created in an order unlike the one in which the
    // frame advances the kinds; all end in frame 3, the fill after a delay and the last one
    // created in frame 1 with a shorter duration.
    Tween::Float(s, g, &Gauge::fill, 1, 0.3f).OnComplete(note("field"));
    Tween::RotateLocal(s, o, {0, 0, 90}, 0.3f).OnComplete(note("local rotation"));
    Tween::Float(
        s, g, [](Gauge& x) { return x.fill; }, [](Gauge& x, float v) { x.fill = v; }, 1, 0.3f)
        .OnComplete(note("second setter"));
    Tween::Scale(s, o, 2, 0.3f).OnComplete(note("scale"));
    Fill(g, 1, 0.2f).SetDelay(0.1f).OnComplete(note("fill"));
    Tween::Move(s, o, {1, 0, 0}, 0.3f).OnComplete(note("move"));
    Tween::Rotate(s, o, {0, 90, 0}, 0.3f).OnComplete(note("rotation"));
    Tween::MoveLocal(s, o, {0, 1, 0}, 0.3f).OnComplete(note("local move"));
    s.onFirstFrame = [&] { Tween::Scale(s, o, 3, 0.2f).OnComplete(note("later scale")); };
    Frames(e, 2);
    EXPECT_TRUE(order.empty());
    e.Frame(0.1);
    EXPECT_EQ(order,
              (std::vector<std::string>{"field", "local rotation", "second setter", "scale", "fill",
                                        "move", "rotation", "local move", "later scale"}));
}

TEST(Tweens, AStepOnATargetAlreadyDestroyedNeverStarts) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    e.DestroyImmediate(o);
    bool completed = false;
    TweenHandle h = Tween::Scale(NewStarter(e), o, 1, 0.1f).OnComplete([&] { completed = true; });
    Frames(e, 3);
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_FALSE(completed);
}

namespace {

// A gauge whose setter breaks the rule that a setter only writes: once the value reaches
// `spawnAt` it starts more tweens through the same setter, so they join the lane that the frame
// is walking, and so many that the lane must move.
struct Spawner : Component {
    float fill = 0;
    float spawnAt = 0;
    int toStart = 0;
    std::vector<uint64_t>* completions = nullptr;
};
struct SpawnerFill {
    float operator()(Spawner& s) const { return s.fill; }
};
struct SpawningSetter {
    void operator()(Spawner& s, float value) const {
        s.fill = value;
        if (value < s.spawnAt) return;
        for (; s.toStart > 0; --s.toStart)
            Tween::Float(s, s, SpawnerFill{}, SpawningSetter{}, 2, 0.2f).OnComplete([&s] {
                s.completions->push_back(Time::FrameCount());
            });
    }
};

}  // namespace

TEST(Tweens, ASetterThatStartsTweensLosesNoneAndTheyStartNextFrame) {
    struct Case {
        const char* name;
        float spawnAt;
        uint64_t spawnedEnd;  // frames of 0.1 s; the started ones run 0.2 s from the frame after
    };
    const Case cases[] = {
        {"in the middle of a run", 0, 3},
        {"at the exact end of the last run", 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        std::vector<uint64_t> completions;
        std::vector<Spawner*> spawners;
        for (int i = 0; i < 3; ++i) {
            Spawner& s = e.CreateObject("o").AddComponent<Spawner>();
            s.completions = &completions;
            s.spawnAt = c.spawnAt;
            Tween::Float(s, s, SpawnerFill{}, SpawningSetter{}, 1, 0.3f).SetEase(Ease::Linear);
            spawners.push_back(&s);
        }
        spawners[0]->toStart = 100;
        Frames(e, 6);
        EXPECT_EQ(completions, std::vector<uint64_t>(100, c.spawnedEnd));
        EXPECT_EQ(e.System<TweenRunner>().LiveCount(), 0u);
        // The started ones write after the tween that started them: they came later.
        EXPECT_EQ(spawners[0]->fill, 2);
        EXPECT_EQ(spawners[1]->fill, 1);
        EXPECT_EQ(spawners[2]->fill, 1);
    }
}

TEST(Tweens, TwoTweensOnOnePropertyBothRunAndTheLaterWritesLast) {
    struct Case {
        const char* name;
        std::function<TweenHandle(Gauge&, float end, float duration)> start;
        std::function<float(Gauge&)> read;
    };
    const Case cases[] = {
        {"scale",
         [](Gauge& g, float end, float duration) {
             return Tween::Scale(g, g.Owner(), end, duration);
         },
         [](Gauge& g) { return g.Owner().LocalScale().x; }},
        // Float tweens through one setter have their writes made together after their pass.
        {"fill through a setter", Fill, [](Gauge& g) { return g.fill; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        Gauge& g = e.CreateObject("o").AddComponent<Gauge>();
        g.fill = 1;
        int completions = 0;
        c.start(g, 2, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        c.start(g, 0, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
        e.Frame(0.1);
        EXPECT_NEAR(c.read(g), 0.8f, 1e-5f);
        Frames(e, 4);
        EXPECT_EQ(c.read(g), 0);
        e.Frame(0.1);  // the first goes on from its own start value, 1
        EXPECT_NEAR(c.read(g), 1.6f, 1e-5f);
        Frames(e, 4);
        EXPECT_EQ(c.read(g), 2);
        EXPECT_EQ(completions, 2);
    }
}

TEST(Tweens, CancelledTweensStopWhereTheyAreWithoutCompletion) {
    Engine e;
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b");
    Starter& s = NewStarter(e);
    std::vector<const char*> completed;
    auto note = [&](const char* what) { return [&completed, what] { completed.push_back(what); }; };
    TweenHandle byHandle =
        Tween::MoveLocal(s, a, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete(note("by handle"));
    Tween::Scale(s, a, 2, 0.3f).OnComplete(note("a scale"));
    Tween::Scale(s, b, 3, 1).OnComplete(note("b scale"));
    Tween::Rotate(s, b, {0, 90, 0}, 1).OnComplete(note("b rotation"));
    // Ends in the same frame as the scale of `c` and is created after it, so the completion
    // of that scale comes first and cancels this one's.
    TweenHandle later;
    GameObject& d = e.CreateObject("d");
    Tween::Scale(s, e.CreateObject("c"), 2, 0.3f).OnComplete([&] {
        later.Cancel();
        Tween::CancelAll(d);
    });
    later = Tween::MoveLocal(s, b, {5, 5, 5}, 0.3f).OnComplete(note("later"));
    Tween::Rotate(s, d, {0, 90, 0}, 0.3f).OnComplete(note("d, by target"));

    Frames(e, 2);
    byHandle.Cancel();
    e.Frame(0.1);
    EXPECT_EQ(Tween::CancelAll(b), 2);
    Frames(e, 15);
    EXPECT_NEAR(a.LocalPosition().x, 2, 1e-4f);
    EXPECT_FALSE(byHandle.IsPlaying());
    EXPECT_EQ(completed, (std::vector<const char*>{"a scale"}));
    // A cancelled handle ignores everything.
    byHandle.SetEase(Ease::InBack).SetLoops(kEndless).Cancel();
    EXPECT_EQ(e.System<TweenRunner>().LiveCount(), 0u);
}

TEST(Tweens, HandleFromAnEngineThatIsGoneTouchesNothing) {
    TweenHandle stale;
    {
        Engine first;
        stale = Tween::Scale(NewStarter(first), first.CreateObject("o"), 2, 1);
    }
    Engine second;
    GameObject& o = second.CreateObject("o");
    TweenHandle live = Tween::Scale(NewStarter(second), o, 2, 1).SetEase(Ease::Linear);
    stale.Cancel();
    stale.SetLoops(kEndless);
    EXPECT_FALSE(stale.IsPlaying());
    EXPECT_TRUE(live.IsPlaying());
    Frames(second, 10);
    EXPECT_EQ(o.LocalScale().x, 2);
}

TEST(Tweens, BadArgumentsGetAnErrorLineAndASafeResult) {
    Engine e;
    LogCapture log;
    GameObject& o = e.CreateObject("o");
    Gauge& g = o.AddComponent<Gauge>();
    bool completed = false;
    Tween::Scale(g, o, 3, -1).OnComplete([&] { completed = true; });
    TweenHandle noSetter = Tween::Float(
        g, Ref<EngineObject>(&g), [](EngineObject&) { return 0.0f; }, nullptr, 1, 1);
    e.Frame(0.1);
    EXPECT_EQ(o.LocalScale().x, 3);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(noSetter.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error, "tween duration"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "getter and a setter"), 1);
}
