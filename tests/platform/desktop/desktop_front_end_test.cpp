/*
 * Opens real desktop front ends and sessions on SDL's offscreen driver, feeds them SDL events and
 * checks what reaches the engine and what is drawn. In the fixture, Pump hands queued events over
 * and the engine's frame then uses them and draws, so a test pushes events, steps once and looks
 * at input, text or a captured image. The session tests cover runs without a window, whose
 * screenshots go through a PNG file. Where nothing can be opened or drawn offscreen, tests skip
 * instead of failing.
 */
#include "platform/desktop/desktop_front_end.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/desktop_session.h"
#include "platform/desktop/png_file.h"
#include "platform/input/input_system.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"

namespace engine {
namespace {

// Something to see: a main camera that clears to a warm orange.
void BuildOrangeView(Engine& engine) {
    GameObject& object = engine.CreateObject("Main Camera");
    object.SetTag(Camera::kMainCameraTag);
    auto& camera = object.AddComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = {0.9f, 0.5f, 0.2f, 1};
}

// A real front end on SDL's offscreen video driver (EGL on Mesa), which needs no display.
class DesktopFrontEndTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to be set before Open, since SDL picks its driver from the environment when video
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        options.audio = false;
        options.allowOffscreenDriver = true;
    }
    void TearDown() override {
        // Closes the front end while the engine it was opened with still exists, and before the
        // driver setting is taken back.
        frontEnd.reset();
        unsetenv("SDL_VIDEODRIVER");
    }
    void Open() {
        std::string why;
        frontEnd = DesktopFrontEnd::Open(engine, options, why);
        // GTEST_SKIP returns from this function only, so callers must check `frontEnd` themselves
        // before they go on.
        if (!frontEnd) GTEST_SKIP() << "no window on SDL's offscreen driver here: " << why;
    }
    // SDL_PushEvent returns 1 only when the event was queued; 0 means that it was filtered out.
    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    void Step() {
        // Pumping first lets the frame that follows see the events as new, which the button-down
        // and key-down checks need.
        frontEnd->Pump();
        engine.Frame(1.0 / 60);
    }

    Engine engine;
    DesktopFrontEnd::Options options;
    // Declared after `engine`, so it is destroyed first even without TearDown.
    std::unique_ptr<DesktopFrontEnd> frontEnd;
};

TEST_F(DesktopFrontEndTest, OffscreenDriverIsRefusedUnlessAskedFor) {
    options.allowOffscreenDriver = false;
    std::string why;
    EXPECT_EQ(DesktopFrontEnd::Open(engine, options, why), nullptr);
    EXPECT_NE(why.find("no display"), std::string::npos) << why;
}

