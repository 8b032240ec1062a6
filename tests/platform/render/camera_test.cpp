/*
 * Checks the camera's conversions between world points, screen pixels, rays and matrices, and how
 * cameras are chosen and ordered. A test creates an Engine, sets the Screen size where it matters,
 * adds a Camera to an object and compares its results with values worked out by hand or with the
 * reverse conversion. Screen x and y are pixels from the bottom left, and z is the distance along
 * the camera's forward axis.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"

using namespace engine;

namespace {

// The cross product's length is the offset's length times the sine of its angle to the ray, which
// is the distance when the direction has length 1. From the origin along +Z, the point (3, 4, 10)
// gives (4, -3, 0), so 5. A point behind the origin measures the same, so callers check the side
// separately.
float DistanceToRay(const Ray& ray, Vector3 p) {
    return Cross(p - ray.origin, ray.direction).Magnitude();
}

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fieldOfView;
    int screenWidth, screenHeight;
};

// Rotations about one and several axes, wide and narrow angles and both screen orientations, so
// that a swapped axis or an inverted aspect cannot cancel out in every pose.
const Pose kPoses[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, 60, 1280, 720},
    {"turned and raised", {3, 5, -7}, {20, 135, 0}, 45, 1280, 720},
    {"rolled, portrait", {-2, 1, 4}, {-35, -60, 30}, 90, 720, 1280},
    {"narrow zoom", {0, 0, -50}, {0, 10, 0}, 5, 800, 600},
};

}  // namespace

TEST(Camera, ScreenPointRoundTripsThroughRayAndDepth) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        Engine engine;
        Screen::Of(engine).SetSize(pose.screenWidth, pose.screenHeight);
        GameObject& object = engine.CreateObject("Camera");
        object.SetPosition(pose.position);
        object.SetEulerAngles(pose.euler);
        Camera& camera = object.AddComponent<Camera>();
        camera.fieldOfView = pose.fieldOfView;

        // Points spread across the view: centre, off to the side, far away.
        for (Vector3 local :
             {Vector3{0, 0, 10}, Vector3{0.1f, -0.05f, 3}, Vector3{-0.2f, 0.3f, 40}}) {
            // The point is given in the camera's own space, so its local z is the depth the screen
            // point must report.
            Vector3 world = object.TransformPoint(local);
            Vector3 screen = camera.WorldToScreenPoint(world);
            // The tolerance grows with distance, as float error does: 0.003 at depth 3, 0.04 at
            // depth 40.
            EXPECT_NEAR(screen.z, local.z, 1e-3f * local.z);

            Ray ray = camera.ScreenPointToRay(screen);
            EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5f);
            EXPECT_LT(DistanceToRay(ray, world), 1e-3f * local.z);
            // The distance above ignores direction, so this makes sure the ray points towards the
            // point and not away from it.
            EXPECT_GT(Dot(world - ray.origin, ray.direction), 0);
            // The ray starts on the near plane, not at the camera.
            EXPECT_NEAR(Dot(ray.origin - pose.position, object.Forward()), camera.nearClipPlane,
                        1e-4f);

            EXPECT_TRUE(NearlyEqual(camera.ScreenToWorldPoint(screen), world, 1e-3f * local.z));
        }
    }
}

TEST(Camera, ScreenPointsRunFromBottomLeftWithVerticalFieldOfView) {
    Engine engine;
    // Twice as wide as high, so mixing up the horizontal and vertical angles would move the
    // expected pixels.
    Screen::Of(engine).SetSize(1000, 500);
    GameObject& object = engine.CreateObject("Camera");
    object.SetPosition({1, 2, 3});
    object.SetEulerAngles({0, 90, 0});  // looks along world +X; its right is world -Z
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = 90;  // the top edge is one metre up at one metre ahead

    struct Case {
        const char* name;
        Vector3 local;
        Vector2 pixel;
    };
    // At 5 ahead, the 90 degree angle gives a half height of 5 * tan(45) = 5, and aspect 2 a half
    // width of 10. A local x of 10 is therefore the right edge, pixel 1000, and -10 is pixel 0.
    const Case cases[] = {
        {"centre", {0, 0, 5}, {500, 250}},
        {"top edge", {0, 5, 5}, {500, 500}},
        {"bottom edge", {0, -5, 5}, {500, 0}},
        {"right edge (aspect 2)", {10, 0, 5}, {1000, 250}},
        {"bottom-left corner", {-10, -5, 5}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Going through the object's transform lets the cases stay in camera space although the
        // camera is moved and turned.
        Vector3 screen = camera.WorldToScreenPoint(object.TransformPoint(c.local));
        EXPECT_NEAR(screen.x, c.pixel.x, 1e-2f);
        EXPECT_NEAR(screen.y, c.pixel.y, 1e-2f);
    }
    // The object's right is world -Z: a point there shows on the right half.
    EXPECT_GT(camera.WorldToScreenPoint({6, 2, 2}).x, 500);
}

TEST(Camera, PointsBehindGiveNegativeDepth) {
    Engine engine;
    GameObject& object = engine.CreateObject("Camera");
    object.SetPosition({0, 1, 0});
    object.SetEulerAngles({0, 180, 0});  // looks along world -Z
    Camera& camera = object.AddComponent<Camera>();

    // The camera looks along -Z from the origin's height of 1, so z = -4 is 4 ahead and z = 4 is 4
    // behind.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 1, -4}).z, 4, 1e-4f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 1, 4}).z, -4, 1e-4f);
    // Off to the side and below: depth counts only the forward part, not the straight distance.
    EXPECT_NEAR(camera.WorldToScreenPoint({3, 0, 2.5f}).z, -2.5f, 1e-4f);
    // In the camera's own plane: zero depth, finite pixels.
    Vector3 beside = camera.WorldToScreenPoint({2, 1, 0});
    EXPECT_NEAR(beside.z, 0, 1e-5f);
    // Dividing by the zero depth would give infinity or NaN here.
    EXPECT_TRUE(std::isfinite(beside.x) && std::isfinite(beside.y));
}

TEST(Camera, AspectFollowsScreenSizeAndViewport) {
    Engine engine;
    Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
    // No size has been set yet, so this is the default screen of 1280 by 720.
    EXPECT_FLOAT_EQ(camera.Aspect(), 1280.0f / 720.0f);

    Screen::Of(engine).SetSize(600, 900);
    EXPECT_FLOAT_EQ(camera.Aspect(), 600.0f / 900.0f);
    // The default vertical angle is 60 degrees, so f = 1 / tan(30), about 1.732. The vertical
    // scale is f itself; the horizontal one is f / aspect, about 2.598 at 600 by 900.
    float f = 1 / std::tan(30 * kDegToRad);
    EXPECT_NEAR(camera.ProjectionMatrix().At(0, 0), f / (600.0f / 900.0f), 1e-4f);
    EXPECT_NEAR(camera.ProjectionMatrix().At(1, 1), f, 1e-4f);

    camera.rect = {0.5f, 0, 0.5f, 1};  // the right half
    // Half of 600 pixels is 300, so the viewport and not the whole screen sets the aspect.
    EXPECT_FLOAT_EQ(camera.Aspect(), 300.0f / 900.0f);
    // A point straight ahead lands in the middle of the viewport: it starts at pixel 300 and is
    // 300 wide, so 300 + 150 = 450.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 10}).x, 450, 1e-3f);

    LogCapture log;
    // A zero width is refused with one error and the former size stays in force.
    Screen::Of(engine).SetSize(0, 900);
    EXPECT_EQ(log.Count(LogLevel::Error, "screen size"), 1);
    EXPECT_EQ(Screen::Of(engine).Width(), 600);
}

TEST(Camera, ViewAndProjectionMatricesAgreeWithScreenProjection) {
    Engine engine;
    GameObject& object = engine.CreateObject("Camera");
    object.SetPosition({4, -1, 2});
    object.SetEulerAngles({15, -40, 5});
    Camera& camera = object.AddComponent<Camera>();
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 200;

    Vector3 world = object.TransformPoint({1, -0.5f, 12});
    // The view matrix applies first, so it stands on the right. MultiplyPoint also divides by w,
    // which the perspective projection needs.
    Vector3 ndc = (camera.ProjectionMatrix() * camera.ViewMatrix()).MultiplyPoint(world);
    Vector3 screen = camera.WorldToScreenPoint(world);
    // Normalised coordinates run from -1 to 1, so adding 1 and halving gives the share of the
    // screen: 0 becomes pixel 640 of 1280.
    EXPECT_NEAR((ndc.x + 1) / 2 * 1280, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1) / 2 * 720, screen.y, 1e-2f);
    // View space keeps +Z as forward, so the result equals the local point with no sign change.
    EXPECT_TRUE(NearlyEqual(camera.ViewMatrix().MultiplyPoint3x4(world), {1, -0.5f, 12}, 1e-4f));
    // Depth -1 at the near plane and 1 at the far plane.
    Matrix4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    EXPECT_NEAR(viewProjection.MultiplyPoint(object.TransformPoint({0, 0, 0.5f})).z, -1, 1e-4f);
    EXPECT_NEAR(viewProjection.MultiplyPoint(object.TransformPoint({0, 0, 200})).z, 1, 1e-3f);
}

TEST(Camera, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    Engine engine;
    EXPECT_EQ(Camera::Main(engine), nullptr);

    GameObject& untagged = engine.CreateObject("Untagged");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), nullptr);

    GameObject& first = engine.CreateObject("First");
    first.SetTag("MainCamera");
    Camera& firstCamera = first.AddComponent<Camera>();
    GameObject& second = engine.CreateObject("Second");
    second.SetTag("MainCamera");
    Camera& secondCamera = second.AddComponent<Camera>();
    Camera* found = Camera::Main(engine);
    // With two candidates either one is accepted; the test does not fix which comes first.
    EXPECT_TRUE(found == &firstCamera || found == &secondCamera);
    // Without an argument the lookup uses the current engine, which is the one created above.
    EXPECT_EQ(Camera::Main(), found);

    // Each step removes one candidate by a different route, first the component's enabled flag and
    // then the object's active flag, and finally brings the first camera back.
    firstCamera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &secondCamera);
    second.SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    firstCamera.SetEnabled(true);
    EXPECT_EQ(Camera::Main(engine), &firstCamera);

    // A tag set after the camera was added counts too.
    first.SetTag("Untagged");
    // The first camera has lost its tag and the second sits on an inactive object, so none is
    // left.
    EXPECT_EQ(Camera::Main(engine), nullptr);
    untagged.SetTag("MainCamera");
    EXPECT_NE(Camera::Main(engine), nullptr);
}

TEST(Camera, MainCameraScreenPointOnlyForWhatIsInFrontOfAMainCamera) {
    Engine engine;
    Screen::Of(engine).SetSize(1280, 720);
    GameObject& ahead = engine.CreateObject("Ahead");
    ahead.SetPosition({0, 0, 10});
    GameObject& behind = engine.CreateObject("Behind");
    behind.SetPosition({0, 0, -10});
    EXPECT_FALSE(MainCameraScreenPoint(ahead)) << "no main camera";

    GameObject& eye = engine.CreateObject("Main Camera");
    eye.SetTag(Camera::kMainCameraTag);
    eye.AddComponent<Camera>();
    // The camera stands at the origin looking along +Z, so the object 10 ahead appears in the
    // centre of the 1280 by 720 screen, at (640, 360).
    std::optional<Vector3> seen = MainCameraScreenPoint(ahead);
    ASSERT_TRUE(seen);
    EXPECT_NEAR(seen->x, 640, 1e-3f);
    EXPECT_NEAR(seen->y, 360, 1e-3f);
    EXPECT_NEAR(seen->z, 10, 1e-4f);
    // Dividing by a negative depth would still give a pixel on the screen, here the centre, so the
    // depth has to be checked before a point is returned.
    EXPECT_FALSE(MainCameraScreenPoint(behind)) << "a mirrored point behind the camera";
}

TEST(Camera, DrawOrderFollowsDepthAndSkipsDisabled) {
    Engine engine;
    // Created first but given the higher depth, so creation order alone would give the wrong
    // answer.
    Camera& end = engine.CreateObject("EndCamera").AddComponent<Camera>();
    end.depth = 1;
    Camera& main = engine.CreateObject("Main").AddComponent<Camera>();
    Camera& off = engine.CreateObject("Off").AddComponent<Camera>();
    off.SetEnabled(false);

    std::vector<Camera*> order = Camera::AllInDrawOrder(engine);
    // Stops before the indexing below if the disabled camera was counted or another one is
    // missing.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], &main);
    EXPECT_EQ(order[1], &end);
}

TEST(Camera, ExtremeFieldOfViewStillProjects) {
    Engine engine;
    Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
    // 0, 200 and -5 lie outside the open range from 0 to 180 degrees, and the other two just
    // inside it. At 0 the tangent is 0, so an unguarded 1 / tan would be infinite.
    for (float fov : {0.0f, 0.1f, 179.9f, 200.0f, -5.0f}) {
        SCOPED_TRACE(fov);
        camera.fieldOfView = fov;
        Vector3 screen = camera.WorldToScreenPoint({0.01f, 0.01f, 5});
        Ray ray = camera.ScreenPointToRay(Vector2{10, 10});
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
        EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-4f);
        // One infinite or NaN element would spread to every point multiplied by the matrix, so all
        // of them are checked.
        for (float v : camera.ProjectionMatrix().m) EXPECT_TRUE(std::isfinite(v));
    }
}
