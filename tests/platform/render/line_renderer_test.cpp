/*
 * Exercises LineRenderer on an object called Beam, in two tests that each build their own Engine.
 * One edits the point list by index, by count and as a whole; the other turns a local point into
 * world space, then samples width, colour and visibility. Within a test the state carries over, so
 * later expectations rest on points set by earlier calls.
 */
#include "platform/render/line_renderer.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

TEST(LineRenderer, PositionsGrowShrinkAndRefuseBadIndices) {
    Engine engine;
    LineRenderer& line = engine.CreateObject("Beam").AddComponent<LineRenderer>();
    EXPECT_EQ(line.PositionCount(), 2);

    line.SetPosition(0, {1, 2, 3});
    line.SetPosition(1, {4, 5, 6});
    EXPECT_EQ(line.GetPosition(1), Vector3(4, 5, 6));

    line.SetPositionCount(4);
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(3), Vector3());
    line.SetPositionCount(1);
    EXPECT_EQ(line.PositionCount(), 1);
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));

    // With one point left, the four calls below (indices 1 and -1 on write, count -3, index 5 on
    // read) account for the 4 error lines and leave the list as it was.
    LogCapture log;
    line.SetPosition(1, {9, 9, 9});
    line.SetPosition(-1, {9, 9, 9});
    line.SetPositionCount(-3);
    EXPECT_EQ(line.GetPosition(5), Vector3());
    EXPECT_EQ(log.Count(LogLevel::Error, "LineRenderer on 'Beam'"), 4);
    EXPECT_EQ(line.PositionCount(), 1);
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));

    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    line.SetPositions(points);
    EXPECT_EQ(line.PositionCount(), 3);
    EXPECT_EQ(line.Positions()[2], Vector3(1, 1, 0));
}

TEST(LineRenderer, LocalPointsFollowTheObjectAndWidthScales) {
    Engine engine;
    GameObject& object = engine.CreateObject("Beam");
    LineRenderer& line = object.AddComponent<LineRenderer>();
    line.SetPosition(1, {0, 0, 2});
    object.SetPosition({5, 0, 0});
    object.SetEulerAngles({0, 90, 0});

    EXPECT_EQ(line.WorldPosition(1), Vector3(0, 0, 2));
    line.useWorldSpace = false;
    // The 90 degree yaw turns the local (0, 0, 2) into (2, 0, 0), and the object's position adds 5
    // along X.
    EXPECT_TRUE(NearlyEqual(line.WorldPosition(1), {7, 0, 0}, 1e-4f));

    line.startWidth = 0.2f;
    line.endWidth = 0.1f;
    line.widthMultiplier = 3;
    EXPECT_FLOAT_EQ(line.WidthAt(0), 0.6f);
    EXPECT_FLOAT_EQ(line.WidthAt(1), 0.3f);
    line.startColor = Color::Red();
    line.endColor = Color::Green();
    EXPECT_EQ(line.ColorAt(0.5f), Color(0.5f, 0.5f, 0, 1));

    EXPECT_TRUE(line.Visible());
    line.SetEnabled(false);
    EXPECT_FALSE(line.Visible());
    EXPECT_EQ(line.SharedMaterial()->blend, BlendMode::Additive);
}
