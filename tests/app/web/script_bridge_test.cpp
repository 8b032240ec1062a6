/*
 * Drives a ScriptBridge one script line at a time against a small engine scene. Run, Locate and
 * Await take a line number and the line's text, and return an Answer with a status and the lines
 * to print. Run carries out lines that need no frames, Locate gives the press point of a click or
 * hold, and Await looks for a logged line without blocking. The answers draw on the engine's log,
 * so the order of calls within a test decides which log lines an answer holds.
 */
#include "app/web/script_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script/scene_dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"

namespace app {
namespace {

using Status = ScriptBridge::Status;

// A scene "Test" seen by a main camera: "Ahead" in front of it, "Behind" at its back, and an
// inactive "Panel".
struct BridgeWorld {
    BridgeWorld() {
        engine.System<engine::InputSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        engine::Screen::Of(engine).SetSize(1280, 720);
        engine.GetScenes().Add("Test", [](engine::Engine& e) {
            engine::GameObject& eye = e.CreateObject("Main Camera");
            eye.SetTag(engine::Camera::kMainCameraTag);
            eye.AddComponent<engine::Camera>();
            e.CreateObject("Ahead").SetPosition({0, 0, 10});
            e.CreateObject("Behind").SetPosition({0, 0, -10});
            e.CreateObject("Panel").SetActive(false);
        });
        // The bridge is made before the scene loads, so that its first answer can include the load
        // message.
        bridge = std::make_unique<ScriptBridge>(engine);
        engine.GetScenes().LoadNow("Test");
    }

