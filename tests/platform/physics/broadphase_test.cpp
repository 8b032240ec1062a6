#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_scene.h"
#include "platform/physics/world_internals.h"

namespace {

// Counts the pairs the broadphase offers, and lets through what the groups let through.
class CountingFilter final : public btOverlapFilterCallback {
  public:
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        ++offers;
        return (a->m_collisionFilterGroup & b->m_collisionFilterMask) != 0 &&
               (b->m_collisionFilterGroup & a->m_collisionFilterMask) != 0;
    }
    mutable int offers = 0;
};

// Planes on their loops are colliders that code moves at every step. The broadphase must
// weigh each pair of them once a step: found from both sides (or searched for from the trees'
// roots at every move) a crowded sky costs more per plane the fuller it gets.
TEST(Broadphase, CollidersMovedEveryStepAreOfferedEachOverlappingPairOnce) {
    constexpr int kMovers = 12;
    test::PhysicsScene scene;
    std::vector<engine::GameObject*> movers;
    for (int i = 0; i < kMovers; ++i)
        movers.push_back(&scene.Box("Mover" + std::to_string(i), {0.01f * i, 0, 0}, {2, 2, 2}));
    scene.Box("Ground", {0, -5, 0}, {50, 1, 50});
    CountingFilter filter;
    engine::physics_detail::World& world = engine::physics_detail::Access::Of(scene.World());
    world.dynamics.getPairCache()->setOverlapFilterCallback(&filter);

    auto moveAllAndStep = [&] {
        for (engine::GameObject* mover : movers)
            mover->SetPosition(mover->Position() + engine::Vector3{0.05f, 0, 0});
        scene.Step();
    };
    for (int i = 0; i < 3; ++i) moveAllAndStep();
    filter.offers = 0;
    moveAllAndStep();
    EXPECT_GT(filter.offers, 0) << "the movers overlap one another";
    EXPECT_LE(filter.offers, kMovers * (kMovers - 1) / 2);
    world.dynamics.getPairCache()->setOverlapFilterCallback(nullptr);
}

}  // namespace
