/*
 * Feeds mouse and touch events to a UI scene and checks who gets each press: a clickable widget or
 * the game's own input reads. A test feeds events, steps a frame and then reads the input state,
 * which describes that frame alone. A press taken by a button stays hidden from the game through
 * its release, and it becomes a click only if the release is over that same button. A touch pad
 * takes no press, but turns the drag into look axes.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/touch_pad.h"
#include "ui_scene.h"

using namespace engine;

namespace {

enum class Pointer { Mouse, Touch };

const char* Name(Pointer p) {
    return p == Pointer::Mouse ? "mouse" : "touch";
}

void Press(UIScene& s, Pointer p, Vector2 at) {
    // The touch id is 1 here and in the move and release helpers, so that the three events belong
    // to the same finger.
    s.input.Feed(p == Pointer::Mouse ? InputEvent::PointerDown(at) : InputEvent::TouchBegin(1, at));
}
void MoveTo(UIScene& s, Pointer p, Vector2 to) {
    s.input.Feed(p == Pointer::Mouse ? InputEvent::PointerMove(to) : InputEvent::TouchMove(1, to));
}
void Release(UIScene& s, Pointer p, Vector2 at) {
    s.input.Feed(p == Pointer::Mouse ? InputEvent::PointerUp(at) : InputEvent::TouchEnd(1, at));
}
// What the game's own reads see of the press this frame.
bool GameSeesPress(Pointer p) {
    // For touch this is only a count, so it stands for the press just in the frame stepped right
    // after it.
    return p == Pointer::Mouse ? Input::GetMouseButtonDown(0) : Input::TouchCount() == 1;
}
bool GameSeesRelease(Pointer p) {
    // A touch that ends is still counted in the frame of its release, so 1 means that the game
    // sees the end. Read it before the next step.
    return p == Pointer::Mouse ? Input::GetMouseButtonUp(0) : Input::TouchCount() == 1;
}

// Button "A" at (100, 100, 200, 80); the rows add what else is on the screen.
struct RoutingCase {
    const char* name;
    // Runs after A is made and before the press, and is empty when A alone is enough. The int is
    // the counter for clicks on widgets other than A.
    std::function<void(UIScene&, Button& a, int& otherClicks)> setup;
    Vector2 press;
    // Whether the UI takes the press, which hides both the press and its release from the game.
    bool taken;
    int aClicks;
    int otherClicks;
};

// The setups capture nothing and receive the scene, so a row can run in a fresh scene for each
// pointer. The edge row presses A's far corner, (100 + 200, 100 + 80), which shows that the bounds
// include their upper limits.
const RoutingCase kRoutingCases[] = {
    {"on a button", nullptr, {150, 130}, true, 1, 0},
    {"beside every widget", nullptr, {600, 500}, false, 0, 0},
    {"on the button's edge", nullptr, {300, 180}, true, 1, 0},
    {"inactive button",
     [](UIScene&, Button& a, int&) { a.Owner().SetActive(false); },
     {150, 130},
     false,
     0,
     0},
    {"button under an inactive parent",
     [](UIScene& s, Button& a, int&) {
         // The button itself stays active here; switching off the parent must be enough to take it
         // out of routing.
         GameObject& group = s.engine.CreateObject("Group", &s.root);
         a.Owner().SetParent(&group, false);
         group.SetActive(false);
     },
     {150, 130},
     false,
     0,
     0},
    {"not interactable",
     [](UIScene&, Button& a, int&) { a.interactable = false; },
     {150, 130},
     false,
     0,
     0},
    {"button component disabled",
     [](UIScene&, Button& a, int&) { a.SetEnabled(false); },
     {150, 130},
     false,
     0,
     0},
    {"image not a raycast target",
     [](UIScene&, Button& a, int&) { a.Owner().GetComponent<Image>()->raycastTarget = false; },
     {150, 130},
     false,
     0,
     0},
    {"overlapping later sibling wins",
     [](UIScene& s, Button&, int& other) {
         // A spans x 100–300 and y 100–180, B spans x 200–400 and y 120–200. The press at (250,
         // 150) is in both, so the order of siblings decides.
         s.AddButton("B", {200, 120, 200, 80}, other);
     },
     {250, 150},
     true,
     0,
     1},
    {"earlier sibling where they do not overlap",
     [](UIScene& s, Button&, int& other) {
         // The same two buttons, but (150, 110) is left of B and below it, so only A is hit.
         s.AddButton("B", {200, 120, 200, 80}, other);
     },
     {150, 110},
     true,
     1,
     0},
    {"inactive top button lets the lower one take it",
     [](UIScene& s, Button&, int& other) {
         s.AddButton("B", {200, 120, 200, 80}, other).Owner().SetActive(false);
     },
     {250, 150},
     true,
     1,
     0},
    {"a canvas of lower sort order lies below, though made later",
     [](UIScene& s, Button&, int& other) {
         GameObject& second = s.engine.CreateObject("Back");
         Canvas& c = second.AddComponent<Canvas>();
         // A constant pixel size keeps this canvas from being fitted to the screen. B is given the
         // same numbers as A, so that the sort order decides between them.
         c.scaleMode = CanvasScaleMode::ConstantPixelSize;
         c.sortOrder = -1;
         s.AddButton("B", {100, 100, 200, 80}, other, &second);
     },
     {150, 130},
     true,
     1,
     0},
    {"a plain image on top does not block",
     [](UIScene& s, Button&, int&) {
         // The image covers the press point but has no button, so the press passes through to A.
         s.Element("Star", {120, 110, 60, 60}).AddComponent<Image>();
     },
     {150, 130},
     true,
     1,
     0},
    {"a touch pad on top does not block",
     [](UIScene& s, Button&, int&) {
         s.Element("Pad", {0, 0, 1280, 720}).AddComponent<TouchPad>();
     },
     {150, 130},
     true,
     1,
     0},
};

}  // namespace

TEST(PointerRouting, PressGoesToTheTopMostClickableWidgetOrToTheGame) {
    for (Pointer pointer : {Pointer::Mouse, Pointer::Touch}) {
        for (const RoutingCase& c : kRoutingCases) {
            SCOPED_TRACE(std::string(Name(pointer)) + ": " + c.name);
            UIScene s;
            int aClicks = 0, otherClicks = 0;
            Button& a = s.AddButton("A", {100, 100, 200, 80}, aClicks);
            // Calling an empty std::function throws, so rows without a setup are skipped here.
            if (c.setup) c.setup(s, a, otherClicks);

            Press(s, pointer, c.press);
            s.Step();
            EXPECT_EQ(GameSeesPress(pointer), !c.taken);
            EXPECT_EQ(Input::PointerOverUI(), c.taken);
            EXPECT_EQ(aClicks + otherClicks, 0) << "a click waits for the release";

            Release(s, pointer, c.press);
            s.Step();
            EXPECT_EQ(GameSeesRelease(pointer), !c.taken);
            // One more frame, so that a late or repeated click would show in the counts.
            s.Step();
            EXPECT_EQ(aClicks, c.aClicks);
            EXPECT_EQ(otherClicks, c.otherClicks);
        }
    }
}

TEST(PointerRouting, ReleaseAwayFromThePressedButtonDoesNotClick) {
    for (Pointer pointer : {Pointer::Mouse, Pointer::Touch}) {
        SCOPED_TRACE(Name(pointer));
        UIScene s;
        int aClicks = 0, bClicks = 0;
        Button& a = s.AddButton("A", {100, 100, 200, 80}, aClicks);
        s.AddButton("B", {400, 100, 200, 80}, bClicks);

        Press(s, pointer, {150, 130});
        s.Step();
        EXPECT_TRUE(a.Pressed());
        MoveTo(s, pointer, {450, 130});
        s.Step();
        EXPECT_FALSE(a.Pressed()) << "the pressed look follows the pointer";
        Release(s, pointer, {450, 130});
        s.Step();
        EXPECT_FALSE(GameSeesRelease(pointer)) << "the whole press stays the UI's";
        EXPECT_EQ(aClicks, 0);
        // B lies under the release but did not get the press, so it does not click either.
        EXPECT_EQ(bClicks, 0);

        // Back over the first button before the release: that is a click.
        Press(s, pointer, {150, 130});
        s.Step();
        MoveTo(s, pointer, {450, 130});
        s.Step();
        MoveTo(s, pointer, {160, 140});
        s.Step();
        EXPECT_TRUE(a.Pressed());
        Release(s, pointer, {160, 140});
        s.Step();
        EXPECT_FALSE(a.Pressed());
        EXPECT_EQ(aClicks, 1);
    }
}

TEST(PointerRouting, ClickListenerMayDestroyItsButton) {
    UIScene s;
    int clicks = 0;
    Button& button = s.AddButton("Close", {100, 100, 200, 80}, clicks);
    Ref<GameObject> object(button.Owner());
    // The listener destroys the object whose button is still sending out this click, so the
    // sending must survive losing the button midway. The reference is captured by value and tested
    // first, as it is empty once the object is gone.
    button.onClick.AddListener([&s, object] {
        if (GameObject* o = object.Get()) s.engine.DestroyImmediate(*o);
    });
    s.input.Feed(InputEvent::PointerDown({150, 130}));
    // Both events are fed before a single step, so a tap shorter than a frame must still count as
    // one click. The further steps then run with the button gone.
    s.input.Feed(InputEvent::PointerUp({150, 130}));
    s.Step();
    s.Step();
    s.Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(object.IsEmpty());
}

TEST(PointerRouting, TouchPadDragReachesTheGameAndProducesLookAxes) {
    for (Pointer pointer : {Pointer::Mouse, Pointer::Touch}) {
        SCOPED_TRACE(Name(pointer));
        UIScene s;
        int clicks = 0;
        GameObject& padObject = s.Element("TouchValue", {0, 0, 1280, 720});
        TouchPad& pad = padObject.AddComponent<TouchPad>();
        pad.horizontalSensitivity = 100;
        pad.verticalSensitivity = 50;
        // This button lies wholly inside the pad's area, so a press on it tests which of the two
        // gets the drag.
        s.AddButton("Pause", {1180, 620, 80, 80}, clicks);

        Press(s, pointer, {640, 360});
        s.Step();
        EXPECT_TRUE(GameSeesPress(pointer)) << "the pad takes no press";
        EXPECT_TRUE(pad.Dragging());
        // The press only sets the starting point; an axis needs movement.
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0);

        // 72 pixels right and 36 down on a 720-pixel-high screen.
        MoveTo(s, pointer, {712, 324});
        s.Step();
        // Both axes divide the movement by the screen height and multiply by their sensitivity: 72
        // / 720 × 100 = 10, and −36 / 720 × 50 = −2.5. Dividing x by the width of 1280 would give
        // 5.625.
        EXPECT_NEAR(Input::GetAxis("Mouse X"), 10, 1e-4);
        EXPECT_NEAR(Input::GetAxis("Mouse Y"), -2.5, 1e-4);
        if (pointer == Pointer::Mouse)
            EXPECT_TRUE(Input::GetMouseButton(0));
        else
            EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);

        s.Step();
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "an axis lasts the frame of its movement";
        EXPECT_EQ(Input::GetAxis("Mouse Y"), 0);

        // Outside the pad's rectangle the drag goes on.
        MoveTo(s, pointer, {712, 900});
        s.Step();
        // The pad ends at y = 720, so 900 is above it, yet the upward movement still counts.
        EXPECT_GT(Input::GetAxis("Mouse Y"), 0);
        Release(s, pointer, {712, 900});
        s.Step();
        EXPECT_FALSE(pad.Dragging());

        // A press the pause button takes drags nothing.
        Press(s, pointer, {1200, 650});
        s.Step();
        EXPECT_FALSE(GameSeesPress(pointer));
        MoveTo(s, pointer, {1100, 500});
        s.Step();
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
        EXPECT_FALSE(pad.Dragging());
        Release(s, pointer, {1100, 500});
        s.Step();
        // The button had the press, but the release at (1100, 500) was outside it, so there is no
        // click.
        EXPECT_EQ(clicks, 0);
    }
}
