#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/core/engine.h"

using namespace engine;

namespace {

struct Ticker : Component {
    int ticks = 0;
    [[gnu::noinline]] void OnFrame() override { ++ticks; }
};

// Baseline: the same work as virtual calls over a plain vector. The call must stay a call:
// left inlinable, the compiler turns the baseline loop into a guarded increment.
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Tick() = 0;
};
struct PlainTicker : PlainBase {
    int ticks = 0;
    [[gnu::noinline]] void Tick() override { ++ticks; }
};

void BM_FrameWith10kComponents(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 10000; ++i) e.CreateObject("o").AddComponent<Ticker>();
    e.Frame(1.0 / 60);
    for (auto _ : state) e.Frame(0);  // no game time: no physics steps, only the frame pass
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameWith10kComponents);

void BM_Baseline_VirtualCallsOver10k(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> owned;
    std::vector<PlainBase*> list;
    for (int i = 0; i < 10000; ++i) {
        owned.push_back(std::make_unique<PlainTicker>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (PlainBase* p : list) p->Tick();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Baseline_VirtualCallsOver10k);

// 100 objects tagged "shape" among `range(0)` objects.
void BM_ActiveWithTag(benchmark::State& state) {
    Engine e;
    const int total = static_cast<int>(state.range(0));
    for (int i = 0; i < total; ++i) {
        GameObject& o = e.CreateObject("o");
        o.SetTag(i % (total / 100) == 0 ? "shape" : "other");
    }
    for (auto _ : state) {
        float sum = 0;
        for (GameObject* o : e.ActiveWithTag("shape")) sum += o->LocalPosition().x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ActiveWithTag)->Arg(10000)->Arg(100000);

void BM_Baseline_PrebuiltVectorOf100(benchmark::State& state) {
    Engine e;
    std::vector<GameObject*> prebuilt;
    for (int i = 0; i < 100; ++i) prebuilt.push_back(&e.CreateObject("o"));
    for (auto _ : state) {
        float sum = 0;
        for (GameObject* o : prebuilt) sum += o->LocalPosition().x;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Baseline_PrebuiltVectorOf100);

struct Sleeper : Component {
    Sequence Sleep() { co_await Seconds(1e6f); }
};

// A frame of 1,000 components, `range(0)` of which have a sequence waiting on the game clock:
// the waiting ones should cost nothing beyond their place in the timer queue.
void BM_FrameWithWaitingSequences(benchmark::State& state) {
    Engine e;
    for (int i = 0; i < 1000; ++i) {
        auto& s = e.CreateObject("o").AddComponent<Sleeper>();
        if (i < state.range(0)) s.StartSequence(s.Sleep());
    }
    e.Frame(1.0 / 60);
    for (auto _ : state) e.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWithWaitingSequences)->Arg(0)->Arg(1000);

// What a mover does each step (read its place, move, read again) for 100 objects that sit
// `range(0)` levels below a root that turns every step; 0 is the floor: roots on their own.
void BM_MoversUnderATurningRoot(benchmark::State& state) {
    Engine e;
    GameObject& turning = e.CreateObject("turning");
    std::vector<GameObject*> movers;
    for (int i = 0; i < 100; ++i) {
        GameObject* parent = nullptr;
        for (int level = 0; level < state.range(0); ++level) {
            GameObject& link = e.CreateObject("link", parent ? parent : &turning);
            link.SetLocalPosition({1, 0, 0});
            link.SetLocalEulerAngles({0, 10, 0});
            parent = &link;
        }
        movers.push_back(&e.CreateObject("mover", parent));
    }
    for (auto _ : state) {
        turning.Rotate({0, 1, 0});
        for (GameObject* mover : movers) {
            Vector3 place = mover->Position();
            mover->SetPosition(place + mover->Forward() * 0.01f);
            benchmark::DoNotOptimize(mover->Position());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MoversUnderATurningRoot)->Arg(0)->Arg(1)->Arg(4);

}  // namespace

BENCHMARK_MAIN();
