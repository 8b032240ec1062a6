#include <gtest/gtest.h>

#include "physics_scene.h"
#include "platform/core/log.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::Vector3;

TEST(Rigidbody, VelocityChangeIgnoresMassAndImpulseDoesNot) {
    struct Case {
        float mass;
        ForceMode mode;
        bool beforeFirstStep;  // the body is not built in the simulation yet
        float expectedSpeed;
    } cases[] = {
        {0.5f, ForceMode::VelocityChange, true, 6}, {1, ForceMode::VelocityChange, true, 6},
        {20, ForceMode::VelocityChange, true, 6},   {20, ForceMode::VelocityChange, false, 6},
        {0.5f, ForceMode::Impulse, true, 12},       {20, ForceMode::Impulse, false, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mass " << c.mass << " mode " << static_cast<int>(c.mode) << " before step "
                     << c.beforeFirstStep);
        test::PhysicsScene scene;
        GameObject& rocket = scene.Ball("Rocket", {0, 0, 0}, 0.2f);
        auto& body = rocket.AddComponent<Rigidbody>();
        body.SetMass(c.mass);
        body.SetUseGravity(false);
        if (!c.beforeFirstStep) scene.Step();
        body.AddForce({0, 0, 6}, c.mode);
        EXPECT_NEAR(body.Velocity().z, c.expectedSpeed, 1e-4f);
        scene.Step();
        EXPECT_NEAR(body.Velocity().z, c.expectedSpeed, 1e-4f);
        EXPECT_NEAR(rocket.Position().z, c.expectedSpeed * engine::Clock::kPhysicsStep, 1e-4f);
    }
}

TEST(Rigidbody, ForceActsOverOneStepAndGravityPullsOnlyBodiesThatUseIt) {
    test::PhysicsScene scene;
    GameObject& pushed = scene.Ball("Pushed", {0, 10, 0});
    auto& push = pushed.AddComponent<Rigidbody>();
    push.SetMass(2);
    push.SetUseGravity(false);
    push.AddForce({100, 0, 0});
    GameObject& falling = scene.Ball("Falling", {10, 10, 0});
    falling.AddComponent<Rigidbody>();
    GameObject& held = scene.Ball("Held", {20, 10, 0});
    held.AddComponent<Rigidbody>().SetKinematic(true);
    scene.Step();
    EXPECT_NEAR(push.Velocity().x, 100 / 2 * engine::Clock::kPhysicsStep, 1e-4f);
    scene.Step();
    EXPECT_NEAR(push.Velocity().x, 1, 1e-4f);  // the force was spent
    EXPECT_NEAR(falling.GetComponent<Rigidbody>()->Velocity().y, -9.81f * 0.04f, 1e-3f);
    EXPECT_EQ(held.Position(), Vector3(20, 10, 0));
    EXPECT_EQ(pushed.Position().y, 10);
}

TEST(Rigidbody, BadMassIsRefusedAndTheOldOneKept) {
    test::PhysicsScene scene;
    engine::LogCapture log;
    auto& body = scene.engine.CreateObject("Body").AddComponent<Rigidbody>();
    body.SetMass(4);
    body.SetMass(0);
    body.SetMass(-1);
    EXPECT_EQ(body.Mass(), 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "mass must be positive"), 2);
}

TEST(Colliders, FollowTheirObjectsAtEachStepOrWhenSynced) {
    test::PhysicsScene scene;
    GameObject& door = scene.Box("Door", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

    door.SetPosition({0, 0, 8});
    door.SetLocalScale({1, 1, 3});
    scene.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    door.SetPosition({0, 0, 3});
    scene.World().SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    // Turned a quarter about Y, the long side now lies across the ray.
    door.SetEulerAngles({0, 90, 0});
    scene.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST(Colliders, LeaveTheWorldWhenDeactivatedDisabledOrDestroyed) {
    test::PhysicsScene scene;
    GameObject& parent = scene.engine.CreateObject("Shelf");
    GameObject& box = scene.Box("Item", {0, 0, 5});
    box.SetParent(&parent);
    auto& collider = *box.GetComponent<engine::BoxCollider>();
    auto sees = [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20); };
    ASSERT_TRUE(sees());

    box.SetActive(false);
    EXPECT_FALSE(sees());
    EXPECT_FALSE(collider.InWorld());
    box.SetActive(true);
    EXPECT_TRUE(sees());

    parent.SetActive(false);
    EXPECT_FALSE(sees());
    parent.SetActive(true);
    EXPECT_TRUE(sees());

    collider.SetEnabled(false);
    EXPECT_FALSE(sees());
    collider.SetEnabled(true);
    EXPECT_TRUE(sees());
    EXPECT_EQ(scene.World().ColliderCount(), 1u);

    scene.engine.Destroy(parent);
    scene.Step();
    EXPECT_FALSE(sees());
    EXPECT_EQ(scene.World().ColliderCount(), 0u);
}

TEST(Rigidbody, LeavingTheWorldLeavesItsCollidersStaticAndRestsIt) {
    test::PhysicsScene scene;
    GameObject& crate = scene.Box("Crate", {0, 10, 0});
    auto& body = crate.AddComponent<Rigidbody>();
    body.SetVelocity({0, 0, 3});
    scene.Step();
    body.SetEnabled(false);
    float y = crate.Position().y;
    scene.Step(5);
    EXPECT_EQ(crate.Position().y, y);
    EXPECT_EQ(crate.GetComponent<engine::BoxCollider>()->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast(crate.Position() + Vector3{0, 5, 0}, {0, -1, 0}, 10));
    body.SetEnabled(true);
    EXPECT_EQ(body.Velocity(), Vector3());
    scene.Step();
    EXPECT_LT(crate.Position().y, y);
}

}  // namespace