    engine::Engine engine;
    std::unique_ptr<ScriptBridge> bridge;  // last: it goes before the engine
};

TEST(ScriptBridge, LinesThatRunFramesAreRefusedWithoutRunningOneOrPressing) {
    for (const std::string line :
         {"wait 1", "frames 3", "until-log \"tick\"", "click Ahead", "hold Ahead 0.2"}) {
        // A fresh world for each line keeps a press or frame caused by one from showing up under
        // the next.
        BridgeWorld w;
        uint64_t frame = w.engine.GetClock().FrameCount();
        ScriptBridge::Answer a = w.bridge->Run(4, line);
        EXPECT_EQ(a.status, Status::Refused) << line;
        ASSERT_FALSE(a.lines.empty()) << line;
        // rfind with position 0 matches at the very start or not at all, so this tests for a
        // prefix.
        EXPECT_EQ(a.lines.back().rfind("[error] script line 4: " + line + " -> ", 0), 0)
            << a.lines.back();
        EXPECT_NE(a.lines.back().find("runs frames"), std::string::npos) << a.lines.back();
        EXPECT_EQ(w.engine.GetClock().FrameCount(), frame) << line;
        // The refused line may have queued a press that no frame has processed yet; running one
        // here would bring it out as a held button.
        w.engine.Frame(1.0 / 60);
        EXPECT_FALSE(w.engine.System<engine::InputSystem>().Button(0).held) << line;
    }
}

TEST(ScriptBridge, AnAnswerHoldsTheLogSinceThePreviousOneThenTheLinesOwnOutput) {
    BridgeWorld w;
    engine::Log::Info("between answers");
    ScriptBridge::Answer dump = w.bridge->Run(1, "dump");
    EXPECT_EQ(dump.status, Status::Continue);
    // From the first scene's load on, as the desktop prints them.
    EXPECT_EQ(dump.lines,
              (std::vector<std::string>{"[info] scene 'Test' loaded", "[info] between answers",
                                        DumpScene(w.engine)}));

    // An expectation that holds prints nothing itself, so any line here would be log text handed
    // out twice.
    ScriptBridge::Answer held = w.bridge->Run(2, "expect-scene Test");
    EXPECT_EQ(held.status, Status::Continue);
    EXPECT_TRUE(held.lines.empty()) << "the lines went with the previous answer";

    // The desktop prints a failing line's reason as an error line.
    EXPECT_EQ(w.bridge->Run(3, "expect-active Panel true").lines,
              (std::vector<std::string>{
                  "[error] script line 3: expect-active Panel true -> \"Panel\" is inactive"}));
    ScriptBridge::Answer late = w.bridge->Run(4, "prefs-set-int Level 3");
    EXPECT_EQ(late.status, Status::Failed);
    EXPECT_NE(late.lines.back().find("acts before the first frame"), std::string::npos);
    EXPECT_EQ(w.bridge->Run(5, "expect-text").status, Status::Failed)
        << "a line that does not parse";
    EXPECT_EQ(w.bridge->Run(6, "# a comment").status, Status::Continue);
    EXPECT_EQ(w.bridge->Run(7, "quit").status, Status::Quit);
}

// A page nobody reads must not gather the whole log of a long play.
TEST(ScriptBridge, AnUnreadLogKeepsOnlyItsNewestLinesAndSaysHowManyWent) {
    BridgeWorld w;
    // Takes the scene's load message out of the log, so that the count of dropped lines below
    // comes from the loop alone.
    w.bridge->Run(1, "expect-scene Test");
    for (size_t i = 0; i < ScriptBridge::kKeptLogLines + 5; ++i)
        engine::Log::Info("line " + std::to_string(i));
    const std::vector<std::string> lines = w.bridge->Run(2, "expect-scene Test").lines;
    ASSERT_EQ(lines.size(), ScriptBridge::kKeptLogLines + 1);
    EXPECT_EQ(lines.front(), "[warning] 5 earlier log lines were not kept");
    EXPECT_EQ(lines[1], "[info] line 5");
    EXPECT_EQ(lines.back(), "[info] line " + std::to_string(ScriptBridge::kKeptLogLines + 4));
    EXPECT_TRUE(w.bridge->Run(3, "expect-scene Test").lines.empty()) << "the count starts again";
}

TEST(ScriptBridge, LocateGivesWhereAPressLandsOrThePlayersReasonAgainst) {
    struct Case {
        std::string line;
        bool found;
        std::string reason;  // what the failure line ends with
    };
    const std::vector<Case> table = {
        {"click Ahead", true, ""},
        {"hold Ahead 0.3", true, ""},
        {"click Behind", false, "\"Behind\" has no screen point: no main camera sees it"},
        {"click Panel", false, "\"Panel\" is inactive, so it cannot be pressed"},
        {"click Nobody", false, "no object matches the path \"Nobody\""},
        {"dump", false, "only a click or hold line has a press point"},
    };
    BridgeWorld w;
    for (const Case& c : table) {
        ScriptBridge::Answer a = w.bridge->Locate(9, c.line);
        EXPECT_EQ(a.status, c.found ? Status::Continue : Status::Failed) << c.line;
        EXPECT_EQ(a.point.has_value(), c.found) << c.line;
        if (c.found) {
            // "Ahead" lies straight in front of the camera, so it lands in the middle of the 1280
            // by 720 screen.
            EXPECT_NEAR(a.point->x, 640, 1e-3f);
            EXPECT_NEAR(a.point->y, 360, 1e-3f);
        } else {
            // The whole answer is compared, so a stray log line in it would fail the row as well.
            EXPECT_EQ(a.lines, (std::vector<std::string>{"[error] script line 9: " + c.line +
                                                         " -> " + c.reason}));
        }
    }
}

TEST(ScriptBridge, AwaitFindsEachLoggedLineOnceAndFailsOnlyAtTheLastLook) {
    BridgeWorld w;
    engine::Log::Info("tick 1");
    EXPECT_EQ(w.bridge->Await(1, "until-log tick", false).status, Status::Continue);
    // "tick 1" is still the newest matching line, but the first wait has used it up.
    EXPECT_EQ(w.bridge->Await(2, "until-log tick", false).status, Status::Pending)
        << "two until-log lines in a row wait for two lines";
    engine::Log::Info("tick 2");
    EXPECT_EQ(w.bridge->Await(2, "until-log tick", false).status, Status::Continue);

    ScriptBridge::Answer waiting = w.bridge->Await(3, "until-log never within 5", false);
    EXPECT_EQ(waiting.status, Status::Pending);
    EXPECT_TRUE(waiting.lines.empty()) << "nothing is said while it may still come";
    // No frame runs between the two looks: the caller's last argument, not the "within 5" in the
    // line, turns Pending into a failure. The 5 only appears in the reason.
    EXPECT_EQ(w.bridge->Await(3, "until-log never within 5", true).lines,
              (std::vector<std::string>{"[error] script line 3: until-log never within 5 -> no "
                                        "debug line containing \"never\" within 5 s"}));
    // A line that is no wait fails at once, even when this is not the last look.
    EXPECT_EQ(w.bridge->Await(4, "dump", false).status, Status::Failed);
}

}  // namespace
}  // namespace app
