/*
 * Checks when coroutine sequences and delayed calls run, what ends them, and how named messages
 * travel down an object tree. Waiter and Pinger leave a trace each time they are resumed or
 * called; the tests step the engine in frames of 0.1 s and compare the traces with the frames
 * expected. Where the component itself is destroyed, the trace goes to a variable of the test,
 * which can still be read. PendingCount at the end shows that the scheduler keeps no entry of a
 * sequence or call that has ended.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// Chooses what Waiter::Run awaits between records: the next frame, scaled game time, or real time,
// which ignores the clock's scale.
enum class Wait { Frame, Game, Real };

struct Waiter : Component {
    std::vector<uint64_t> resumedAt;             // frame numbers
    std::vector<uint64_t>* record = &resumedAt;  // elsewhere, to read after the waiter is gone
    Sequence Run(Wait kind, float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            if (kind == Wait::Frame)
                co_await NextFrame();
            else if (kind == Wait::Game)
                co_await Seconds(seconds);
            else
                co_await RealSeconds(seconds);
            // Written after each wait, so the list has one entry per resume and none for the
            // start.
            record->push_back(Time::FrameCount());
        }
    }
    Sequence Throws() {
        co_await NextFrame();
        // Leaves the coroutine from inside a frame; the engine is expected to log the text and go
        // on with other sequences.
        throw std::runtime_error("boom");
    }
    Sequence DestroysItsObject() {
        co_await NextFrame();
        // Recorded before the destroy, and through `record`, which must point outside the
        // component because `resumedAt` is destroyed with it.
        record->push_back(Time::FrameCount());
        Owner().GetEngine().DestroyImmediate(Owner());
        co_await NextFrame();
        // No frame has this number in these short runs, so finding it in the list means the
        // sequence was resumed after its end.
        record->push_back(999);
    }
    Sequence StopsItself() {
        co_await NextFrame();
        resumedAt.push_back(Time::FrameCount());
        // Called from the running sequence: the body goes on to its next co_await and is not
        // resumed from there.
        StopAllSequences();
        co_await NextFrame();
        resumedAt.push_back(999);
    }
};

struct Pinger : Component {
    int pings = 0;
    int* alsoCount = nullptr;  // elsewhere, to read after the pinger is gone
    std::vector<double> at;
    void Ping() {
        ++pings;
        if (alsoCount) ++*alsoCount;
        at.push_back(Time::RealTime());
    }
    const CallTable* Calls() const override {
        // Maps the names given to Invoke and the message calls to methods. It is static because a
        // pointer to it is handed out, and one table serves every Pinger.
        static const CallTable table = CallTable::Of<Pinger>({{"Ping", &Pinger::Ping}});
        return &table;
    }
};

}  // namespace

TEST(Sequences, EachWaitResumesInTheFirstFrameItsTimeHasPassed) {
    struct Case {
        const char* name;
        Wait kind;
        float seconds;
        float scale;
        // The sequence starts after frame 1, so a wait of 0.3 s ends in frame 4. At half speed a
        // frame adds 0.05 s of game time, the wait takes six frames, and the resumes fall in 7, 13
        // and 19.
        std::vector<uint64_t> expected;  // frames of 0.1 s
    };
    const Case cases[] = {
        {"next frame", Wait::Frame, 0, 1, {2, 3, 4}},
        {"game time", Wait::Game, 0.3f, 1, {4, 7, 10}},
        {"game time at half speed", Wait::Game, 0.3f, 0.5f, {7, 13, 19}},
        {"game time at scale 0", Wait::Game, 0.3f, 0, {}},
        {"real time at scale 0", Wait::Real, 0.3f, 0, {4, 7, 10}},
        {"zero seconds lasts a frame", Wait::Game, 0, 1, {2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        e.GetClock().SetScale(c.scale);
        auto& w = e.CreateObject("o").AddComponent<Waiter>();
        e.Frame(0.1);  // frame 1: the sequence starts from here
        w.StartSequence(w.Run(c.kind, c.seconds, 3));
        // Runs up to frame 26, past the last expected resume in frame 19, so a fourth resume or
        // one at scale 0 would show.
        for (int i = 0; i < 25; ++i) e.Frame(0.1);
        EXPECT_EQ(w.resumedAt, c.expected);
    }
}

TEST(Sequences, StoppingDeactivatingAndDestroyingEndThem) {
    struct Case {
        const char* name;
        // Ends the sequence in one way; a case uses just the arguments it needs. Some destroy the
        // object or the waiter, so neither may be touched after the call.
        std::function<void(Engine&, GameObject&, Waiter&, SequenceId)> end;
    };
    const Case cases[] = {
        {"stop by id", [](Engine&, GameObject&, Waiter& w, SequenceId id) { w.StopSequence(id); }},
        {"stop all", [](Engine&, GameObject&, Waiter& w, SequenceId) { w.StopAllSequences(); }},
        {"deactivate parent",
         [](Engine&, GameObject& o, Waiter&, SequenceId) { o.Parent()->SetActive(false); }},
        {"destroy", [](Engine& e, GameObject& o, Waiter&, SequenceId) { e.Destroy(o); }},
        {"destroy the parent",
         [](Engine& e, GameObject& o, Waiter&, SequenceId) { e.Destroy(*o.Parent()); }},
        {"destroy the component",
         [](Engine& e, GameObject&, Waiter& w, SequenceId) { e.Destroy(w); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        GameObject& parent = e.CreateObject("parent");
        GameObject& o = e.CreateObject("o", &parent);
        auto& w = o.AddComponent<Waiter>();
        std::vector<uint64_t> resumedAt;
        // Some cases destroy the waiter, and its own list with it.
        w.record = &resumedAt;
        // A hundred waits, far more than the frames run here, so the sequence can only stop
        // because the case ended it.
        SequenceId id = w.StartSequence(w.Run(Wait::Frame, 0, 100));
        e.Frame(0.1);
        ASSERT_EQ(resumedAt.size(), 1u);
        // Tells later whether `parent` may still be used: the case that destroys the parent leaves
        // a dangling reference there.
        Ref<GameObject> parentLeft(parent);
        c.end(e, o, w, id);
        e.Frame(0.1);
        e.Frame(0.1);
        EXPECT_EQ(resumedAt.size(), 1u) << "not even in the frame of the destroy";
        if (parentLeft) {
            // Undoes the deactivation case, and changes nothing where the parent was active all
            // along.
            parent.SetActive(true);
            e.Frame(0.1);
            EXPECT_EQ(resumedAt.size(), 1u) << "reactivation does not revive it";
        }
        EXPECT_EQ(e.GetScheduler().PendingCount(), 0u);
    }
}

TEST(Sequences, ASequenceMayStopItselfAndAFailureIsLogged) {
    Engine e;
    LogCapture log;
    auto& w = e.CreateObject("o").AddComponent<Waiter>();
    auto& thrower = e.CreateObject("t").AddComponent<Waiter>();
    w.StartSequence(w.StopsItself());
    thrower.StartSequence(thrower.Throws());
    for (int i = 0; i < 3; ++i) e.Frame(0.1);
    // Both sequences start before any frame, so their first wait ends in frame 1. A second entry
    // would be the 999 after the stop.
    EXPECT_EQ(w.resumedAt, (std::vector<uint64_t>{1}));
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);
    EXPECT_EQ(e.GetScheduler().PendingCount(), 0u);
}

TEST(Sequences, ASequenceThatDestroysItsOwnObjectEndsThere) {
    Engine e;
    auto& w = e.CreateObject("o").AddComponent<Waiter>();
    auto& other = e.CreateObject("other").AddComponent<Waiter>();
    std::vector<uint64_t> resumedAt;
    w.record = other.record = &resumedAt;
    w.StartSequence(w.DestroysItsObject());
    other.StartSequence(other.Run(Wait::Frame, 0, 2));  // due after it in the same frame
    for (int i = 0; i < 3; ++i) e.Frame(0.1);
    // One entry from each sequence in frame 1, then only `other` in frame 2: the destroy neither
    // revives its own sequence nor drops the one due after it.
    EXPECT_EQ(resumedAt, (std::vector<uint64_t>{1, 1, 2}));
    EXPECT_EQ(e.GetScheduler().PendingCount(), 0u);
}

TEST(Sequences, StartingOnAnInactiveObjectIsRefused) {
    Engine e;
    LogCapture log;
    GameObject& o = e.CreateObject("o");
    auto& w = o.AddComponent<Waiter>();
    o.SetActive(false);
    // A refused start returns an id that tests false, and logs a warning rather than an error.
    EXPECT_FALSE(w.StartSequence(w.Run(Wait::Frame, 0, 1)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "inactive"), 1);
}

TEST(DelayedCalls, OnceAndRepeatingFollowGameTimeAcrossScaleChanges) {
    Engine e;
    auto& p = e.CreateObject("o").AddComponent<Pinger>();
    p.Invoke("Ping", 1.0f);
    // Changed after the call was scheduled, so the delay must follow the clock as it runs: 19
    // frames make 0.95 game seconds and the 20th makes 1.
    e.GetClock().SetScale(0.5f);
    for (int i = 0; i < 19; ++i) e.Frame(0.1);
    EXPECT_EQ(p.pings, 0);
    e.Frame(0.1);
    EXPECT_EQ(p.pings, 1) << "one game second at half speed is two real seconds";
    EXPECT_FALSE(p.IsInvoking("Ping"));

    e.GetClock().SetScale(1);
    p.InvokeRepeating("Ping", 0.5f, 1.0f);
    EXPECT_TRUE(p.IsInvoking("Ping"));
    for (int i = 0; i < 25; ++i) e.Frame(0.1);  // due at 0.5, 1.5, 2.5
    // One ping from the single call and three from the repeating one, within 2.5 seconds.
    EXPECT_EQ(p.pings, 4);
    e.GetClock().SetScale(0);
    for (int i = 0; i < 30; ++i) e.Frame(0.1);
    EXPECT_EQ(p.pings, 4) << "scale 0 holds repeating calls";
    p.CancelInvoke("Ping");
    e.GetClock().SetScale(1);
    // Three game seconds, while the next repeat was due after one, so a call that outlived the
    // cancel would show.
    for (int i = 0; i < 30; ++i) e.Frame(0.1);
    EXPECT_EQ(p.pings, 4);
}

TEST(DelayedCalls, UnknownOperationIsAnErrorAndDestroyedOwnerNeverRuns) {
    Engine e;
    LogCapture log;
    GameObject& o = e.CreateObject("o");
    auto& p = o.AddComponent<Pinger>();
    int pings = 0;
    p.alsoCount = &pings;
    p.Invoke("Nope", 0.1f);
    // The unknown name is reported by Invoke itself, before any frame runs, and nothing is
    // scheduled.
    EXPECT_EQ(log.Count(LogLevel::Error, "Nope"), 1);
    EXPECT_FALSE(p.IsInvoking("Nope"));
    p.Invoke("Ping", 0.1f);  // due in the frame that destroys its owner
    p.Invoke("Ping", 0.3f);  // due after the owner is gone
    e.Destroy(o);
    for (int i = 0; i < 5; ++i) e.Frame(0.1);
    EXPECT_EQ(pings, 0);
    EXPECT_EQ(e.GetScheduler().PendingCount(), 0u);
}

TEST(DelayedCalls, DueEntriesRunInTheOrderTheirWaitsBegan) {
    struct Both : Pinger {
        std::string order;
        Sequence Seq() {
            co_await Seconds(0.2f);
            order += "S";
        }
        void Mark() { order += "C"; }
        // Replaces Pinger's table, so "Mark" is the one name this component answers to.
        const CallTable* Calls() const override {
            static const CallTable table = CallTable::Of<Both>({{"Mark", &Both::Mark}});
            return &table;
        }
    };
    Engine e;
    auto& b = e.CreateObject("o").AddComponent<Both>();
    b.Invoke("Mark", 0.2f);
    b.StartSequence(b.Seq());
    b.Invoke("Mark", 0.2f);
    for (int i = 0; i < 3; ++i) e.Frame(0.1);
    // All three are due in the same frame. The sequence stands between the two calls, as it was
    // started; running calls and sequences in separate passes would give "CCS" or "SCC".
    EXPECT_EQ(b.order, "CSC");
}

TEST(Messages, BroadcastReachesActiveChildrenWithTheOperation) {
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& a = e.CreateObject("a", &root);
    GameObject& b = e.CreateObject("b", &a);
    GameObject& off = e.CreateObject("off", &root);
    auto& pr = root.AddComponent<Pinger>();
    auto& pb = b.AddComponent<Pinger>();
    auto& poff = off.AddComponent<Pinger>();
    off.SetActive(false);
    struct Deaf : Component {};
    a.AddComponent<Deaf>();
    // Counts root and b. Deaf on a has no such operation but does not stop the walk to its child,
    // and the inactive object is passed over.
    EXPECT_EQ(root.BroadcastMessage("Ping"), 2);
    EXPECT_EQ(pr.pings + pb.pings + poff.pings, 2);
    EXPECT_EQ(root.SendMessage("Ping"), 1);
    EXPECT_EQ(root.BroadcastMessage("Unknown"), 0);
}

TEST(Messages, BroadcastReachesEveryChildWhenAReceiverDestroysAnEarlierSibling) {
    struct Wrecker : Component {
        Ref<GameObject> victim;
        void Ping() {
            // Removes an entry ahead of the wrecker in root's children while the broadcast is
            // under way. A walk by plain index would then step over "last".
            if (GameObject* o = victim.Get()) Owner().GetEngine().DestroyImmediate(*o);
        }
        const CallTable* Calls() const override {
            static const CallTable table = CallTable::Of<Wrecker>({{"Ping", &Wrecker::Ping}});
            return &table;
        }
    };
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& first = e.CreateObject("first", &root);
    e.CreateObject("wrecker", &root).AddComponent<Wrecker>().victim = first;
    auto& last = e.CreateObject("last", &root).AddComponent<Pinger>();
    // The wrecker and the pinger; "first" has no component that receives the call.
    EXPECT_EQ(root.BroadcastMessage("Ping"), 2);
    EXPECT_EQ(last.pings, 1);
}