TEST_F(DesktopFrontEndTest, MouseAndKeysReachTheGameAndCloseAsksToQuit) {
    Open();
    if (!frontEnd) return;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 10;
    press.button.y = 20;
    Push(press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    Push(key);
    Step();
    const InputSystem& input = *engine.FindService<InputSystem>();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // SDL counts rows from the top and the input system from the bottom, so row 20 becomes Height
    // - 1 - 20. In a window 720 high that is 699.
    EXPECT_EQ(input.MousePosition(), (Vector2{10, float(Screen::Of(engine).Height() - 21)}));
    EXPECT_TRUE(input.GetKeyDown("escape"));
    EXPECT_FALSE(frontEnd->QuitRequested());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    // Pump alone is enough for a close request; no engine frame has to run.
    frontEnd->Pump();
    EXPECT_TRUE(frontEnd->QuitRequested());
}

// A replay shows in a window: a press, a key, typing or a resize there would play a game that
// is not the one recorded.
TEST_F(DesktopFrontEndTest, AWindowThatTakesNoInputKeepsItsEventsAndSizeFromTheGameButCloses) {
    options.takeInput = false;
    Open();
    if (!frontEnd) return;
    auto& ui = engine.System<UIEventSystem>();
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    auto& field = engine.CreateObject("PlayerName", &canvas).AddComponent<InputField>();
    engine.Frame(1.0 / 60);
    ui.SetFocus(&field);
    // Set after opening and different from the window's own size, so a resize event that got
    // through would change it visibly.
    Screen::Of(engine).SetSize(720, 1280);  // the recording's screen

    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    // The press, the key, the typing and the resize are queued together and all handled by the
    // single step below.
    Push(press);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_A;
    Push(key);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // Copies into the event's fixed array, cut to its size and always terminated.
    SDL_strlcpy(typed.text.text, "Ann", sizeof typed.text.text);
    Push(typed);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    Push(resized);
    Step();
    const InputSystem& input = *engine.FindService<InputSystem>();
    EXPECT_FALSE(input.Button(0).held);
    EXPECT_FALSE(input.GetKey("a"));
    EXPECT_EQ(field.GetText(), "");
    EXPECT_EQ(Screen::Of(engine).Width(), 720);
    EXPECT_EQ(Screen::Of(engine).Height(), 1280);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The one event that still counts with input turned off; without it the window could not be
    // closed.
    Push(quit);
    frontEnd->Pump();
    EXPECT_TRUE(frontEnd->QuitRequested());
}

TEST_F(DesktopFrontEndTest, TypedTextGoesToTheFocusedField) {
    Open();
    if (!frontEnd) return;
    auto& ui = engine.System<UIEventSystem>();
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& fieldObject = engine.CreateObject("PlayerName", &canvas);
    auto& field = fieldObject.AddComponent<InputField>();
    auto& shown = engine.CreateObject("Text", &fieldObject).AddComponent<Text>();
    // The field keeps its text apart from the component that shows it, so both are checked after
    // typing.
    field.textComponent = Ref<Text>(&shown);
    engine.Frame(1.0 / 60);
    ui.SetFocus(&field);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    SDL_strlcpy(typed.text.text, "Ann", sizeof typed.text.text);
    Push(typed);
    Step();
    EXPECT_EQ(field.GetText(), "Ann");
    EXPECT_EQ(shown.text, "Ann");
}

TEST_F(DesktopFrontEndTest, FrameIsDrawnInTheDrawStageAndCanBeCaptured) {
    Open();
    if (!frontEnd) return;
    BuildOrangeView(engine);
    Step();
    RgbaImage frame = frontEnd->CaptureLastFrame();
    EXPECT_EQ(frame.width, Screen::Of(engine).Width());
    EXPECT_EQ(frame.height, Screen::Of(engine).Height());
    EXPECT_EQ(frame.width, 1280);
    int lit = 0;
    // Looks at the red byte of every 97th pixel, four bytes to a pixel. At 1280 by 720 that is
    // about 9,500 samples, and since 97 does not divide the width they fall on different columns.
    for (size_t i = 0; i < frame.pixels.size(); i += 4 * 97) lit += frame.pixels[i] > 60;
    EXPECT_GT(lit, 50);
}

TEST_F(DesktopFrontEndTest, ACaptureShowsTheFrameLastShownAtEitherQuality) {
    // At the light settings the window's frames skip the offscreen target, which a capture
    // must not then show as it was at an earlier capture.
    BuildOrangeView(engine);
    // The camera belongs to the engine, so this reference stays good while front ends are opened
    // and closed in the loop.
    auto& camera = *engine.FindComponent<Camera>();
    const Color blue{0.1f, 0.2f, 0.9f, 1};
    for (QualityChoice quality : {QualityChoice::Low, QualityChoice::High}) {
        SCOPED_TRACE(quality == QualityChoice::Low ? "light" : "full");
        // Set before Open, which is handed the options; each quality therefore needs a front end
        // of its own.
        options.quality = quality;
        Open();
        if (!frontEnd) return;
        camera.backgroundColor = {0.9f, 0.5f, 0.2f, 1};
        Step();
        RgbaImage orange = frontEnd->CaptureLastFrame();
        // Changed only after the first capture, so an image left over from that capture would
        // still be orange and fail the checks below.
        camera.backgroundColor = blue;
        Step();
        Step();
        RgbaImage shown = frontEnd->CaptureLastFrame();
        ASSERT_FALSE(orange.Empty());
        ASSERT_FALSE(shown.Empty());
        // The centre of a 1280 by 720 frame. Red at 0.9 is about 230 of 255 and at 0.1 about 26,
        // so the limits of 200 and 60 leave room on both sides.
        const uint8_t* before = orange.At(640, 360);
        const uint8_t* after = shown.At(640, 360);
        EXPECT_GT(before[0], 200);
        EXPECT_LT(after[0], 60);
        EXPECT_GT(after[2], 200);
        // Closes this front end before the next round; otherwise the old one would still be open
        // while Open builds its successor.
        frontEnd.reset();
    }
}

TEST_F(DesktopFrontEndTest, FrameDeltaIsTheRealTimeCappedAtATenth) {
    options.maxFramesPerSecond = 8;  // each frame waits at least 0.125 s
    Open();
    if (!frontEnd) return;
    // The first call has no earlier frame to measure from and gives a nominal sixtieth. The second
    // has waited at least 0.125 s and is cut to 0.1.
    EXPECT_DOUBLE_EQ(frontEnd->NextDelta(), 1.0 / 60);
    EXPECT_DOUBLE_EQ(frontEnd->NextDelta(), 0.1);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The session's screenshot, written and read back. Skips the test where nothing can be drawn
// offscreen; the caller returns when the test is skipped or has failed.
void TakeScreenshot(DesktopSession& session, RgbaImage& shot) {
    // The process id keeps test programs that run at the same time from overwriting each other's
    // file.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("orbit-session-" + std::to_string(getpid()) + ".png");
    LogCapture log;
    if (!session.Screenshot(file.string())) {
        // The logged reason separates a machine that cannot draw, which skips, from a screenshot
        // that really failed.
        if (log.Contains("no offscreen OpenGL")) GTEST_SKIP() << log.Lines().back().text;
        FAIL() << "the screenshot was not written";
    }
    ASSERT_EQ(ReadPng(file.string(), shot), "");
    std::filesystem::remove(file);
}

TEST(DesktopSessionTest, HeadlessRunsAtTheFixedStepAndScreenshotsOffscreen) {
    Engine engine;
    DesktopSession::Options options;
    options.headless = true;
    options.portrait = true;
    options.fixedDelta = 0.02;
    DesktopSession session(engine, options);
    EXPECT_FALSE(session.HasWindow());
    EXPECT_FALSE(session.QuitRequested());
    EXPECT_DOUBLE_EQ(session.NextDelta(), 0.02);
    // Looked up without creating it, so null shows that the session did not set up a mixer.
    EXPECT_EQ(engine.FindService<Mixer>(), nullptr) << "no sound device is opened";

    BuildOrangeView(engine);
    engine.Frame(session.NextDelta());
    RgbaImage shot;
    TakeScreenshot(session, shot);
    // A skip or fatal failure inside the helper ends only the helper, so the test has to stop here
    // or it would check an empty image.
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    EXPECT_EQ(shot.width, 720);
    EXPECT_EQ(shot.height, 1280);
}

TEST(DesktopSessionTest, WindowThatCannotOpenLeavesTheRunHeadlessWithOneInfoLine) {
    // SDL's offscreen driver stands for a machine without a display: refused for a window.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Engine engine;
    LogCapture log;
    DesktopSession session(engine, DesktopSession::Options{});
    // Taken back as soon as the session is built, because the environment is shared by all tests
    // in the process.
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(session.HasWindow());
    EXPECT_EQ(log.Count(LogLevel::Info, "no window"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST(DesktopSessionTest, NoticeShowsInScreenshotsOfAHeadlessRun) {
    Engine engine;
    DesktopSession session(engine, {true, false, 1.0 / 60});
    // Sets the size of the picture: the sample below is then at column 1, row 178 of 180.
    Screen::Of(engine).SetSize(320, 180);
    session.ShowNotice("Progress will not be kept");
    engine.Frame(session.NextDelta());
    RgbaImage shot;
    TakeScreenshot(session, shot);
    if (::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure()) return;
    const uint8_t* corner = shot.At(1, shot.height - 2);  // rows from the top
    // No camera is created here, so a corner much redder than blue has to come from the notice.
    EXPECT_GT(corner[0], corner[2] + 50) << "the notice's band along the bottom";
}

}  // namespace
}  // namespace engine
