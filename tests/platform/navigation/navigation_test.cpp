/*
 * Runs agents through a real engine, frame by frame, and checks where they stand, how fast they
 * move and what gets logged. Sources supply the geometry, the navigation system turns it into a
 * mesh, and agents plan on that mesh when given a destination and advance as frames run. Arrival
 * is measured in frames, so a test can predict it from path length, speed and the fixed frame
 * time. The fixture's engine is fresh for each test but shared by the cases in a test's loop,
 * which is why the looping tests destroy their agent before the next case.
 */
#include "platform/navigation/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_source.h"

using namespace engine;

namespace {

// Seconds per frame. With a fixed step, distance / speed / kFrame gives the expected number of
// frames: 16 m at 4 m/s is 240.
constexpr double kFrame = 1.0 / 60.0;
// The mesh keeps an agent's radius (0.5) from every edge, rounded out to whole cells (0.2).
constexpr float kEdgeInset = 0.6f;
// Contour simplification may move an edge by up to about a cell and a half.
constexpr float kEdgeTolerance = 0.35f;

// A 20 x 20 floor at the origin, and an agent standing on it.
class NavigationTest : public ::testing::Test {
  protected:
    Engine engine;

    // The position is the box's centre, so a box of height 2 placed at y = 1 rests on the floor.
    // The returned reference lets a test change the source after it is added.
    NavMeshSource& AddBox(const std::string& name, Vector3 position, Vector3 size) {
        GameObject& object = engine.CreateObject(name);
        object.SetPosition(position);
        auto& source = object.AddComponent<NavMeshSource>();
        source.SetBox(size);
        return source;
    }
    // Height 0 puts the walking surface exactly at y = 0, reaching from -10 to 10 on both axes.
    void AddFloor() { AddBox("Floor", {0, 0, 0}, {20, 0, 20}); }
    NavMeshAgent& AddAgent(Vector3 position, float speed) {
        GameObject& object = engine.CreateObject("Creature");
        object.SetPosition(position);
        auto& agent = object.AddComponent<NavMeshAgent>();
        agent.speed = speed;
        return agent;
    }
    // Steps until the agent stands within 1 cm of `point`; the frame it got there, or -1.
    int FramesToReach(NavMeshAgent& agent, Vector3 point, int limit) {
        // A frame runs before the first check, so the result is at least 1 even if the agent
        // already stood there. The -1 for running out of frames also fails the callers'
        // comparisons with a positive count.
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Frame(kFrame);
            if (Distance(agent.Owner().Position(), point) < 0.01f) return frame;
        }
        return -1;
    }
};

// Both points are copies, so flattening them leaves the caller's values alone.
float HorizontalDistance(Vector3 a, Vector3 b) {
    a.y = b.y = 0;
    return Distance(a, b);
}

}  // namespace

TEST_F(NavigationTest, AgentReachesItsDestinationAtItsSpeedOnAFlatMesh) {
    struct Case {
        Vector3 start, destination;
        float speed;
    };
    const Case cases[] = {
        {{-8, 0, 0}, {8, 0, 0}, 4.0f},
        {{-6, 0, -6}, {6, 0, 6}, 3.1f},
        {{2, 0, 7}, {2, 0, -1}, 4.2f},
    };
    AddFloor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        NavMeshAgent& agent = AddAgent(c.start, c.speed);
        ASSERT_TRUE(agent.SetDestination(c.destination));
        float distance = Distance(c.start, c.destination);
        // The path is known as soon as the destination is accepted, before any frame has run.
        EXPECT_NEAR(agent.RemainingDistance(), distance, 0.01f);
        int expected = static_cast<int>(std::ceil(distance / c.speed / kFrame));
        // One frame is run by hand to read the velocity while the agent is under way; the count
        // below adds it back with 1 +.
        engine.Frame(kFrame);
        EXPECT_NEAR(agent.Velocity().Magnitude(), c.speed, 0.01f);
        int frames = 1 + FramesToReach(agent, c.destination, 2 * expected);
        // Two frames of slack cover rounding in the division and the 1 cm arrival radius.
        EXPECT_NEAR(frames, expected, 2);
        EXPECT_FLOAT_EQ(agent.RemainingDistance(), 0);
        EXPECT_NEAR(agent.Owner().Position().y, 0, 0.05f);
        // Turned to face the way it walked.
        Vector3 way = (c.destination - c.start).Normalized();
        EXPECT_GT(Dot(agent.Owner().Forward(), way), 0.999f);
        // Arrived means standing.
        engine.Frame(kFrame);
        EXPECT_TRUE(NearlyEqual(agent.Owner().Position(), c.destination, 0.01f));
        EXPECT_FLOAT_EQ(agent.Velocity().Magnitude(), 0);
        engine.DestroyImmediate(agent.Owner());
    }
}

