/*
 * Checks how bodies take on velocity, force and mass, and how colliders follow their objects into,
 * through and out of the simulation. Motion is verified with numbers worked out from the 0.02 s
 * step, and placement by casting rays at where a shape should or should not be. Some checks come
 * right after a change and others after a step, and this order is part of the test: activity
 * changes show in rays at once, whereas moved objects need a step or an explicit sync.
 */
#include <gtest/gtest.h>

#include <cmath>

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
    // A velocity change of 6 gives 6 m/s at any mass, while an impulse of 6 is divided by it: 6 /
    // 0.5 = 12 and 6 / 20 = 0.3.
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
        // Stepping first gets the body built, so AddForce meets a live body in some rows and one
        // still waiting to be built in others. Both must end at the same speed.
        if (!c.beforeFirstStep) scene.Step();
        body.AddForce({0, 0, 6}, c.mode);
        // The new velocity is readable at once, before a step has applied it, and the step must
        // not add it a second time.
        EXPECT_NEAR(body.Velocity().z, c.expectedSpeed, 1e-4f);
        scene.Step();
        EXPECT_NEAR(body.Velocity().z, c.expectedSpeed, 1e-4f);
        // One step at the full speed, for example 6 * 0.02 = 0.12 m.
        EXPECT_NEAR(rocket.Position().z, c.expectedSpeed * engine::Clock::kPhysicsStep, 1e-4f);
    }
}

TEST(Rigidbody, ForceActsOverOneStepAndGravityPullsOnlyBodiesThatUseIt) {
    test::PhysicsScene scene;
    GameObject& pushed = scene.Ball("Pushed", {0, 10, 0});
    auto& push = pushed.AddComponent<Rigidbody>();
    push.SetMass(2);
    push.SetUseGravity(false);
    // The default mode is a force spread over the step: 100 / 2 * 0.02 = 1 m/s for a mass of 2.
    push.AddForce({100, 0, 0});
    GameObject& falling = scene.Ball("Falling", {10, 10, 0});
    falling.AddComponent<Rigidbody>();
    GameObject& held = scene.Ball("Held", {20, 10, 0});
    held.AddComponent<Rigidbody>().SetKinematic(true);
    scene.Step();
    EXPECT_NEAR(push.Velocity().x, 100 / 2 * engine::Clock::kPhysicsStep, 1e-4f);
    scene.Step();
    EXPECT_NEAR(push.Velocity().x, 1, 1e-4f);  // the force was spent
    // Two steps have passed, 0.04 s in all, so the speed is about 0.39 m/s downwards.
    EXPECT_NEAR(falling.GetComponent<Rigidbody>()->Velocity().y, -9.81f * 0.04f, 1e-3f);
    // Compared exactly: neither the kinematic body nor the one without gravity may move even
    // slightly in height.
    EXPECT_EQ(held.Position(), Vector3(20, 10, 0));
    EXPECT_EQ(pushed.Position().y, 10);
}

TEST(Rigidbody, BadMassIsRefusedAndTheOldOneKept) {
    test::PhysicsScene scene;
    engine::LogCapture log;
    auto& body = scene.engine.CreateObject("Body").AddComponent<Rigidbody>();
    // A valid value other than the refused ones, so that keeping it can be told apart from
    // accepting 0 or -1.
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
    // Stretched to 3 m along Z, the door's near face is at 8 - 1.5 = 6.5. Both the move and the
    // scale must arrive to give that number.
    door.SetLocalScale({1, 1, 3});
    scene.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

    door.SetPosition({0, 0, 3});
    // No step is run here: the sync alone has to bring the collider to its new place, with the
    // face at 3 - 1.5 = 1.5.
    scene.World().SyncTransforms();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);

    // Turned a quarter about Y, the long side now lies across the ray.
    door.SetEulerAngles({0, 90, 0});
    scene.Step();
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    // Only half a metre of depth is left towards the ray, so the face is at 3 - 0.5 = 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
}

TEST(Colliders, LeaveTheWorldWhenDeactivatedDisabledOrDestroyed) {
    test::PhysicsScene scene;
    GameObject& parent = scene.engine.CreateObject("Shelf");
    GameObject& box = scene.Box("Item", {0, 0, 5});
    box.SetParent(&parent);
    auto& collider = *box.GetComponent<engine::BoxCollider>();
    // The checks call this right after each change, with no step between, so a collider has to
    // leave and return at once.
    auto sees = [&] { return Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20); };
    ASSERT_TRUE(sees());

    box.SetActive(false);
    EXPECT_FALSE(sees());
    EXPECT_FALSE(collider.InWorld());
    box.SetActive(true);
    EXPECT_TRUE(sees());

    // Switching off the parent must take the child's collider out too, though the child's own flag
    // is untouched.
    parent.SetActive(false);
    EXPECT_FALSE(sees());
    parent.SetActive(true);
    EXPECT_TRUE(sees());

    collider.SetEnabled(false);
    EXPECT_FALSE(sees());
    collider.SetEnabled(true);
    EXPECT_TRUE(sees());
    // Leaving and returning three times must not leave duplicates behind.
    EXPECT_EQ(scene.World().ColliderCount(), 1u);

    scene.engine.Destroy(parent);
    // The destruction takes effect at the frame's end, so a frame has to run first. It takes the
    // child along, and the collider reference must not be used from here on.
    scene.Step();
    EXPECT_FALSE(sees());
    EXPECT_EQ(scene.World().ColliderCount(), 0u);
}

