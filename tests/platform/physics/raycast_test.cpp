/*
 * Checks what rays report: which collider, at what distance, point and normal, and when nothing
 * may be hit. The scenes are queried without a single step, so colliders must be visible to rays
 * as soon as they are created. Expected distances follow from the shapes, as centre minus half
 * extent along the ray. A shared row of boxes serves the layer and ordering tests; the others
 * build their own scenes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"
#include "platform/core/log.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"

namespace {

using engine::LayerNames;
using engine::Physics;
using engine::RaycastHit;
using engine::TriggerQuery;
using engine::Vector3;

constexpr int kInteractable = 8;

// Three unit boxes down the +Z axis: one on "Ignore Raycast", one on the default layer, one on
// a level's own layer.
class LayeredRow : public ::testing::Test {
  protected:
    // With a half extent of 0.5 the near faces lie at 1.5, 4.5 and 9.5 along the ray. These are
    // the distances the tests below expect.
    void SetUp() override {
        scene.Box("Ignored", {0, 0, 2}).SetLayer(LayerNames::kIgnoreRaycast);
        scene.Box("Near", {0, 0, 5});
        scene.Box("Far", {0, 0, 10}).SetLayer(kInteractable);
    }
    test::PhysicsScene scene;
};

TEST_F(LayeredRow, RayFindsNearestColliderOnMaskedLayersWithinLength) {
    // Lengths are chosen around those faces: 4.4 stops just short of the box at 4.5 and 4.6 just
    // reaches it. In the last row the ray passes through two boxes outside the mask, and neither
    // may count as a hit.
    struct Case {
        const char* what;
        unsigned mask;
        float maxDistance;
        const char* expected;  // nullptr: no hit
        float distance;
    } cases[] = {
        {"default mask skips Ignore Raycast", LayerNames::kDefaultRaycastMask,
         engine::kInfiniteDistance, "Near", 4.5f},
        {"a mask of one layer", 1u << kInteractable, engine::kInfiniteDistance, "Far", 9.5f},
        {"every layer", ~0u, engine::kInfiniteDistance, "Ignored", 1.5f},
        {"no layer", 0u, engine::kInfiniteDistance, nullptr, 0},
        {"too short to reach", LayerNames::kDefaultRaycastMask, 4.4f, nullptr, 0},
        {"just long enough", LayerNames::kDefaultRaycastMask, 4.6f, "Near", 4.5f},
        {"short ray past a skipped layer", 1u << kInteractable, 9.0f, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaycastHit hit;
        bool got = Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, hit, c.mask);
        ASSERT_EQ(got, c.expected != nullptr);
        // The overload without a hit record must give the same answer.
        EXPECT_EQ(got, Physics::Raycast({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask));
        if (!got) {
            // A miss leaves the record empty; the checks further down would dereference it, hence
            // the continue.
            EXPECT_FALSE(hit.collider);
            continue;
        }
        EXPECT_EQ(hit.object->Name(), c.expected);
        EXPECT_EQ(&hit.collider->Owner(), hit.object.Get());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along Z, so the hit's Z equals its distance.
        EXPECT_TRUE(engine::NearlyEqual(hit.point, {0, 0, c.distance}, 1e-3f));
        EXPECT_TRUE(engine::NearlyEqual(hit.normal, {0, 0, -1}, 1e-3f));
    }
}

TEST_F(LayeredRow, RaycastAllListsEveryMaskedHitNearestFirst) {
    auto hits = Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 20, ~0u);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object->Name(), "Ignored");
    EXPECT_EQ(hits[1].object->Name(), "Near");
    EXPECT_EQ(hits[2].object->Name(), "Far");
    // Without a mask the first box is skipped, and 6 m ends before the third at 9.5, so one hit
    // remains.
    EXPECT_EQ(Physics::RaycastAll({{0, 0, 0}, {0, 0, 1}}, 6).size(), 1u);
}

TEST(Raycast, UnlimitedRayReachesFarCollidersAccurately) {
    test::PhysicsScene scene;
    scene.Box("Planet", {0, 0, 800}, {10, 10, 10});
    // Lies behind the first ray's origin and must not be found by it.
    scene.Box("Behind", {0, 0, -50});
    RaycastHit hit;
    // The direction has length 2, yet the distance is in metres and not in multiples of the
    // direction: 800 - 5 = 795.
    ASSERT_TRUE(Physics::Raycast(engine::Ray{{0, 0, 0}, {0, 0, 2}}, hit));
    EXPECT_EQ(hit.object->Name(), "Planet");
    EXPECT_NEAR(hit.distance, 795, 1e-2f);
    EXPECT_FALSE(Physics::Raycast(engine::Ray{{0, 0, 0}, {0, 1, 0}}, hit));
    // From outside the world's bounds towards it.
    ASSERT_TRUE(Physics::Raycast(engine::Ray{{0, 0, 5000}, {0, 0, -1}}, hit));
    EXPECT_EQ(hit.object->Name(), "Planet");
    // Coming from the other side, the first face is at 805, so 5000 - 805 = 4195. The tolerance is
    // wider than for the nearer hit.
    EXPECT_NEAR(hit.distance, 4195, 0.1f);
}

TEST(Raycast, TriggersAreHitUnlessTheQueryIgnoresThem) {
    test::PhysicsScene scene;
    scene.Box("Zone", {0, 0, 3}, {2, 2, 2}, true);
    scene.Box("Wall", {0, 0, 8});
    RaycastHit hit;
    // Left at its default, the query reports the trigger, whose face at 2 is nearer than the
    // wall's at 7.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.object->Name(), "Zone");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit, LayerNames::kDefaultRaycastMask,
                                 TriggerQuery::Ignore));
    EXPECT_EQ(hit.object->Name(), "Wall");
}

TEST(Raycast, RayStartingInsideAColliderSeesOnlyWhatLiesBeyond) {
    test::PhysicsScene scene;
    // The ray starts inside both this box and the ball of radius 3. Their far sides at 1 and 3 lie
    // on its way but must not be reported; the door's face at 5.5 is the first hit.
    scene.Box("Player", {0, 0, 0}, {2, 2, 2}, true);
    scene.Ball("Shell", {0, 0, 0}, 3);
    scene.Box("Door", {0, 0, 6});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20, hit));
    EXPECT_EQ(hit.object->Name(), "Door");
}

TEST(Raycast, EveryShapeReportsItsSurface) {
    test::PhysicsScene scene;
    engine::GameObject& capsule = scene.engine.CreateObject("Capsule");
    capsule.SetPosition({10, 0, 0});
    auto& c = capsule.AddComponent<engine::CapsuleCollider>();
    c.SetRadius(0.5f);
    // The height includes the caps, so along Z the capsule reaches 2 from its centre, which is
    // where the first row expects its tip.
    c.SetHeight(4);
    c.SetDirection(engine::CapsuleCollider::kZ);
    engine::GameObject& ground = scene.engine.CreateObject("Ground");
    ground.SetPosition({0, -1, 0});
    // Scaling by 2 widens the mesh from 5 to 10 on each side. The row that aims at x = 9 and z = 9
    // hits only if the triangles take on the scale.
    ground.SetLocalScale({2, 1, 2});
    ground.AddComponent<engine::MeshCollider>().SetMesh(
        {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    engine::GameObject& scaled = scene.Box("Scaled", {-10, 0, 0});
    scaled.SetLocalScale({4, 1, 1});
    // The centre is scaled with the object: 0.25 * 4 = 1 moves it from -10 to -9, and half of the
    // width of 4 puts the near face at -11.
    scaled.GetComponent<engine::BoxCollider>()->SetCenter({0.25f, 0, 0});

    // The mesh is hit from both sides, and its normal turns to face the ray: up when seen from
    // above, down from below.
    struct Case {
        const char* what;
        Vector3 origin, direction;
        const char* expected;
        Vector3 point, normal;
    } cases[] = {
        {"capsule along Z, its cap", {10, 0, 10}, {0, 0, -1}, "Capsule", {10, 0, 2}, {0, 0, 1}},
        {"capsule along Z, its side", {10, 5, 1}, {0, -1, 0}, "Capsule", {10, 0.5f, 1}, {0, 1, 0}},
        {"mesh seen from above", {3, 5, 3}, {0, -1, 0}, "Ground", {3, -1, 3}, {0, 1, 0}},
        {"mesh scaled with its object", {9, 5, 9}, {0, -1, 0}, "Ground", {9, -1, 9}, {0, 1, 0}},
        {"mesh seen from below", {3, -5, 3}, {0, 1, 0}, "Ground", {3, -1, 3}, {0, -1, 0}},
        {"box scaled, centre scaled too",
         {-20, 0, 0},
         {1, 0, 0},
         "Scaled",
         {-11, 0, 0},
         {-1, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(k.origin, k.direction, 30, hit));
        EXPECT_EQ(hit.object->Name(), k.expected);
        EXPECT_TRUE(engine::NearlyEqual(hit.point, k.point, 1e-2f))
            << hit.point.x << " " << hit.point.y << " " << hit.point.z;
        EXPECT_TRUE(engine::NearlyEqual(hit.normal, k.normal, 1e-2f));
    }
}

TEST(Raycast, BadInputIsRefusedWithoutAHit) {
    test::PhysicsScene scene;
    scene.Box("Box", {0, 0, 5});
    // Captures the error messages so the test can check that a refusal is also reported.
    engine::LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 10, hit));
    EXPECT_TRUE(log.Contains("direction has no length"));
    // A negative length, a length that is not a number and a direction with such a component must
    // each count as a miss, although the box lies on the axis.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -1, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, NAN, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {NAN, 0, 1}, 10, hit));
    auto& mesh = scene.engine.CreateObject("Mesh").AddComponent<engine::MeshCollider>();
    // The first mesh refers to vertex 2 but has only vertices 0 and 1; the second has two indices,
    // which make no whole triangle. Each refusal logs one error.
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));
    EXPECT_FALSE(mesh.SetMesh({{0, 0, 0}}, {0, 0}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "mesh refused"), 2);
    // A collider without triangles is simply not there.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, hit));
}

}  // namespace