TEST_F(NavigationTest, AgentWalksAroundAnObstacleAtItsSpeed) {
    AddFloor();
    AddBox("Wall", {0, 1, 0}, {4, 2, 8});
    const Vector3 start{-6, 0, 0}, destination{6, 0, 0};
    NavMeshAgent& agent = AddAgent(start, 4.0f);
    // Turning has to be quick here, because the loop below checks that the agent faces the way it
    // moves even after a corner.
    agent.angularSpeed = 720;
    ASSERT_TRUE(agent.SetDestination(destination));
    // The straight line would be 12 m. Two legs of about 5.7 m plus 5.2 m along the wall's end
    // come to about 16.6 m, inside the bounds below.
    float pathLength = agent.RemainingDistance();
    // Around the wall's end (z = 4.6 with the inset): two legs of hypot(6 - 2.6, 4.6) or so.
    EXPECT_GT(pathLength, 14.0f);
    EXPECT_LT(pathLength, 18.0f);

    int expected = static_cast<int>(std::ceil(pathLength / 4.0f / kFrame));
    int arrived = -1;
    // The loop ends on arrival or after twice the expected frames; in the latter case arrived
    // stays -1 and the last check fails.
    for (int frame = 1; frame <= 2 * expected && arrived < 0; ++frame) {
        engine.Frame(kFrame);
        Vector3 p = agent.Owner().Position();
        // Its centre keeps its radius (0.5) from the wall, give or take a little rounding.
        float outX = std::max(std::fabs(p.x) - 2, 0.0f), outZ = std::max(std::fabs(p.z) - 4, 0.0f);
        // Each term is 0 while the agent is within the wall's extent on that axis, so the
        // hypotenuse is the distance to the nearest side or corner. At (2.3, 4.4) it is hypot(0.3,
        // 0.4) = 0.5, which passes.
        ASSERT_GT(std::hypot(outX, outZ), 0.45f)
            << "against the wall at frame " << frame << ": " << p.x << ", " << p.z;
        if (Distance(p, destination) < 0.01f) arrived = frame;
        Vector3 velocity = agent.Velocity();
        // The first half second is left for the initial turn, and a velocity of zero has no
        // direction to compare. A dot product of 0.9 allows about 26 degrees of lag.
        if (frame > 30 && velocity.Magnitude() > 0) {
            EXPECT_GT(Dot(agent.Owner().Forward(), velocity.Normalized()), 0.9f) << frame;
        }
    }
    EXPECT_NEAR(arrived, expected, 2);
}

