/*
 * Checks where UI objects land on the screen: canvas scaling, anchored rectangles, draw order and
 * clipping, markers that follow world objects, and vertically stacked lists. A test builds its own
 * engine or scene, adds components and compares the results in pixels, with the origin at the
 * bottom left and y growing upwards. Anchored rectangles are read straight after setup, while
 * marker positions are read after a frame step and list layouts after a step or a direct call to
 * arrange them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/camera.h"
#include "platform/ui/screen_marker.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_elements.h"
#include "platform/ui/vertical_layout.h"
#include "ui_scene.h"

using namespace engine;

namespace {

// The tolerance is there because the portrait numbers come from a fractional scale. The ASSERT
// keeps an empty optional from being dereferenced, but it returns only from this helper, so the
// calling test goes on to its next check.
void ExpectRect(const GameObject& object, ScreenRect expected) {
    SCOPED_TRACE(object.Name());
    std::optional<ScreenRect> rect = ScreenRectOf(object);
    ASSERT_TRUE(rect.has_value());
    EXPECT_NEAR(rect->x, expected.x, 1e-3);
    EXPECT_NEAR(rect->y, expected.y, 1e-3);
    EXPECT_NEAR(rect->width, expected.width, 1e-3);
    EXPECT_NEAR(rect->height, expected.height, 1e-3);
}

// The size is added to the span between the anchors, so its meaning depends on them: with equal
// anchors it is the whole size, and with x anchors 0 and 1 a width of 0 fills the parent.
UIRect& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
              Vector2 position) {
    UIRect& rect = object.AddComponent<UIRect>();
    rect.SetAnchors(anchorMin, anchorMax);
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(position);
    return rect;
}

}  // namespace

TEST(UILayout, CanvasScaleFitsTheReferenceResolution) {
    struct Case {
        const char* name;
        Vector2 screen;
        CanvasScaleMode mode;
        CanvasMatchMode match;
        float matchWidthOrHeight;
        float expected;
    };
    // The values rest on a 1280×720 reference. In portrait the width ratio is 720 / 1280 = 0.5625
    // and the height ratio 1280 / 720 ≈ 1.778; Expand takes the smaller and Shrink the larger.
    // Halfway gives their geometric mean, 1, where a plain average would give about 1.17.
    const Case cases[] = {
        {"double size",
         {2560, 1440},
         CanvasScaleMode::ScaleWithScreenSize,
         CanvasMatchMode::MatchWidthOrHeight,
         0.5f,
         2},
        {"portrait, width",
         {720, 1280},
         CanvasScaleMode::ScaleWithScreenSize,
         CanvasMatchMode::MatchWidthOrHeight,
         0,
         0.5625f},
        {"portrait, height",
         {720, 1280},
         CanvasScaleMode::ScaleWithScreenSize,
         CanvasMatchMode::MatchWidthOrHeight,
         1,
         1280.0f / 720},
        {"portrait, halfway",
         {720, 1280},
         CanvasScaleMode::ScaleWithScreenSize,
         CanvasMatchMode::MatchWidthOrHeight,
         0.5f,
         1},
        {"portrait, expand",
         {720, 1280},
         CanvasScaleMode::ScaleWithScreenSize,
         CanvasMatchMode::Expand,
         0,
         0.5625f},
        {"portrait, shrink",
         {720, 1280},
         CanvasScaleMode::ScaleWithScreenSize,
         CanvasMatchMode::Shrink,
         0,
         1280.0f / 720},
        {"constant pixels",
         {720, 1280},
         CanvasScaleMode::ConstantPixelSize,
         CanvasMatchMode::MatchWidthOrHeight,
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Canvas& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
        canvas.scaleMode = c.mode;
        canvas.matchMode = c.match;
        canvas.matchWidthOrHeight = c.matchWidthOrHeight;
        // Set in every case to show that the screen-fitting modes ignore it: portrait by width
        // still expects 0.5625.
        canvas.scaleFactor = 2;
        EXPECT_NEAR(canvas.ScaleFactorFor(c.screen), c.expected, 1e-5);
    }
}

// A top bar stretched across the screen, a corner button, and a centred panel popped to half
// size with a button anchored at its bottom, laid out for 1280×720 and fitted by width.
TEST(UILayout, RectsFollowAnchorsPivotAndScaleAtTwoScreenSizes) {
    struct Expected {
        ScreenRect bar, pause, panel, ok;
    };
    struct Case {
        const char* name;
        int width, height;
        Expected expected;
    };
    const float s = 720.0f / 1280;  // portrait scale factor
    // At scale 1 the landscape numbers are plain canvas units. In portrait, lengths shrink by s
    // but anchors keep to the real screen edges: the bar is 100 × 0.5625 = 56.25 pixels high and
    // starts at 1280 − 56.25 = 1223.75.
    const Case cases[] = {
        {"landscape at the reference size",
         1280,
         720,
         {{0, 620, 1280, 100}, {1140, 20, 120, 120}, {490, 260, 300, 200}, {590, 280, 100, 40}}},
        {"portrait",
         720,
         1280,
         {{0, 1280 - 100 * s, 720, 100 * s},
          {(1280 - 140) * s, 20 * s, 120 * s, 120 * s},
          {360 - 150 * s, 640 - 100 * s, 300 * s, 200 * s},
          {360 - 50 * s, 640 - 80 * s, 100 * s, 40 * s}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Screen::Of(engine).SetSize(c.width, c.height);
        GameObject& root = engine.CreateObject("Canvas");
        Canvas& canvas = root.AddComponent<Canvas>();
        canvas.referenceResolution = {1280, 720};
        canvas.matchWidthOrHeight = 0;

        GameObject& bar = engine.CreateObject("TopBar", &root);
        Place(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0});
        GameObject& pause = engine.CreateObject("Pause", &root);
        // Anchor and pivot share the bottom right corner, so the offset acts as a margin: the left
        // edge is at 1280 − 20 − 120 = 1140.
        Place(pause, {1, 0}, {1, 0}, {1, 0}, {120, 120}, {-20, 20});
        GameObject& panel = engine.CreateObject("Panel", &root);
        Place(panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 400}, {0, 0});
        // Scaling works around the pivot, here the centre, so the panel shrinks to 300×200 with
        // its left edge at 640 − 150 = 490.
        panel.SetLocalScale({0.5f, 0.5f, 0.5f});
        // Inside the panel, under a plain object that fills it.
        GameObject& frame = engine.CreateObject("Frame", &panel);
        GameObject& ok = engine.CreateObject("OK", &frame);
        // The panel's scale reaches the button through the frame: the offset of 40 becomes 20,
        // which puts the bottom edge at 260 + 20 = 280 in landscape.
        Place(ok, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {200, 80}, {0, 40});

        ExpectRect(bar, c.expected.bar);
        ExpectRect(pause, c.expected.pause);
        ExpectRect(panel, c.expected.panel);
        ExpectRect(frame, c.expected.panel);
        ExpectRect(ok, c.expected.ok);
        ExpectRect(root, {0, 0, float(c.width), float(c.height)});
        // Outside a canvas the result is an empty optional, not a rectangle of zero size.
        EXPECT_FALSE(ScreenRectOf(engine.CreateObject("World")).has_value());

        // Placing by screen point lands the pivot there, through the parents' scale.
        ASSERT_TRUE(ok.GetComponent<UIRect>()->SetScreenPosition({100, 200}));
        std::optional<ScreenRect> moved = ScreenRectOf(ok);
        ASSERT_TRUE(moved.has_value());
        // The pivot (0.5, 0) is the middle of the bottom edge, hence the centre for x but the
        // lower edge for y.
        EXPECT_NEAR(moved->Center().x, 100, 1e-3);
        EXPECT_NEAR(moved->y, 200, 1e-3);
    }
}

TEST(UILayout, DrawOrderIsHierarchyOrderAndScrollViewsClipWhatIsUnderThem) {
    UIScene s;
    GameObject& back = s.Element("Back", {0, 0, 400, 400});
    GameObject& list = s.Element("List", {100, 100, 300, 200});
    list.AddComponent<ScrollView>();
    GameObject& row = s.Element("Row", {0, -50, 300, 100}, &list);
    GameObject& front = s.Element("Front", {0, 0, 50, 50});

    std::vector<UIElement> elements = CollectUIElements(s.engine);
    std::vector<std::string> names;
    for (const UIElement& e : elements) names.push_back(e.object->Name());
    // The walk is depth first: Row follows its parent List and comes before List's later sibling
    // Front.
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "Back", "List", "Row", "Front"}));
    ScreenRect screen{0, 0, 1280, 720};
    for (const UIElement& e : elements) {
        SCOPED_TRACE(e.object->Name());
        // A scroll view clips its descendants but not itself, so List keeps the whole screen as
        // its clip.
        if (e.object == &row)
            EXPECT_EQ(e.clip, (ScreenRect{100, 100, 300, 200}));
        else
            EXPECT_EQ(e.clip, screen);
    }

    back.SetActive(false);
    // Without a parent, Front is no longer under a canvas and drops out, just as the inactive Back
    // does.
    front.SetParent(nullptr);
    names.clear();
    for (const UIElement& e : CollectUIElements(s.engine)) names.push_back(e.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "List", "Row"}));
}

TEST(ScreenMarker, FollowsItsTargetAndStaysOnTheScreen) {
    struct Case {
        const char* name;
        Vector3 target;
        Vector2 centre;
        bool behind;
    };
    // The 40×40 marker stays wholly on the screen, so its centre is held to 20–1260 in x and
    // 20–700 in y. A target behind the camera sends it to an edge: the bottom one when straight
    // behind, the left one when behind on the left.
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {640, 360}, false},
        {"far to the right", {100, 0, 10}, {1260, 360}, false},
        {"far up and left", {-100, 100, 10}, {20, 700}, false},
        {"straight behind", {0, 0, -10}, {640, 20}, true},
        {"behind on the left", {-5, 0, -10}, {20, 360}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIScene s;
        GameObject& eye = s.engine.CreateObject("Camera");
        eye.SetTag(Camera::kMainCameraTag);
        eye.AddComponent<Camera>();
        GameObject& goal = s.engine.CreateObject("Goal");
        // The goal sits one unit below the tested point and the marker's offset adds that unit
        // back. If the offset were ignored, the straight-ahead case would land below the centre.
        goal.SetPosition(c.target - Vector3{0, 1, 0});

        GameObject& marker = s.engine.CreateObject("WayPoint", &s.root);
        marker.AddComponent<UIRect>().sizeDelta = {40, 40};
        ScreenMarker& m = marker.AddComponent<ScreenMarker>();
        m.target = Ref<GameObject>(goal);
        m.offset = {0, 1, 0};
        s.Step();

        std::optional<Vector2> centre = ScreenCenterOf(marker);
        ASSERT_TRUE(centre.has_value());
        EXPECT_NEAR(centre->x, c.centre.x, 1e-2);
        EXPECT_NEAR(centre->y, c.centre.y, 1e-2);
        EXPECT_EQ(m.Behind(), c.behind);
        EXPECT_EQ(m.Placement().depth < 0, c.behind);
    }
}

// A list of rows of mixed heights: the active ones stack from the top with the spacing and
// padding between and around them, across the list's width; a row switched off leaves no gap,
// and the list grows or shrinks to hold them, also without waiting for its frame.
TEST(VerticalLayout, StacksActiveRowsFromTheTopAndFitsTheListToThem) {
    UIScene s;
    engine::GameObject& list = s.Element("List", {100, 100, 300, 0});
    // With the pivot at the top, the upper edge stays at y = 100 and the list grows downwards.
    list.GetComponent<engine::UIRect>()->pivot = {0, 1};
    auto& layout = list.AddComponent<engine::VerticalLayout>();
    layout.spacing = 4;
    layout.padding = 10;
    const float heights[] = {30, 50, 20};
    std::vector<engine::GameObject*> rows;
    for (float h : heights) rows.push_back(&s.Element("Row", {0, 0, 80, h}, &list));
    s.Step();
    auto rect = [](engine::GameObject* o) { return *engine::ScreenRectOf(*o); };
    // Padding counts at both ends and spacing only between rows, 128 in all. Whole numbers of this
    // size are exact in a float, so the comparison needs no tolerance.
    EXPECT_EQ(list.GetComponent<engine::UIRect>()->sizeDelta.y, 10 + 30 + 4 + 50 + 4 + 20 + 10);
    EXPECT_EQ(rect(rows[0]).y + rect(rows[0]).height, 100 - 10);
    EXPECT_EQ(rect(rows[1]).y + rect(rows[1]).height, 100 - 10 - 30 - 4);
    EXPECT_EQ(rect(rows[1]).x, 100);
    // The row was made 80 wide; it is stretched to the list's 300, and the padding of 10 does not
    // narrow it.
    EXPECT_EQ(rect(rows[1]).width, 300);

    rows[1]->SetActive(false);
    layout.Arrange();
    EXPECT_EQ(list.GetComponent<engine::UIRect>()->sizeDelta.y, 10 + 30 + 4 + 20 + 10);
    // The third row takes the second one's former place, with its top at 56.
    EXPECT_EQ(rect(rows[2]).y + rect(rows[2]).height, 100 - 10 - 30 - 4);
}
