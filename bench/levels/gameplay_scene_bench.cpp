// The real gameplay scene as a headless run builds it (all eighteen levels, one of them
// playing, no renderer), timed where a level pays for the engine's own services: a physics
// step of a level where nothing moves, and a frame of the heaviest rocket level, whose planes
// write a debug line at every physics step, with and without the log's sinks.

#include <benchmark/benchmark.h>

#include <memory>

#include "log_sinks.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/world_internals.h"
#include "started_level.h"

namespace {

using namespace engine;

constexpr double kFrame = 1.0 / 60;

struct GamePlay : bench::StartedLevel {
    using StartedLevel::StartedLevel;

    PhysicsWorld& Physics() { return engine.System<PhysicsWorld>(); }

    // Every collider without a body kept awake, as the library does for objects told never
    // to sleep.
    void KeepStaticCollidersAwake() {
        btDiscreteDynamicsWorld& world = physics_detail::Access::Of(Physics()).dynamics;
        for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
            btCollisionObject* object = world.getCollisionObjectArray()[i];
            if (object->getActivationState() == ISLAND_SLEEPING)
                object->forceActivationState(DISABLE_DEACTIVATION);
        }
    }
};

// A laser level (range(0)) with nobody at the controls: nothing in it moves.
void StillLevelStep(benchmark::State& state, bool awake) {
    GamePlay scene(1, static_cast<int>(state.range(0)));
    if (awake) scene.KeepStaticCollidersAwake();
    PhysicsWorld& physics = scene.Physics();
    for (int i = 0; i < 10; ++i) physics.PhysicsStep(Clock::kPhysicsStep);
    for (auto _ : state) physics.PhysicsStep(Clock::kPhysicsStep);
    state.counters["objects"] = static_cast<double>(scene.engine.ObjectCount());
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}

void BM_GamePlayStillLevelPhysicsStep(benchmark::State& state) {
    StillLevelStep(state, false);
}
BENCHMARK(BM_GamePlayStillLevelPhysicsStep)->ArgName("level")->Arg(1)->Arg(9);

// Baseline for the step above: the same level with its static colliders awake.
void BM_GamePlayStillLevelPhysicsStepStaticAwake(benchmark::State& state) {
    StillLevelStep(state, true);
}
BENCHMARK(BM_GamePlayStillLevelPhysicsStepStaticAwake)->ArgName("level")->Arg(1)->Arg(9);

// Rocket level 9 flying with nobody at the controls; range(0) is 1 with both sinks (standard
// output and the log file), 0 with none.
void BM_GamePlayRocketLevel9Frame(benchmark::State& state) {
    GamePlay scene(2, 9);
    constexpr int kCounted = 60;
    double linesPerFrame = 0;
    {
        LogCapture counter;
        for (int i = 0; i < kCounted; ++i) scene.engine.Frame(kFrame);
        linesPerFrame = static_cast<double>(counter.Lines().size()) / kCounted;
    }
    std::unique_ptr<bench::LogSinks> sinks;
    if (state.range(0)) sinks = std::make_unique<bench::LogSinks>();
    for (auto _ : state) scene.engine.Frame(kFrame);
    state.counters["lines per frame"] = linesPerFrame;
    state.counters["objects"] = static_cast<double>(scene.engine.ObjectCount());
}
BENCHMARK(BM_GamePlayRocketLevel9Frame)->ArgName("sinks")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