TEST_F(NavigationTest, AgentCrossesAWideLevelBuiltInManyTiles) {
    // 80 m across: several tiles of the mesh, with crates strewn over the tile borders.
    AddBox("Floor", {0, 0, 0}, {80, 0, 80});
    // The crates run from x = -30 to 30.5 in steps of 5.5, while z cycles through -6, 0 and 6, so
    // they form a staggered band across the way.
    for (int i = 0; i < 12; ++i)
        AddBox("Crate" + std::to_string(i), {-30.0f + 5.5f * i, 1, 6.0f * (i % 3) - 6}, {2, 2, 2});
    const Vector3 start{-35, 0, -35}, destination{35, 0, 35};
    NavMeshAgent& agent = AddAgent(start, 10.0f);
    ASSERT_TRUE(agent.SetDestination(destination));
    float pathLength = agent.RemainingDistance();
    // No path can be shorter than the straight line of about 99 m; the 3 m allowed on top leaves
    // room for passing crates but not for a long detour along tile borders.
    EXPECT_GT(pathLength, Distance(start, destination) - 0.01f);
    EXPECT_LT(pathLength, Distance(start, destination) + 3.0f);
    int expected = static_cast<int>(std::ceil(pathLength / 10.0f / kFrame));
    EXPECT_NEAR(FramesToReach(agent, destination, 2 * expected), expected, 2);
}

TEST_F(NavigationTest, AgentThatMayNotMoveStandsStill) {
    struct Case {
        const char* name;
        float speed;
        bool stopped;
        float timeScale;
    };
    const Case cases[] = {
        {"speed 0", 0.0f, false, 1.0f},
        {"stopped", 3.0f, true, 1.0f},
        {"time frozen", 3.0f, false, 0.0f},
    };
    AddFloor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector3 start{-5, 0, 0}, destination{5, 0, 0};
        NavMeshAgent& agent = AddAgent(start, c.speed);
        agent.isStopped = c.stopped;
        // The scale belongs to the engine's clock, not to the agent, so it outlasts this agent
        // unless it is set again.
        engine.GetClock().SetScale(c.timeScale);
        // Being unable to move does not stop an agent from planning: the destination is accepted
        // and the full 10 m remain after 60 frames.
        ASSERT_TRUE(agent.SetDestination(destination));
        for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
        EXPECT_EQ(agent.Owner().Position(), start);
        EXPECT_FLOAT_EQ(agent.Velocity().Magnitude(), 0);
        EXPECT_NEAR(agent.RemainingDistance(), 10, 0.01f);

        // Let go, it walks on towards the same destination.
        agent.speed = 3;
        agent.isStopped = false;
        engine.GetClock().SetScale(1);
        engine.Frame(kFrame);
        // One frame at 3 m/s covers 0.05 m, to x = -4.95, so the agent moves at full speed from
        // the first frame without building up to it.
        EXPECT_NEAR(agent.Owner().Position().x, -5 + 3 * kFrame, 1e-3);
        engine.DestroyImmediate(agent.Owner());
    }
}

TEST_F(NavigationTest, DestinationOffTheMeshLeadsToTheNearestPointOnIt) {
    // The mesh ends at 10 - 0.6 = 9.4, short of the floor's rim.
    const float edge = 10 - kEdgeInset;
    struct Case {
        Vector3 destination, expected;
    };
    const Case cases[] = {
        {{30, 0, 0}, {edge, 0, 0}},        // beside the floor
        {{-25, 0, 25}, {-edge, 0, edge}},  // off a corner
        {{0, 0, -10}, {0, 0, -edge}},      // on the floor's rim, inside the inset
        {{-3, 6, 2}, {-3, 0, 2}},          // high above it
        {{4, -5, 4}, {4, 0, 4}},           // below it
    };
    AddFloor();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination.x);
        NavMeshAgent& agent = AddAgent({0, 0, 0}, 20.0f);
        ASSERT_TRUE(agent.SetDestination(c.destination));
        // Destination() gives the point on the mesh that was chosen, not the one asked for.
        EXPECT_LT(Distance(agent.Destination(), c.expected), kEdgeTolerance);
        // Two seconds at 20 m/s cover 40 m, ample for the longest way here, about 13.3 m to the
        // corner.
        for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
        Vector3 at = agent.Owner().Position();
        EXPECT_LT(Distance(at, c.expected), kEdgeTolerance) << at.x << ", " << at.y << ", " << at.z;
        EXPECT_TRUE(NearlyEqual(at, agent.Destination(), 0.01f));
        engine.DestroyImmediate(agent.Owner());
    }
}

