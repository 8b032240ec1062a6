/*
 * Runs small scenes step by step and compares what the contact hooks report with exact
 * expectations. The tests build objects through test::PhysicsScene, attach ContactLog listeners
 * that write to one shared journal, step the engine and then compare the journal, so the order of
 * the hooks counts as well as their content. One test sorts the journal first, and the fast-body
 * test reads the stored Collision records instead. Those records also serve to check normals,
 * points, relative velocity and which object, collider and body are named. Journals are cleared
 * between phases, so a check covers just the steps since the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_scene.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"

namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using Journal = std::vector<std::string>;

// Static means that the ball gets no Rigidbody at all; the other two add one and differ only in
// its kinematic flag.
enum class Mover { Static, Kinematic, Dynamic };

// A ball carried through a 2 m box on a fixed path, one metre per step: outside, outside,
// in, in, in, out.
TEST(Contacts, TriggerReportsEnterStayExitAcrossStepsToBothSides) {
    // A trigger on one side is not enough to be heard: at least one side must also carry a
    // Rigidbody. The last row has the same trigger box as the first but no body, and expects
    // silence.
    struct Case {
        const char* what;
        Mover mover;
        bool ballIsTrigger, boxIsTrigger;
        bool reports;
    } cases[] = {
        {"kinematic body through a trigger", Mover::Kinematic, false, true, true},
        {"dynamic body through a trigger", Mover::Dynamic, false, true, true},
        {"trigger on a body through a solid box", Mover::Kinematic, true, false, true},
        {"trigger through a trigger", Mover::Dynamic, true, true, true},
        {"no body on either side", Mover::Static, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PhysicsScene scene;
        Journal journal;
        GameObject& box = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, c.boxIsTrigger);
        GameObject& ball = scene.Ball("Ball", {-3, 0, 0}, 0.5f, c.ballIsTrigger);
        if (c.mover != Mover::Static) {
            auto& body = ball.AddComponent<Rigidbody>();
            body.SetKinematic(c.mover == Mover::Kinematic);
            body.SetUseGravity(false);
        }
        scene.Log(box, journal);
        scene.Log(ball, journal);
        // The entries of one step are joined into one string, so a hook that fires in the wrong
        // step fails the test just as a missing one does.
        Journal perStep;
        // The box spans -1 to 1 and the ball has radius 0.5. At x = -2 the ball ends at -1.5 and
        // is still clear, at -1 it reaches in to -0.5, and at 2 it begins at 1.5 and is out again.
        // That gives one enter, two stays and one exit.
        for (float x : {-3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) {
            // Code sets the position even for the dynamic body, so gravity is off to keep the ball
            // from drifting away from the path.
            ball.SetPosition({x, 0, 0});
            scene.Step();
            std::string line;
            for (const std::string& entry : journal) line += entry + "; ";
            perStep.push_back(line);
            journal.clear();
        }
        Journal expected = {"",
                            "",
                            "Zone:enter Ball; Ball:enter Zone; ",
                            "Zone:stay Ball; Ball:stay Zone; ",
                            "Zone:stay Ball; Ball:stay Zone; ",
                            "Zone:exit Ball; Ball:exit Zone; ",
                            ""};
        // Seven empty strings, one for each position: the steps still run, but none may report.
        if (!c.reports) expected = Journal(7, "");
        EXPECT_EQ(perStep, expected);
    }
}

TEST(Contacts, BoxDroppedOnFloorCollidesOnceWithNormalsOutOfTheOtherSide) {
    test::PhysicsScene scene;
    Journal journal;
    GameObject& floor = scene.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& box = scene.Box("Crate", {0, 2, 0});
    box.AddComponent<Rigidbody>().SetMass(3);
    auto& floorLog = scene.Log(floor, journal);
    auto& boxLog = scene.Log(box, journal);
    scene.Step(100);

    EXPECT_EQ(journal, (Journal{"Floor:collision Crate", "Crate:collision Floor"}));
    // These two must stop the test on failure, because the lines below index the first record of
    // each list.
    ASSERT_EQ(boxLog.collisions.size(), 1u);
    ASSERT_EQ(floorLog.collisions.size(), 1u);
    const engine::Collision& onBox = boxLog.collisions[0];
    const engine::Collision& onFloor = floorLog.collisions[0];
    EXPECT_EQ(onBox.object.Get(), &floor);
    EXPECT_EQ(onBox.collider.Get(), floor.GetComponent<engine::BoxCollider>());
    // The floor has no Rigidbody, so the crate's record holds an empty body handle, while the
    // floor's record names the crate's body.
    EXPECT_FALSE(onBox.rigidbody);
    EXPECT_EQ(onFloor.rigidbody.Get(), box.GetComponent<Rigidbody>());
    ASSERT_FALSE(onBox.contacts.empty());
    ASSERT_EQ(onBox.contacts.size(), onFloor.contacts.size());
    // Contact points lie on the floor's top at y = 0 and within the crate's half width of 0.5,
    // with 5 cm of tolerance. The normal points out of the floor, towards the crate that receives
    // the record.
    for (const engine::ContactPoint& p : onBox.contacts) {
        EXPECT_TRUE(engine::NearlyEqual(p.normal, {0, 1, 0}, 1e-3f));
        EXPECT_NEAR(p.point.y, 0, 0.05f);
        EXPECT_LE(std::abs(p.point.x), 0.5f + 0.05f);
    }
    for (const engine::ContactPoint& p : onFloor.contacts)
        EXPECT_TRUE(engine::NearlyEqual(p.normal, {0, -1, 0}, 1e-3f));
    // The crate fell onto the floor: seen from the crate the floor comes up at it.
    EXPECT_GT(onBox.relativeVelocity.y, 3);
    // The two sides get equal and opposite velocities. A fall of 1.5 m ends near 5.4 m/s, so the
    // bound of 3 above has ample margin, yet a velocity taken after the impact had stopped the
    // crate would fail it.
    EXPECT_NEAR(onFloor.relativeVelocity.y, -onBox.relativeVelocity.y, 1e-4f);
    // The body wrote its pose back: it rests on the floor.
    EXPECT_NEAR(box.Position().y, 0.5f, 0.05f);
}

// A point falling from 2 m passes the floor's top after about 0.64 s, well within the 2 s run. An
// empty journal therefore shows that the zero scale removed the contact, not that there was no
// time for one.
TEST(Contacts, AColliderShrunkToNothingTouchesNothing) {
    test::PhysicsScene scene;
    Journal journal;
    GameObject& floor = scene.Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject& spent = scene.Box("Spent", {0, 2, 0});
    spent.AddComponent<Rigidbody>().SetMass(1);
    spent.SetLocalScale({0, 0, 0});  // a rocket after its impact
    scene.Log(floor, journal);
    scene.Log(spent, journal);
    scene.Step(100);
    EXPECT_TRUE(journal.empty());
}

// Reactions a contact hook may have on either side; none may crash or reach a dead side.
TEST(Contacts, HookThatDestroysEitherSideEndsDeliveryToIt) {
    // Named from the zone's point of view, as its listener is the one that reacts: self is the
    // zone and other is the ball.
    enum class Reaction {
        DestroyOtherNow,
        DestroyOtherAtFrameEnd,
        DestroySelfNow,
        DeactivateOther
    };
    // The expected list is the whole journal of three steps, so an unwanted late entry fails as
    // well. Destroying at the frame's end lets the four listeners hear the enter first, and no
    // exit follows; destroying at once cuts delivery off after the first entry.
    struct Case {
        const char* what;
        Reaction reaction;
        bool solid;
        Journal expected;
    } cases[] = {
        {"trigger: other destroyed at once", Reaction::DestroyOtherNow, false, {"Zone:enter Ball"}},
        {"trigger: other destroyed at the frame's end",
         Reaction::DestroyOtherAtFrameEnd,
         false,
         {"Zone:enter Ball", "Zone:enter Ball", "Ball:enter Zone", "Ball:enter Zone"}},
        {"trigger: own object destroyed at once",
         Reaction::DestroySelfNow,
         false,
         {"Zone:enter Ball"}},
        // A deactivated side still exists: the rest of its side hears, then it leaves.
        {"trigger: other deactivated",
         Reaction::DeactivateOther,
         false,
         {"Zone:enter Ball", "Zone:enter Ball", "Zone:exit Ball", "Zone:exit Ball"}},
        {"collision: other destroyed at once",
         Reaction::DestroyOtherNow,
         true,
         {"Zone:collision Ball"}},
        {"collision: own object destroyed at once",
         Reaction::DestroySelfNow,
         true,
         {"Zone:collision Ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PhysicsScene scene;
        Journal journal;
        GameObject& zone = scene.Box("Zone", {0, 0, 0}, {2, 2, 2}, !c.solid);
        // A solid pair needs a surface contact: at 1.45 the ball's underside is at 0.95, 5 cm
        // below the box's top at 1, so they touch in the first step. The trigger case simply
        // starts the ball at the zone's centre.
        GameObject& ball = scene.Ball("Ball", {0, c.solid ? 1.45f : 0.0f, 0});
        ball.AddComponent<Rigidbody>();
        auto react = [&, reaction = c.reaction] {
            switch (reaction) {
                case Reaction::DestroyOtherNow:
                    scene.engine.DestroyImmediate(ball);
                    break;
                case Reaction::DestroyOtherAtFrameEnd:
                    scene.engine.Destroy(ball);
                    break;
                case Reaction::DestroySelfNow:
                    scene.engine.DestroyImmediate(zone);
                    break;
                case Reaction::DeactivateOther:
                    ball.SetActive(false);
                    break;
            }
        };
        // Two listeners on each side: the second must not hear of a side that is gone.
        for (int i = 0; i < 2; ++i) {
            auto& log = scene.Log(zone, journal);
            // Only the zone's first listener reacts. The zone's second one and the two on the ball
            // then show which deliveries still went out after the reaction.
            if (i == 0) {
                log.onEnter = [&](engine::Collider&) { react(); };
                log.onCollision = [&](const engine::Collision&) { react(); };
            }
        }
        scene.Log(ball, journal);
        scene.Log(ball, journal);
        // The first step brings the contact; the two after it give a stray stay or exit the chance
        // to show up.
        scene.Step(3);
        EXPECT_EQ(journal, c.expected);
    }
}

// The item does not move here. Deactivating the object and disabling just its collider must both
// end the overlap as if it had left the zone.
TEST(Contacts, LeavingTheWorldInsideATriggerEndsTheOverlapAndReturningStartsIt) {
    test::PhysicsScene scene;
    Journal journal;
    GameObject& zone = scene.Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
    GameObject& item = scene.Ball("Item", {0, 0, 0});
    item.AddComponent<Rigidbody>().SetUseGravity(false);
    scene.Log(zone, journal);
    scene.Step();
    EXPECT_EQ(journal, Journal{"Zone:enter Item"});
    journal.clear();

    item.SetActive(false);
    // Two steps, so that an exit reported twice would appear as a second entry.
    scene.Step(2);
    EXPECT_EQ(journal, Journal{"Zone:exit Item"});
    journal.clear();

    // Coming back counts as a new overlap: the zone hears an enter, not a stay, although the item
    // is where it was before.
    item.SetActive(true);
    scene.Step();
    EXPECT_EQ(journal, Journal{"Zone:enter Item"});
    journal.clear();

    item.GetComponent<engine::SphereCollider>()->SetEnabled(false);
    scene.Step();
    EXPECT_EQ(journal, Journal{"Zone:exit Item"});
}

// Colliders without a body rest in the simulation while they stand still; code moving them
// after a long rest must still find them, by ray and by trigger, only at their new place.
TEST(Contacts, StaticCollidersMovedAfterStandingStillAreFoundAtTheirNewPlace) {
    test::PhysicsScene scene;
    Journal journal;
    GameObject& wall = scene.Box("Wall", {0, 0, 5});
    GameObject& zone = scene.Box("Zone", {0, 10, 0}, {2, 2, 2}, true);
    GameObject& visitor = scene.Ball("Visitor", {20, 10, 0});
    // The only body in this scene. The pair needs one to be reported, and being kinematic it hangs
    // at y = 10 instead of falling.
    visitor.AddComponent<Rigidbody>().SetKinematic(true);
    scene.Log(zone, journal);
    // A miss gives -1, so a wall the ray cannot find fails the distance checks below.
    auto wallDistance = [] {
        engine::RaycastHit hit;
        return engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50, hit) ? hit.distance : -1.0f;
    };
    // Long enough for the bodiless colliders to come to rest before the first check. The wall's
    // near face is at 5 - 0.5 = 4.5.
    scene.Step(30);
    EXPECT_NEAR(wallDistance(), 4.5f, 1e-3f);

    // Both are moved between two steps. The zone lands around a visitor that stands still, so the
    // enter has to come from the move of the bodiless side.
    wall.SetPosition({0, 0, 12});
    zone.SetPosition({20, 10, 0});
    scene.Step();
    EXPECT_NEAR(wallDistance(), 11.5f, 1e-3f);
    // This ray covers x from -5 to 5 at the zone's height, through its old place and far short of
    // the new one. Rays hit triggers by default, so a zone left behind would be found.
    EXPECT_FALSE(engine::Physics::Raycast({-5, 10, 0}, {1, 0, 0}, 10)) << "the zone's old place";
    EXPECT_EQ(journal, Journal{"Zone:enter Visitor"});

    // Still again, then away: the overlap ends.
    scene.Step(30);
    // Drops what was reported while the zone rested around the visitor, leaving the exit alone to
    // be checked.
    journal.clear();
    zone.SetPosition({0, 10, 0});
    scene.Step();
    EXPECT_EQ(journal, Journal{"Zone:exit Visitor"});
}

TEST(Contacts, ChildColliderOfABodyMovesWithItAndReportsToBothObjects) {
    test::PhysicsScene scene;
    Journal journal;
    GameObject& zone = scene.Box("Zone", {0, -5, 0}, {4, 1, 4}, true);
    GameObject& rocket = scene.engine.CreateObject("Rocket");
    // The body's object has no collider of its own; its shape comes from the child added below.
    auto& body = rocket.AddComponent<Rigidbody>();
    GameObject& nose = scene.Ball("Nose", {0, 0, 0}, 0.25f);
    nose.SetParent(&rocket, false);
    nose.SetLocalPosition({0, -1, 0});
    scene.Log(zone, journal);
    scene.Log(rocket, journal);
    scene.Log(nose, journal);
    // The loop below ends with the first step that reports something, so no stay can mix into the
    // expected list. The frame limit ends it if the trigger is missed, and the journal check then
    // fails.
    body.SetVelocity({0, -5, 0});
    while (journal.empty() && scene.engine.GetClock().FrameCount() < 100) scene.Step();
    // The zone is told of the child that owns the collider, while both the child and the body's
    // object hear of the zone.
    EXPECT_EQ(journal, (Journal{"Zone:enter Nose", "Nose:enter Zone", "Rocket:enter Zone"}));
    EXPECT_NEAR(nose.Position().y - rocket.Position().y, -1, 1e-4f);
    // The nose's lowest point is 1.25 m under the rocket and the zone's top is at -4.5, so the
    // overlap cannot start before the rocket is below -3.25.
    EXPECT_LT(rocket.Position().y, -3);
    engine::RaycastHit hit;
    // The ray runs at the height of the nose's centre, from 3 m in front of it. Ignoring triggers
    // rules the zone out as the hit.
    ASSERT_TRUE(engine::Physics::Raycast(rocket.Position() + Vector3{0, -1, 3}, {0, 0, -1}, 10, hit,
                                         engine::LayerNames::kDefaultRaycastMask,
                                         engine::TriggerQuery::Ignore));
    EXPECT_EQ(hit.object.Get(), &nose);
    EXPECT_EQ(hit.rigidbody.Get(), &body);
}

}  // namespace

namespace {

TEST(Contacts, CollisionNamesTheBodyPartThatTouched) {
    test::PhysicsScene scene;
    Journal journal;
    GameObject& floor = scene.engine.CreateObject("Floor");
    // Two triangles forming a flat square of 20 m at y = 0.
    floor.AddComponent<engine::MeshCollider>().SetMesh(
        {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    GameObject& cart = scene.engine.CreateObject("Cart");
    cart.SetPosition({0, 1, 0});
    auto& body = cart.AddComponent<Rigidbody>();
    // The wheel holds the cart up at one side only; free to turn, the cart would tip over it.
    body.SetFreezeRotation(true);
    GameObject& wheel = scene.Box("Wheel", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    wheel.SetParent(&cart, false);
    // The wheel's underside is 0.5 + 0.25 = 0.75 below the cart's origin, which is the height the
    // cart comes to rest at. It starts at 1, so it drops 0.25 m.
    wheel.SetLocalPosition({-1, -0.5f, 0});
    GameObject& roof = scene.Box("Roof", {0, 0, 0}, {1, 0.2f, 1});
    roof.SetParent(&cart, false);
    roof.SetLocalPosition({1, 1, 0});
    // Directly above the roof and a good way off the wheel, so the ball lands on the roof alone.
    GameObject& ball = scene.Ball("Ball", {1, 3, 0}, 0.25f);
    ball.AddComponent<Rigidbody>();
    for (GameObject* o : {&floor, &cart, &wheel, &roof, &ball}) scene.Log(*o, journal);
    scene.Step(60);
    // The wheel and the ball land at different moments; sorting makes the check depend on who
    // touched whom and not on when.
    std::sort(journal.begin(), journal.end());
    // A part hears only of its own contact, the cart hears of both, and the floor and the ball are
    // given the part that touched them, not the cart.
    EXPECT_EQ(journal,
              (Journal{"Ball:collision Roof", "Cart:collision Ball", "Cart:collision Floor",
                       "Floor:collision Wheel", "Roof:collision Ball", "Wheel:collision Floor"}));
    // The cart rests on its wheel.
    EXPECT_NEAR(cart.Position().y, 0.75f, 0.05f);
}

// At 100 m/s a small body covers 2 m per step: it starts a step a metre before a 5 cm wall and
// would end it a metre beyond, touching the wall at neither end of the step.
TEST(Contacts, FastSmallBodyHitsAThinWallItWouldCrossWithinOneStep) {
    // The rows vary where the shape sits relative to the body's object, by centre offset, turn or
    // parent, since the sweep has to follow the collider and not the object's origin.
    struct Case {
        const char* what;
        bool capsule;      // else a sphere
        Vector3 center;    // the collider's centre on its object
        Vector3 turn;      // the collider object's Euler angles
        bool onChild;      // the collider sits on a child of the body's object
        Vector3 velocity;  // metres per second
    } cases[] = {
        {"sphere", false, {}, {}, false, {0, 0, 100}},
        {"capsule along its flight", true, {}, {90, 0, 0}, false, {0, 0, 100}},
        {"capsule off its object's centre", true, {0, 0.4f, 0.2f}, {90, 0, 0}, false, {0, 0, 100}},
        {"sphere on a child object", false, {0.1f, 0, 0}, {0, 30, 0}, true, {0, 0, 100}},
        {"slanting sphere", false, {}, {}, false, {40, 20, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::PhysicsScene scene;
        Journal journal;
        GameObject& wall = scene.Box("Wall", {0, 0, 0}, {6, 6, 0.05f});
        GameObject& rocket = scene.engine.CreateObject("Rocket");
        rocket.SetPosition({0, 0, -1});
        GameObject* hullObject = &rocket;
        if (c.onChild) {
            hullObject = &scene.engine.CreateObject("Hull");
            hullObject->SetParent(&rocket, false);
            hullObject->SetLocalPosition({0, -0.2f, 0});
        }
        // A quarter turn about X swings the local Y axis onto Z, the line of flight.
        hullObject->SetEulerAngles(c.turn);
        engine::Collider* hull = nullptr;
        if (c.capsule) {
            auto& capsule = hullObject->AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.1f);
            capsule.SetHeight(0.5f);
            capsule.SetCenter(c.center);
            hull = &capsule;
        } else {
            auto& sphere = hullObject->AddComponent<engine::SphereCollider>();
            sphere.SetRadius(0.1f);
            sphere.SetCenter(c.center);
            hull = &sphere;
        }
        auto& body = rocket.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetVelocity(c.velocity);
        auto& wallLog = scene.Log(wall, journal);
        auto& rocketLog = scene.Log(rocket, journal);
        // Worked out from the current pose at each call, so it gives the collider's true centre
        // for offset, turned and child shapes alike.
        auto hullCentre = [&] {
            return hullObject->Position() + hullObject->Rotation() * c.center;
        };
        float startZ = hullCentre().z;

        scene.Step();
        EXPECT_EQ(wallLog.collisions.size(), 1u);
        EXPECT_EQ(rocketLog.collisions.size(), 1u);
        // The checks above let the test go on, so this guards the indexing below and moves to the
        // next row.
        if (wallLog.collisions.empty() || rocketLog.collisions.empty()) continue;
        const engine::Collision& onWall = wallLog.collisions[0];
        EXPECT_EQ(onWall.collider.Get(), hull);
        // For a child hull the object is the child, while the body named next is still the one on
        // the rocket.
        EXPECT_EQ(onWall.object.Get(), hullObject);
        EXPECT_EQ(onWall.rigidbody.Get(), &body);
        const engine::Collision& onRocket = rocketLog.collisions[0];
        EXPECT_EQ(onRocket.object.Get(), &wall);
        EXPECT_FALSE(onRocket.contacts.empty());
        // The rocket comes from -Z, so it must meet the face at -0.05 / 2 = -0.025, with the
        // normal pointing back at it. A hit on the far face would be at +0.025 and fail.
        for (const engine::ContactPoint& p : onRocket.contacts) {
            EXPECT_TRUE(engine::NearlyEqual(p.normal, {0, 0, -1}, 1e-3f));
            EXPECT_NEAR(p.point.z, -0.025f, 0.01f);
        }
        // The wall stands still, so seen from the rocket it approaches at the full flight speed,
        // taken before the impact slowed the body.
        EXPECT_NEAR(onRocket.relativeVelocity.z, -c.velocity.z, 1e-3f);

        // Stopped at the wall's near face (or turned back), and it stays on this side.
        scene.Step(10);
        // Still one entry after ten more steps: resting on the wall or bouncing off it is not a
        // second collision.
        EXPECT_EQ(wallLog.collisions.size(), 1u);
        EXPECT_LT(hullCentre().z, -0.025f);
        // It must have advanced from its start, so a body merely held back or thrown behind its
        // starting point fails as well.
        EXPECT_GT(hullCentre().z, startZ);
        EXPECT_LT(body.Velocity().z, 0.5f);
    }
}

}  // namespace