TEST(Rigidbody, LeavingTheWorldLeavesItsCollidersStaticAndRestsIt) {
    test::PhysicsScene scene;
    GameObject& crate = scene.Box("Crate", {0, 10, 0});
    auto& body = crate.AddComponent<Rigidbody>();
    // A velocity other than zero, so the check after re-enabling can tell a reset from a kept
    // value.
    body.SetVelocity({0, 0, 3});
    scene.Step();
    // With the body off, the crate must hang in the air for the next steps, while its collider
    // stays hittable and no longer reports an attached body.
    body.SetEnabled(false);
    float y = crate.Position().y;
    scene.Step(5);
    EXPECT_EQ(crate.Position().y, y);
    EXPECT_EQ(crate.GetComponent<engine::BoxCollider>()->AttachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast(crate.Position() + Vector3{0, 5, 0}, {0, -1, 0}, 10));
    body.SetEnabled(true);
    EXPECT_EQ(body.Velocity(), Vector3());
    scene.Step();
    // Enabled again, gravity acts from the next step on, starting from rest.
    EXPECT_LT(crate.Position().y, y);
}

// The body frame sits at a lone collider's centre and goes back to the object's origin for a
// body of several colliders; the object, its colliders and the rays must agree throughout.
TEST(Rigidbody, ObjectAndCollidersStayTogetherAsTheBodyGainsAndLosesColliders) {
    test::PhysicsScene scene;
    GameObject& cart = scene.engine.CreateObject("Cart");
    cart.SetPosition({0, 5, 0});
    auto& wheel = cart.AddComponent<engine::SphereCollider>();
    // One metre off the object's origin, so turning about the wrong point would visibly move the
    // wheel.
    wheel.SetCenter({1, 0, 0});
    auto& body = cart.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularVelocity({0, 90, 0});
    auto wheelCentre = [&] { return cart.Position() + cart.Rotation() * wheel.Center(); };
    // Looks straight down from 5 m above the point and returns the object hit, or null if there is
    // none.
    auto hitFromAbove = [&](Vector3 at) -> GameObject* {
        RaycastHit hit;
        if (!Physics::Raycast(at + Vector3{0, 5, 0}, {0, -1, 0}, 10, hit)) return nullptr;
        return hit.object.Get();
    };

    // A lone collider's body turns about the collider's centre.
    scene.Step(50);
    EXPECT_TRUE(engine::NearlyEqual(wheelCentre(), {1, 5, 0}, 1e-3f));
    // Fifty steps make one second, enough for a large turn. The absolute value accepts either sign
    // of the angle.
    EXPECT_GT(std::abs(cart.EulerAngles().y), 45.0f);
    EXPECT_EQ(hitFromAbove({1, 5, 0}), &cart);

    // The rows build on each other: the second one destroys the trunk that the first created.
    struct Change {
        const char* what;
        bool withTrunk;  // a second collider on a child
    } changes[] = {{"a second collider joins", true}, {"the second collider leaves", false}};
    GameObject* trunk = nullptr;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // The spin is stopped, so that any movement seen after the steps comes from the change of
        // body frame. If the frame's shift were not made up for, the cart would jump by the
        // wheel's offset.
        body.SetAngularVelocity({});
        if (c.withTrunk) {
            trunk = &scene.Box("Trunk", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
            trunk->SetParent(&cart, false);
            trunk->SetLocalPosition({-1, 0, 0});
        } else {
            scene.engine.DestroyImmediate(*trunk);
        }
        Vector3 position = cart.Position();
        Vector3 wheelAt = wheelCentre();
        scene.Step(3);
        EXPECT_TRUE(engine::NearlyEqual(cart.Position(), position, 1e-4f));
        EXPECT_TRUE(engine::NearlyEqual(wheelCentre(), wheelAt, 1e-4f));
        EXPECT_EQ(hitFromAbove(wheelAt), &cart);
        // Computed from the cart's pose, since the trunk is gone in the second row. There the ray
        // must find nothing, as the wheel is on the other side of the cart.
        Vector3 trunkAt = cart.Position() + cart.Rotation() * Vector3{-1, 0, 0};
        EXPECT_EQ(hitFromAbove(trunkAt), c.withTrunk ? trunk : nullptr);
    }

    // Carried by code, a kinematic body takes the velocity of the carry and its collider goes
    // along.
    body.SetKinematic(true);
    scene.Step();
    Vector3 wheelAt = wheelCentre();
    // Moved by 1 m between two steps, which over 0.02 s makes a carry velocity of 50 m/s.
    cart.SetPosition(cart.Position() + Vector3{0, 0, 1});
    scene.Step();
    EXPECT_TRUE(
        engine::NearlyEqual(body.Velocity(), {0, 0, 1 / engine::Clock::kPhysicsStep}, 1e-2f));
    EXPECT_EQ(hitFromAbove(wheelAt + Vector3{0, 0, 1}), &cart);
    // The collider must have left its old place as well as arrived at the new one.
    EXPECT_EQ(hitFromAbove(wheelAt), nullptr);
}

}  // namespace