TEST_F(NavigationTest, AgentWithoutAMeshStandsStillAndWarnsOnce) {
    LogCapture log;
    const Vector3 start{1, 0, 2};
    NavMeshAgent& agent = AddAgent(start, 4.0f);
    // The call reports failure but the destination is kept, which the end of this test depends on.
    EXPECT_FALSE(agent.SetDestination({5, 0, 2}));
    for (int i = 0; i < 120; ++i) engine.Frame(kFrame);
    EXPECT_EQ(agent.Owner().Position(), start);
    EXPECT_FALSE(agent.IsOnNavMesh());
    // The agent had 120 frames in which to repeat itself, so a count of 1 shows that the warning
    // is not given per frame.
    EXPECT_EQ(log.Count(LogLevel::Warning, "not on a navigation mesh"), 1);
    // The warning names the agent's object, so a reader of the log can find it.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Creature"), 1);

    // A floor that turns up later puts it to work on the destination it already had.
    AddFloor();
    // 4 m at 4 m/s takes exactly 60 frames, so the new floor is in use from the very next frame,
    // with no call to rebuild and no new SetDestination.
    EXPECT_EQ(FramesToReach(agent, {5, 0, 2}, 120), 60);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not on a navigation mesh"), 1);
}

TEST_F(NavigationTest, AgentFarFromTheMeshStandsStillAndWarnsOnce) {
    LogCapture log;
    AddFloor();
    const Vector3 start{40, 0, 0};
    NavMeshAgent& agent = AddAgent(start, 4.0f);
    // The destination lies on the mesh; it is the agent's own place, 30 m beyond the floor's edge,
    // that makes this fail.
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
    EXPECT_EQ(agent.Owner().Position(), start);
    EXPECT_EQ(log.Count(LogLevel::Warning, "not on a navigation mesh"), 1);

    // Put back on the floor by other code, it sets off.
    agent.Owner().SetPosition({-4, 0, 0});
    // The destination refused earlier is still remembered, and its 4 m take 60 frames.
    EXPECT_EQ(FramesToReach(agent, {0, 0, 0}, 120), 60);
}

TEST_F(NavigationTest, MeshIsBuiltForEachLoadedSceneAndWhenAnEnvironmentIsActivated) {
    engine.GetScenes().Add("Level", [](Engine& e) {
        GameObject& environment = e.CreateObject("Mode1Level1Planet");
        // Deactivating the parent keeps the floor beneath it out of the mesh until the environment
        // is switched on. The walker is created outside this parent and so is active from the
        // start.
        environment.SetActive(false);
        GameObject& floor = e.CreateObject("Floor", &environment);
        floor.AddComponent<NavMeshSource>().SetBox({20, 0, 20});
        e.CreateObject("Walker").AddComponent<NavMeshAgent>().speed = 4;
    });
    engine.GetScenes().Add("Flat", [](Engine& e) {
        e.CreateObject("Floor").AddComponent<NavMeshSource>().SetBox({10, 0, 10});
    });
    Navigation& navigation = engine.System<Navigation>();

    ASSERT_TRUE(engine.GetScenes().LoadNow("Flat"));
    // Loading a scene leaves the mesh up to date without any query having to ask for it.
    EXPECT_FALSE(navigation.IsStale());
    EXPECT_TRUE(navigation.HasMesh());

    ASSERT_TRUE(engine.GetScenes().LoadNow("Level"));
    EXPECT_FALSE(navigation.IsStale());
    // The new scene has no active source, so having no mesh is the up-to-date result, and nothing
    // of the previous scene's mesh is left.
    EXPECT_FALSE(navigation.HasMesh());

    engine.Find("Mode1Level1Planet", true)->SetActive(true);
    // Activation merely marks the mesh as out of date; the SetDestination below brings about the
    // rebuild, as HasMesh then shows.
    EXPECT_TRUE(navigation.IsStale());
    auto* walker = engine.Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_TRUE(walker->SetDestination({8, 0, 0}));
    EXPECT_TRUE(navigation.HasMesh());
    // 8 m at 4 m/s is two seconds, or 120 frames.
    EXPECT_EQ(FramesToReach(*walker, {8, 0, 0}, 240), 120);
}

