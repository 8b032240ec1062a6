/*
 * Feeds hand-built SDL events to an SdlInputTranslator and compares the engine events and typed
 * text that come out. Run passes a batch through the fixture's translator in order; engine events
 * come back in a fresh vector, while text collects in the fixture's string. The translator
 * remembers held keys, buttons and fingers between events, so order matters within a batch and
 * across calls. GoogleTest builds a new fixture for each test, so none of that state carries over.
 */
#include "platform/sdl/sdl_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine::sdl {
namespace {

SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Only the scancode is filled in and the keycode stays 0, so the names the tests expect have to
// come from the scancode.
SDL_Event Key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override { input.SetSizes(200, 100, 200, 100); }
    std::vector<InputEvent> Run(std::initializer_list<SDL_Event> events) {
        std::vector<InputEvent> out;
        for (const SDL_Event& e : events) input.Translate(e, out, typed);
        return out;
    }
    SdlInputTranslator input;
    std::string typed;
};

TEST_F(SdlInputTest, MouseButtonsBecomePointerButtonsCountedFromTheBottomLeft) {
    // SDL numbers the middle button 2 and the right one 3, but the expected ids are 1 for right
    // and 2 for middle. X1 gives no event, hence four results from five inputs. Rows flip as 99 -
    // y.
    auto out = Run({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0),
                    MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 99),
                    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0),
                    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0),
                    MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 0, 0)});
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::PointerDown);
    EXPECT_EQ(out[0].id, 0);
    EXPECT_EQ(out[0].position, (Vector2{10, 99}));
    EXPECT_EQ(out[1].kind, InputEvent::Kind::PointerUp);
    EXPECT_EQ(out[1].position, (Vector2{10, 0}));
    EXPECT_EQ(out[2].id, 1);
    EXPECT_EQ(out[3].id, 2);
}

TEST_F(SdlInputTest, HighDensityWindowsReportDrawablePixels) {
    // The drawable is twice the window's size. The row flips in window units before it is scaled:
    // (99 - 24) * 2 = 150, where flipping in drawable pixels would give 199 - 48 = 151.
    input.SetSizes(200, 100, 400, 200);
    auto out = Run({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 24)});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].position, (Vector2{100, 150}));
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithSmallIdsAndMadeUpMouseEventsAreDropped) {
    // SDL marks a mouse event made from a touch with SDL_TOUCH_MOUSEID and a touch made from the
    // mouse with SDL_MOUSE_TOUCHID; passing these on would report one press twice. That leaves
    // five of the seven events.
    auto out =
        Run({Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f),
             MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 75, SDL_TOUCH_MOUSEID),
             Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f), Finger(SDL_FINGERMOTION, 9001, 0.3f, 0.75f),
             Finger(SDL_FINGERUP, 9001, 0.3f, 0.75f), Finger(SDL_FINGERDOWN, 7, 1, 0),
             Finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)});
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::TouchBegin);
    EXPECT_EQ(out[0].id, 0);
    // Fingers come as fractions of the window from its top left: 0.75 of 100 is 75 down, so 25 up.
    // They flip against the full height, not 99 as mouse rows do, so (1, 0) ends at (200, 100).
    EXPECT_EQ(out[0].position, (Vector2{50, 25}));
    EXPECT_EQ(out[1].id, 1);
    EXPECT_EQ(out[2].kind, InputEvent::Kind::TouchMove);
    EXPECT_EQ(out[2].id, 0);
    EXPECT_EQ(out[3].kind, InputEvent::Kind::TouchEnd);
    // The freed id goes to the next finger, as on a phone.
    EXPECT_EQ(out[4].kind, InputEvent::Kind::TouchBegin);
    EXPECT_EQ(out[4].id, 0);
    EXPECT_EQ(out[4].position, (Vector2{200, 100}));
}

TEST_F(SdlInputTest, KeysGoByTheirLowerCaseNamesOncePerPress) {
    // The repeated W and the release of A, which was never pressed, must both vanish.
    auto out = Run({Key(SDL_KEYDOWN, SDL_SCANCODE_W), Key(SDL_KEYDOWN, SDL_SCANCODE_W, 1),
                    Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), Key(SDL_KEYDOWN, SDL_SCANCODE_UP),
                    Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT), Key(SDL_KEYUP, SDL_SCANCODE_W),
                    Key(SDL_KEYUP, SDL_SCANCODE_A)});
    std::vector<std::string> names;
    for (const InputEvent& e : out)
        names.push_back((e.kind == InputEvent::Kind::KeyDown ? "down " : "up ") + e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"down w", "down escape", "down up",
                                               "down left shift", "up w"}));
}

TEST_F(SdlInputTest, WheelTurnsAndTypedTextAreKept) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // Only the precise field is set, and a flipped wheel reverses the sign, so 1.5 becomes -1.5.
    wheel.wheel.preciseY = 1.5f;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "h\xC3\xA9", sizeof text.text.text);
    auto out = Run({wheel, text});
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::Scroll);
    EXPECT_FLOAT_EQ(out[0].value, -1.5f);
    EXPECT_EQ(typed, "h\xC3\xA9");
}

TEST_F(SdlInputTest, LosingTheFocusReleasesWhatIsHeld) {
    Run({Key(SDL_KEYDOWN, SDL_SCANCODE_D), MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5),
         Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
    std::vector<InputEvent> out;
    input.ReleaseAll(out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].kind, InputEvent::Kind::KeyUp);
    EXPECT_EQ(out[0].name, "d");
    EXPECT_EQ(out[1].kind, InputEvent::Kind::PointerUp);
    // A finger lost this way is cancelled, not ended as by a lift.
    EXPECT_EQ(out[2].kind, InputEvent::Kind::TouchCancel);
    // Nothing is released twice, and a key pressed again starts afresh.
    out.clear();
    input.ReleaseAll(out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Run({Key(SDL_KEYDOWN, SDL_SCANCODE_D)}).size(), 1u);
}

}  // namespace
}  // namespace engine::sdl
