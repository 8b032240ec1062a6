/*
 * Feeds scripted events to an InputSystem, runs frames and checks what the static Input calls and
 * the system itself report. Fed events wait in a queue until a frame takes them in order. An event
 * that would give a button, key or touch a second change in the same frame stops there, and those
 * behind it wait as well, so a quick press and release is still seen as two frames. Other tests
 * cover presses claimed by the UI, axes that run on real time, and the tap that observes incoming
 * events. Events must be fed before the frame that is meant to show them.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace engine {
namespace {

// One frame at 60 per second; the axis test counts frames on this basis.
constexpr double kDt = 1.0 / 60;
using Feeds = std::vector<std::vector<InputEvent>>;  // events fed before each frame

// What a component saw of the primary button in its OnFrame, frame by frame.
class ButtonWatcher : public Component {
  public:
    std::string seen;

  protected:
    // Adds one token and a blank for each frame: d for down, h for held, u for up, or a dash for
    // none. The frame of a press reads "dh", since down and held are both true in it; the frame of
    // a release reads just "u".
    void OnFrame() override {
        std::string frame;
        if (Input::GetMouseButtonDown(0)) frame += "d";
        if (Input::GetMouseButton(0)) frame += "h";
        if (Input::GetMouseButtonUp(0)) frame += "u";
        seen += (frame.empty() ? "-" : frame) + " ";
    }
};

// The expected text has one token for each inner list of feeds, so a trailing empty list is how a
// case asks for another frame.
struct ButtonCase {
    const char* name;
    Feeds feeds;
    std::string expected;
};

TEST(InputTest, PrimaryButtonReadsDownHeldUpOneChangePerFrame) {
    const Vector2 p{10, 20};
    // In the double click all four events are queued before frame 1. Each changes the same button,
    // so they are spread over frames 1 to 4 as "dh u dh u", and the fifth frame reads "-".
    const std::vector<ButtonCase> cases = {
        {"separate frames",
         {{InputEvent::PointerDown(p)}, {}, {InputEvent::PointerUp(p)}, {}},
         "dh h u - "},
        {"press and release fed together",
         {{InputEvent::PointerDown(p), InputEvent::PointerUp(p)}, {}, {}},
         "dh u - "},
        {"double click fed at once",
         {{InputEvent::PointerDown(p), InputEvent::PointerUp(p), InputEvent::PointerDown(p),
           InputEvent::PointerUp(p)},
          {},
          {},
          {},
          {}},
         "dh u dh u - "},
        {"repeated down changes nothing",
         {{InputEvent::PointerDown(p)}, {InputEvent::PointerDown(p)}, {InputEvent::PointerUp(p)}},
         "dh h u "},
        {"secondary button leaves the primary alone",
         {{InputEvent::PointerDown(p, 1)}, {InputEvent::PointerUp(p, 1)}},
         "- - "},
    };
    for (const ButtonCase& c : cases) {
        // A new engine for each case keeps held buttons and waiting events from leaking into the
        // next one.
        Engine engine;
        InputSystem& input = engine.System<InputSystem>();
        auto& watcher = engine.CreateObject("watcher").AddComponent<ButtonWatcher>();
        for (const auto& frame : c.feeds) {
            for (const InputEvent& e : frame) input.Feed(e);
            engine.Frame(kDt);
        }
        EXPECT_EQ(watcher.seen, c.expected) << c.name;
        // An empty queue shows that the case ran enough frames to use up what it fed.
        EXPECT_EQ(input.PendingEvents(), 0u) << c.name;
    }
}

TEST(InputTest, PointerPositionFollowsEventsInOrderAcrossWaitingFrames) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    input.Feed(InputEvent::PointerDown({1, 1}));
    input.Feed(InputEvent::PointerUp({2, 2}));
    input.Feed(InputEvent::PointerMove({3, 3}));
    engine.Frame(kDt);
    // The up waits for the next frame, and so does the move behind it.
    EXPECT_EQ(Input::MousePosition(), (Vector2{1, 1}));
    // The second frame takes both waiting events: the release sets 2,2 and the move behind it then
    // sets 3,3. A plain move does not need a frame of its own.
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{3, 3}));
}

struct TouchCase {
    const char* name;
    Feeds feeds;
    // Per frame: the first touch's phase and movement, or "none".
    std::vector<std::string> expected;
};

// Gives the first touch as phase, position and movement, such as "moved 20,15 d10,5". Coordinates
// are cut to whole numbers, so the cases use whole numbers to lose nothing.
std::string Describe(const InputSystem& input) {
    if (input.TouchCount() == 0) return "none";
    Touch t = input.GetTouch(0);
    return std::string(TouchPhaseName(t.phase)) + " " + std::to_string(int(t.position.x)) + "," +
           std::to_string(int(t.position.y)) + " d" + std::to_string(int(t.deltaPosition.x)) + "," +
           std::to_string(int(t.deltaPosition.y));
}

TEST(InputTest, TouchPhasesFollowADrag) {
    using E = InputEvent;
    // A touch shows one phase per frame. An end fed along with a begin or a move waits for the
    // next frame, and so does a move fed along with its begin. Moves in the same frame merge: from
    // 0,0 through 3,0 to 7,2 gives one movement of 7,2. The end that follows is at the same point,
    // so its movement is 0,0. When the end brings a new point, as from 20,15 to 25,15, it carries
    // the movement 5,0 itself.
    const std::vector<TouchCase> cases = {
        {"drag with a pause",
         {{E::TouchBegin(0, {10, 10})},
          {E::TouchMove(0, {20, 15})},
          {},
          {E::TouchEnd(0, {25, 15})},
          {}},
         {"began 10,10 d0,0", "moved 20,15 d10,5", "stationary 20,15 d0,0", "ended 25,15 d5,0",
          "none"}},
        {"tap fed at once",
         {{E::TouchBegin(0, {5, 5}), E::TouchEnd(0, {5, 5})}, {}, {}},
         {"began 5,5 d0,0", "ended 5,5 d0,0", "none"}},
        {"moves in one frame add up; the end waits",
         {{E::TouchBegin(0, {0, 0})},
          {E::TouchMove(0, {3, 0}), E::TouchMove(0, {7, 2}), E::TouchEnd(0, {7, 2})},
          {}},
         {"began 0,0 d0,0", "moved 7,2 d7,2", "ended 7,2 d0,0"}},
        {"a whole drag fed at once",
         {{E::TouchBegin(0, {0, 0}), E::TouchMove(0, {5, 0}), E::TouchEnd(0, {5, 0})}, {}, {}},
         {"began 0,0 d0,0", "moved 5,0 d5,0", "ended 5,0 d0,0"}},
        {"cancelled keeps its place",
         {{E::TouchBegin(0, {4, 4})}, {E::TouchCancel(0)}, {}},
         {"began 4,4 d0,0", "cancelled 4,4 d0,0", "none"}},
        {"a move to the same point is no movement",
         {{E::TouchBegin(0, {4, 4})}, {E::TouchMove(0, {4, 4})}},
         {"began 4,4 d0,0", "stationary 4,4 d0,0"}},
    };
    for (const TouchCase& c : cases) {
        Engine engine;
        InputSystem& input = engine.System<InputSystem>();
        // The loop below indexes expected by frame, so a case with lists of unequal length must
        // stop here and not read past the end.
        ASSERT_EQ(c.feeds.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < c.feeds.size(); ++i) {
            for (const InputEvent& e : c.feeds[i]) input.Feed(e);
            engine.Frame(kDt);
            EXPECT_EQ(Describe(input), c.expected[i]) << c.name << ", frame " << i + 1;
        }
    }
}

TEST(InputTest, TwoTouchesKeepTheirOrderAndIds) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    input.Feed(InputEvent::TouchBegin(4, {0, 0}));
    // Different fingers do not hold each other back, so both begins are taken in one frame.
    input.Feed(InputEvent::TouchBegin(9, {100, 0}));
    engine.Frame(kDt);
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 9);
    input.Feed(InputEvent::TouchEnd(4, {0, 0}));
    input.Feed(InputEvent::TouchMove(9, {90, 0}));
    engine.Frame(kDt);
    // A touch is still listed in the frame in which it ends. After one more frame finger 4 is
    // gone, finger 9 has moved up to index 0, and without a new move it is stationary.
    engine.Frame(kDt);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 9);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
}

TEST(InputTest, AxisHoldsForItsDurationInRealTimeOrUntilReset) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    engine.GetClock().SetScale(0);  // real time runs on at scale 0
    // The last argument is a duration in seconds: 0.5 s at 60 frames per second is the 30 frames
    // expected below. The event for "Mouse Y" gives no duration and holds until a 0 is fed.
    input.Feed(InputEvent::Axis("Mouse X", 0.5f, 0.5f));
    input.Feed(InputEvent::Axis("Mouse Y", -1));
    int framesWithX = 0;
    for (int i = 0; i < 60; ++i) {
        engine.Frame(kDt);
        if (Input::GetAxis("Mouse X") != 0) {
            EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
            // The two counters agree only while the axis has been non-zero in every frame so far,
            // so a gap followed by a return is caught.
            EXPECT_EQ(framesWithX, i) << "the axis came back after it ended";
            ++framesWithX;
        }
    }
    EXPECT_EQ(framesWithX, 30);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1);
    input.Feed(InputEvent::Axis("Mouse Y", 0));
    engine.Frame(kDt);
    EXPECT_EQ(Input::GetAxis("Mouse Y"), 0);
    EXPECT_EQ(Input::GetAxis("No Such Axis"), 0);
}

TEST(InputTest, ScrollWheelReadsOnlyInItsFrame) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    input.Feed(InputEvent::Scroll(1));
    input.Feed(InputEvent::Scroll(0.5f));
    engine.Frame(kDt);
    // Scrolls taken in one frame add up, 1 + 0.5 = 1.5, and the sum is gone in the next frame.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.5f);
    EXPECT_FLOAT_EQ(Input::MouseScrollDelta().y, 1.5f);
    engine.Frame(kDt);
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST(InputTest, KeysByNameInAnyCase) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    input.Feed(InputEvent::KeyDown("Escape"));
    // Down and up name the same key despite the different case, so the up waits: frame 1 shows the
    // press, frame 2 the release, and frame 3 neither.
    input.Feed(InputEvent::KeyUp("escape"));
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetKeyDown("escape"));
    EXPECT_TRUE(Input::GetKey("ESCAPE"));
    EXPECT_FALSE(Input::GetKeyUp("escape"));
    engine.Frame(kDt);
    EXPECT_FALSE(Input::GetKey("escape"));
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    engine.Frame(kDt);
    EXPECT_FALSE(Input::GetKeyUp("escape"));
}

TEST(InputTest, PressTakenByTheUIIsHiddenFromTheGameOnly) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    // The UI owns the left half of the screen.
    input.SetPressClaim([](Vector2 p) { return p.x < 100; });
    // The claim is asked about the place of the press: x 50 belongs to the UI, x 150 does not.
    input.Feed(InputEvent::PointerDown({50, 50}));
    input.Feed(InputEvent::TouchBegin(0, {50, 50}));
    input.Feed(InputEvent::TouchBegin(1, {150, 50}));
    engine.Frame(kDt);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // The static calls give the game's filtered view, while the system's own Button and RawTouches
    // still show what the UI took. In the filtered list the remaining finger 1 moves to index 0.
    EXPECT_TRUE(input.Button(0).down);
    EXPECT_TRUE(Input::PointerOverUI());
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(input.RawTouches().size(), 2u);

    // The release lies outside the UI's half, yet it stays hidden, because the claim belongs to
    // the press and not to the current position.
    input.Feed(InputEvent::PointerUp({150, 50}));
    engine.Frame(kDt);
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "the up of a taken press is the UI's too";
    // The claim is decided anew for each press, so this one, at x 150, reaches the game.
    input.Feed(InputEvent::PointerDown({150, 50}));
    input.Feed(InputEvent::TouchEnd(0, {50, 50}));
    engine.Frame(kDt);
    engine.Frame(kDt);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::PointerOverUI());
}

// Feeds a key from inside the frame, as a game-side producer would.
class KeyFeeder : public Component {
  protected:
    void OnFrame() override {
        // This runs in every frame, so the key goes down again without ever being released; the
        // test checks that it counts as held.
        Engine::Current().System<InputSystem>().Feed(InputEvent::KeyDown("x"));
    }
};

// A recording keeps what came in from outside; what the game feeds itself comes again on its
// own in a replay, and recorded too it would come twice.
TEST(InputTest, FeedTapSeesTheSourcesBetweenFramesButNotTheGameInsideOne) {
    Engine engine;
    InputSystem& input = engine.System<InputSystem>();
    std::vector<InputEvent::Kind> tapped;
    input.SetFeedTap([&](const InputEvent& e) { tapped.push_back(e.kind); });
    engine.CreateObject("Feeder").AddComponent<KeyFeeder>();
    // These two are fed between frames, so the tap sees them. The two keys fed by the component
    // during the frames below must not show up in the list.
    input.Feed(InputEvent::PointerDown({1, 2}));
    input.Feed(InputEvent::Axis("Mouse X", 1, 0.5f));
    engine.Frame(kDt);
    engine.Frame(kDt);
    EXPECT_EQ(tapped, (std::vector{InputEvent::Kind::PointerDown, InputEvent::Kind::Axis}));
    EXPECT_TRUE(Input::GetKey("x")) << "the game's own event still counts";
}

// Reading without a system gives resting values and does not create one, as the last check shows.
TEST(InputTest, WithoutAnInputSystemEverythingReadsUntouched) {
    Engine engine;
    engine.Frame(kDt);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
    EXPECT_EQ(engine.FindService<InputSystem>(), nullptr);
}

}  // namespace
}  // namespace engine