TEST_F(NavigationTest, OnlyWalkableSourcesCarryTheMesh) {
    AddFloor();
    NavMeshSource& crate = AddBox("Crate", {-5, 1, 0}, {4, 2, 4});
    AddBox("Stage", {5, 1, 0}, {4, 2, 4});
    // The flag is a plain field set after the source was added, so the explicit rebuild below
    // makes sure that the queries see it.
    crate.walkable = false;
    Navigation& navigation = engine.System<Navigation>();
    navigation.Rebuild();

    // The stage's top is a floor of its own; the crate's is not, so the nearest floor is beside it.
    auto onStage = navigation.NearestPoint({5, 2.5f, 0});
    ASSERT_TRUE(onStage);
    EXPECT_NEAR(onStage->y, 2, 0.15f);
    auto byCrate = navigation.NearestPoint({-5, 2.5f, 0});
    ASSERT_TRUE(byCrate);
    EXPECT_NEAR(byCrate->y, 0, 0.15f);
    // The crate reaches 2 m from its centre, so a nearest point further out than that lies on open
    // floor, not beneath the crate.
    EXPECT_GT(HorizontalDistance(*byCrate, {-5, 0, 0}), 2.0f);
    // And a path from the floor does not climb onto the stage.
    auto path = navigation.FindPath({-9, 0, -9}, {5, 2, 0});
    // A goal that cannot be reached still yields a path, one that ends on the floor.
    ASSERT_FALSE(path.empty());
    EXPECT_NEAR(path.back().y, 0, 0.15f);
}

// For triangle corners a, b and c3, the cross product of the edges gives the side the face points
// to. The box is convex, so that must agree with the direction from its middle to the triangle's
// centre. The case with scale -1 matters most: mirroring reverses the winding, and the source has
// to turn the corners round again.
TEST(NavMeshSourceTest, BoxFacesPointOutwardsUnderAnyTransform) {
    struct Case {
        Vector3 euler, scale;
    };
    const Case cases[] = {
        {{0, 0, 0}, {1, 1, 1}},
        {{30, 45, 10}, {2, 0.5f, 3}},
        {{0, 90, 0}, {-1, 1, 1}},
    };
    Engine engine;
    for (const Case& c : cases) {
        GameObject& object = engine.CreateObject("Box");
        object.SetPosition({3, 1, -2});
        object.SetEulerAngles(c.euler);
        object.SetLocalScale(c.scale);
        auto& source = object.AddComponent<NavMeshSource>();
        source.SetBox({2, 4, 6});
        std::vector<Vector3> corners = source.WorldTriangles();
        // Six faces of two triangles with three corners each make 36.
        ASSERT_EQ(corners.size(), 36u);
        Vector3 middle = object.Position();
        for (size_t i = 0; i < corners.size(); i += 3) {
            Vector3 a = corners[i], b = corners[i + 1], c3 = corners[i + 2];
            Vector3 outward = (a + b + c3) / 3 - middle;
            EXPECT_GT(Dot(Cross(b - a, c3 - a), outward), 0) << "triangle " << i / 3;
        }
        engine.DestroyImmediate(object);
    }
}

TEST(NavMeshSourceTest, BadTriangleIndicesAreLeftOutWithAnError) {
    Engine engine;
    LogCapture log;
    auto& source = engine.CreateObject("Ramp").AddComponent<NavMeshSource>();
    // With three vertices, index 7 is out of range, and the seventh index starts a triangle that
    // is never completed. The first triangle survives, giving 3 corners, and both problems
    // together produce a single error naming the object.
    source.SetTriangles({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2, 0, 7, 1, 2});
    EXPECT_EQ(source.WorldTriangles().size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Error, "Ramp"), 1);
}
