// One ray cast against a level of 1,000 static shapes, through the engine's API and as the bare
// library's own ray test on the very same world, so the two figures come from one run.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/world_internals.h"

namespace {

using engine::Vector3;

constexpr int kColumns = 40, kRows = 25;  // 1,000 shapes
constexpr float kSpacing = 3;
constexpr float kRayLength = 150;

struct Level {
    engine::Engine engine;
    std::vector<engine::Ray> rays;

    Level() {
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int row = 0; row < kRows; ++row) {
            for (int column = 0; column < kColumns; ++column) {
                engine::GameObject& o = engine.CreateObject("Shape");
                float height = 1 + 4 * next();
                o.SetPosition({column * kSpacing, height * 0.5f, row * kSpacing});
                if ((row * kColumns + column) % 4 == 0) {
                    o.AddComponent<engine::SphereCollider>().SetRadius(0.5f + next());
                } else {
                    o.SetEulerAngles({0, 90 * next(), 0});
                    o.AddComponent<engine::BoxCollider>().SetSize({1 + next(), height, 1 + next()});
                }
            }
        }
        // Rays from above the level's edges, slanting down across it.
        for (int i = 0; i < 64; ++i) {
            Vector3 origin{-5 + 10 * next(), 6, -5 + 120 * next() * 0.6f};
            Vector3 direction = Vector3{1, -0.05f - 0.1f * next(), -0.5f + next()}.Normalized();
            rays.push_back({origin, direction});
        }
        engine.Frame(engine::Clock::kPhysicsStep);
    }

    btDiscreteDynamicsWorld& Bare() {
        return engine::physics_detail::Access::Of(engine.System<engine::PhysicsWorld>()).dynamics;
    }
};

Level& TheLevel() {
    static Level level;
    return level;
}

void BM_RaycastThroughEngine(benchmark::State& state) {
    Level& level = TheLevel();
    engine::PhysicsWorld& world = level.engine.System<engine::PhysicsWorld>();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        engine::RaycastHit hit;
        const engine::Ray& ray = level.rays[i++ % level.rays.size()];
        hits += world.Raycast(ray, hit, kRayLength);
        benchmark::DoNotOptimize(hit.distance);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_RaycastThroughEngine);

void BM_RaycastBareLibrary(benchmark::State& state) {
    Level& level = TheLevel();
    btDiscreteDynamicsWorld& world = level.Bare();
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const engine::Ray& ray = level.rays[i++ % level.rays.size()];
        btVector3 from(ray.origin.x, ray.origin.y, ray.origin.z);
        btVector3 to =
            from + btVector3(ray.direction.x, ray.direction.y, ray.direction.z) * kRayLength;
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        // The engine sorts its objects into pairing groups; a bare query sees them all.
        callback.m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        world.rayTest(from, to, callback);
        hits += callback.hasHit();
        benchmark::DoNotOptimize(callback.m_hitPointWorld);
        benchmark::DoNotOptimize(callback.m_hitNormalWorld);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(i);
}
BENCHMARK(BM_RaycastBareLibrary);

// For scale: a whole physics step of the same level with nothing moving.
void BM_StepOfStillLevel(benchmark::State& state) {
    Level& level = TheLevel();
    engine::PhysicsWorld& world = level.engine.System<engine::PhysicsWorld>();
    for (auto _ : state) world.PhysicsStep(engine::Clock::kPhysicsStep);
}
BENCHMARK(BM_StepOfStillLevel);

}  // namespace

BENCHMARK_MAIN();
