/*
 * Plays script lines through a ScriptPlayer against a small real engine and checks what the game
 * saw, how many frames ran and how a failure is worded. TestWorld builds the scene and owns the
 * engine and the player, and its Play method loads the scene at the first line that is not a
 * preference line. Components in the scene act as witnesses: one logs each frame's number, the
 * other records the primary button. Tests must call Player before Play or Start, as both use the
 * player it creates. Object paths and the scene dump are tested on the same world.
 */
#include "app/script/script_player.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/script/object_path.h"
#include "app/script/scene_dump.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"

namespace app {
namespace {

using Result = ScriptPlayer::Result;

// Logs "tick N" in frame N.
class Ticker : public engine::Component {
  protected:
    // One line a frame, numbered from 1, so the tick in the log equals the player's FramesRun
    // count. The frame counts in the tests below rest on this.
    void OnFrame() override {
        engine::Log::Info("tick " + std::to_string(engine::Time::FrameCount()));
    }
};

// What the game saw of the primary button, frame by frame, and where.
class ButtonLog : public engine::Component {
  public:
    // One group a frame, each followed by a space: d for the press, h for held, u for the release,
    // and - for none of them. "dh u - " is thus a press, a release in the next frame and a quiet
    // frame.
    std::string seen;
    // Changes only in a frame with a press, so it keeps the last press's position after the
    // release.
    engine::Vector2 lastDown;

  protected:
    void OnFrame() override {
        namespace Input = engine::Input;
        std::string frame;
        if (Input::GetMouseButtonDown(0)) {
            frame += "d";
            lastDown = Input::MousePosition();
        }
        // The button already counts as held in the frame of its press and no longer in the frame
        // of its release, hence "dh" and a bare "u".
        if (Input::GetMouseButton(0)) frame += "h";
        if (Input::GetMouseButtonUp(0)) frame += "u";
        seen += (frame.empty() ? "-" : frame) + " ";
    }
};

// A scene "Test": "Clock" with a Ticker; "Hud" (with the ButtonLog) and its "Button"; an
// inactive "Panel" holding another "Button" and "Ghost", the only object of that name.
struct TestWorld {
    TestWorld() {
        engine.System<engine::InputSystem>();
        // The engine takes ownership of the store; this pointer only lets tests read it and is
        // valid as long as the engine keeps that service.
        prefs =
            &engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        // Adding a scene only registers the function. It runs when Start loads the scene, so
        // buttons stays null until then, and because it captures this, the world must stay at one
        // address.
        engine.GetScenes().Add("Test", [this](engine::Engine& e) {
            e.CreateObject("Clock").AddComponent<Ticker>();
            buttons = &e.CreateObject("Hud").AddComponent<ButtonLog>();
            e.CreateObject("Button", &buttons->Owner());
            engine::GameObject& panel = e.CreateObject("Panel");
            e.CreateObject("Button", &panel);
            e.CreateObject("Ghost", &panel);
            // Switching off the parent leaves the children's own switches on. That gives the tests
            // objects which are on themselves but inactive through a parent.
            panel.SetActive(false);
        });
        // Never loaded; it only makes "Other" a known name, so expect-scene Other fails for not
        // being active and not for being unknown.
        engine.GetScenes().Add("Other", nullptr);
    }

    // Replaces any earlier player, and the new one has not started, so the next line that is not a
    // preference line loads the scene again.
    ScriptPlayer& Player(ScriptPlayer::Settings settings = {}) {
        player = std::make_unique<ScriptPlayer>(engine, std::move(settings));
        return *player;
    }
    // Runs the lines in order, as the runner does, stopping at the first that does not
    // continue.
    Result Play(const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size(); ++i) {
            // rfind with position 0 can match only at the start, so this asks whether the line
            // begins with "prefs-". Such lines must reach the player before it is marked started,
            // or it refuses them.
            if (!player->Started() && lines[i].rfind("prefs-", 0) != 0) Start();
            Result r = player->RunLine(static_cast<int>(i + 1), lines[i]);
            if (r != Result::Continue) return r;
        }
        return Result::Continue;
    }
    // Runs no frame: after it the scene's objects exist and FramesRun is still 0.
    void Start() {
        engine.GetScenes().LoadNow("Test");
        player->MarkStarted();
    }

    engine::Engine engine;
    engine::PrefsStore* prefs = nullptr;
    ButtonLog* buttons = nullptr;
    std::unique_ptr<ScriptPlayer> player;  // last: it goes before the engine
};

class ScriptPlayerTest : public ::testing::Test {
  protected:
    // A new world; the old one goes first, so only one engine lives at a time.
    TestWorld& Fresh() {
        // Without this reset, make_unique would build the new world while the old one was still
        // alive, since the assignment destroys the old one last.
        world_.reset();
        world_ = std::make_unique<TestWorld>();
        return *world_;
    }
    std::unique_ptr<TestWorld> world_ = std::make_unique<TestWorld>();
};

TEST_F(ScriptPlayerTest, UntilLogStopsInTheFrameOfTheLine) {
    TestWorld& w = *world_;
    ScriptPlayer& player = w.Player();
    // Each frame adds one tick line, so the wait must end right after frame 30, far short of its
    // default limit.
    ASSERT_EQ(w.Play({"until-log \"tick 30\""}), Result::Continue) << player.Failure();
    EXPECT_EQ(player.FramesRun(), 30);
    // The next until-log looks past the line that ended the last one.
    ASSERT_EQ(w.Play({"until-log tick"}), Result::Continue);
    // "tick" also matches the 30 lines already logged. Needing one more frame proves that those
    // were passed over.
    EXPECT_EQ(player.FramesRun(), 31);
    // A line written since the mark, before the command, counts at once.
    ASSERT_EQ(w.Play({"mark", "frames 5", "until-log \"tick 33\""}), Result::Continue);
    // The mark falls after frame 31 and five frames lead to 36. Tick 33 lies in between, so
    // until-log is satisfied without running a frame.
    EXPECT_EQ(player.FramesRun(), 36);
    // Matching is over the line as printed, level included.
    ASSERT_EQ(w.Play({"until-log \"[info] tick 40\""}), Result::Continue);
    EXPECT_EQ(player.FramesRun(), 40);

    EXPECT_EQ(w.Play({"until-log never within 0.5"}), Result::Failed);
    // At 60 frames a second, 0.5 s is 30 frames, and 40 + 30 = 70.
    EXPECT_EQ(player.FramesRun(), 70) << "gives up after exactly 0.5 s of frames";
    EXPECT_EQ(player.Failure(),
              "script line 1: until-log never within 0.5 -> no debug line containing \"never\" "
              "within 0.5 s (30 frames)");
}

// The limit and the wait count frames and not scaled game time; otherwise a paused game would
// never reach the limit.
TEST_F(ScriptPlayerTest, UntilLogRunsOnAtTimeScaleZero) {
    TestWorld& w = *world_;
    ScriptPlayer& player = w.Player();
    w.engine.GetClock().SetScale(0);
    ASSERT_EQ(w.Play({"until-log \"tick 12\" within 1"}), Result::Continue) << player.Failure();
    EXPECT_EQ(player.FramesRun(), 12);
}

// A script, how playing it ends, and the failure text, which stays empty for any result other than
// Failed.
struct ExitCase {
    std::vector<std::string> lines;
    Result result;
    std::string failure;  // the whole message, when it fails
};

TEST_F(ScriptPlayerTest, FirstFailingExpectationNamesItsLineAndWhatWasFound) {
    // Messages repeat the script line as written, even with its trailing comment. In the mark row,
    // ticks 1 and 2 come before the mark, so only tick 3 is left to report. expect-no-log names
    // the first match, tick 1, although tick 2 matches too. In the "frames x" row the first line
    // does run, because Play parses each line only when its turn comes.
    const std::vector<ExitCase> table = {
        {{"frames 3", "expect-log \"tick 3\"", "expect-no-log \"tick 4\"", "expect-scene Test",
          "expect-active Hud/Button true", "expect-active Panel/Button false",
          "expect-timescale 1"},
         Result::Continue,
         ""},
        {{"frames 2", "mark", "frames 1", "expect-log \"tick 2\""},
         Result::Failed,
         "script line 4: expect-log \"tick 2\" -> no debug line contains it; 1 line since the "
         "last mark, the last: [info] tick 3"},
        {{"frames 2", "expect-no-log tick  # none, surely"},
         Result::Failed,
         "script line 2: expect-no-log tick  # none, surely -> found since the start: [info] tick "
         "1"},
        {{"expect-scene Other", "frames 100"},
         Result::Failed,
         "script line 1: expect-scene Other -> the active scene is \"Test\""},
        {{"expect-active Panel true"},
         Result::Failed,
         "script line 1: expect-active Panel true -> \"Panel\" is inactive"},
        {{"expect-active Ghost true"},
         Result::Failed,
         "script line 1: expect-active Ghost true -> \"Panel/Ghost\" is inactive (it is on, but "
         "a parent is off)"},
        {{"expect-active Nobody false"},
         Result::Failed,
         "script line 1: expect-active Nobody false -> no object matches the path \"Nobody\""},
        {{"expect-timescale 0.5"},
         Result::Failed,
         "script line 1: expect-timescale 0.5 -> the time scale is 1"},
        {{"frames 1", "frames x"},
         Result::Failed,
         "script line 2: frames x -> frames: N must be a whole number of frames (0 or more), got "
         "'x'"},
        {{"screenshot shot.png"},
         Result::Failed,
         "script line 1: screenshot shot.png -> this run cannot take screenshots"},
        {{"frames 1", "quit", "expect-scene Other"}, Result::Quit, ""},
    };
    for (const ExitCase& row : table) {
        // A new world for each row restarts the frame count, so the tick numbers in the expected
        // messages hold whatever the rows before did.
        TestWorld& w = Fresh();
        ScriptPlayer& player = w.Player();
        Result r = w.Play(row.lines);
        EXPECT_EQ(r, row.result) << row.lines.front();
        EXPECT_EQ(player.Failure(), row.failure);
    }
}

TEST_F(ScriptPlayerTest, ClickPressesAtTheObjectsPointAndReleasesAFrameLater) {
    ScriptPlayer::Settings settings;
    // Takes the place of the camera's projection: Hud has a fixed point and other objects have
    // none. Only x and y reach the press; the third value is the depth.
    settings.clickPoint = [](const engine::GameObject& o) {
        return o.Name() == "Hud" ? std::optional<engine::Vector3>({100, 50, 5}) : std::nullopt;
    };
    TestWorld& w = *world_;
    ScriptPlayer& player = w.Player(settings);
    ASSERT_EQ(w.Play({"click Hud", "frames 1", "hold Hud 0.05", "frames 1"}), Result::Continue)
        << player.Failure();
    // The click gives "dh u" and the next line one quiet frame. Then 0.05 s at 60 frames a second
    // is three held frames, "dh h h", followed by the release and another quiet frame.
    EXPECT_EQ(w.buttons->seen, "dh u - dh h h u - ");
    EXPECT_EQ(w.buttons->lastDown, (engine::Vector2{100, 50}));

    // Clock is active, so the press gets past the check for inactive objects and fails on the
    // missing point.
    EXPECT_EQ(w.Play({"click Clock"}), Result::Failed);
    EXPECT_EQ(
        player.Failure(),
        "script line 1: click Clock -> \"Clock\" has no screen point: no main camera sees it");
}

TEST_F(ScriptPlayerTest, PressOnAnInactiveObjectFailsWithoutPressing) {
    ScriptPlayer::Settings settings;
    // Every object has a point, as an inactive one keeps its last.
    settings.clickPoint = [](const engine::GameObject&) {
        // With a point for each object, only the check for inactive objects can refuse the press.
        return std::optional<engine::Vector3>({100, 50, 5});
    };
    const std::vector<ExitCase> table = {
        {{"click Ghost"},
         Result::Failed,
         "script line 1: click Ghost -> \"Panel/Ghost\" is inactive (it is on, but a parent is "
         "off), so it cannot be pressed"},
        {{"hold Panel 0.5"},
         Result::Failed,
         "script line 1: hold Panel 0.5 -> \"Panel\" is inactive, so it cannot be pressed"},
    };
    for (const ExitCase& row : table) {
        TestWorld& w = Fresh();
        ScriptPlayer& player = w.Player(settings);
        EXPECT_EQ(w.Play(row.lines), row.result) << row.lines.front();
        EXPECT_EQ(player.Failure(), row.failure);
        EXPECT_EQ(player.FramesRun(), 0) << row.lines.front();
        // Zero frames alone would not prove this, as a press left in the queue would still reach
        // the game in the next frame.
        EXPECT_EQ(w.engine.System<engine::InputSystem>().PendingEvents(), 0u) << "nothing pressed";
    }
}

TEST_F(ScriptPlayerTest, StopRequestEndsTheLineBeforeItsNextFrame) {
    // Three kinds of line that run frames: a plain count, a wait for the log and a held press.
    // Each would run well past frame 3 if nothing stopped it.
    for (const char* line : {"frames 10", "until-log never", "hold Hud 1"}) {
        TestWorld& w = Fresh();
        ScriptPlayer::Settings settings;
        settings.clickPoint = [](const engine::GameObject&) {
            return std::optional<engine::Vector3>({1, 1, 1});
        };
        // Reads the player through the world when asked, not now: the player is created only after
        // these settings are complete.
        settings.stopRequested = [&w] { return w.player->FramesRun() == 3; };
        ScriptPlayer& player = w.Player(settings);
        // Stopped is a result of its own, so Play does not go on to the second line, and the
        // failure text stays empty.
        EXPECT_EQ(w.Play({line, "frames 1"}), Result::Stopped) << line;
        EXPECT_EQ(player.FramesRun(), 3) << line;
        EXPECT_EQ(player.Failure(), "") << line;
    }
}

TEST_F(ScriptPlayerTest, InputLinesTakeEffectInTheNextFrame) {
    TestWorld& w = *world_;
    w.Player();
    // None of these lines runs a frame; they only queue events, so the key still reads as up right
    // after them.
    ASSERT_EQ(w.Play({"down 5 6", "up 5 6", "key space down"}), Result::Continue);
    EXPECT_FALSE(engine::Input::GetKey("space"));
    ASSERT_EQ(w.Play({"frames 3"}), Result::Continue);
    // The up waits a frame behind the down, and the key behind the up: events keep order.
    EXPECT_EQ(w.buttons->seen, "dh u - ");
    EXPECT_TRUE(engine::Input::GetKey("space"));

    ASSERT_EQ(w.Play({"axis \"Mouse X\" 2 for 0.05", "frames 3"}), Result::Continue);
    // The value holds through the third frame, the last of the 0.05 s, and is back at 0 in the
    // frame that the touch line's "frames 1" runs.
    EXPECT_EQ(engine::Input::GetAxis("Mouse X"), 2);
    ASSERT_EQ(w.Play({"touch-begin 1 2", "frames 1"}), Result::Continue);
    EXPECT_EQ(engine::Input::GetAxis("Mouse X"), 0) << "0.05 s is three frames";
    ASSERT_EQ(engine::Input::TouchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(engine::Input::TouchSupported());
}

TEST_F(ScriptPlayerTest, PrefsLinesWriteBeforeTheFirstSceneAndAreRefusedAfter) {
    TestWorld& w = *world_;
    ScriptPlayer& player = w.Player();
    ASSERT_EQ(w.Play({"prefs-set name \"Ada L\"", "prefs-set-int SetPlayerName 2",
                      "prefs-set-int name 5"}),
              Result::Continue);
    // The key was first written as a string, so the integer has to replace it across types.
    EXPECT_EQ(w.prefs->GetInt("name"), 5) << "the last set wins, of either type";
    EXPECT_EQ(w.prefs->GetInt("SetPlayerName"), 2);
    EXPECT_EQ(w.Play({"frames 1", "prefs-set name Bo"}), Result::Failed);
    EXPECT_EQ(player.Failure(),
              "script line 2: prefs-set name Bo -> prefs-set acts before the first frame: put it "
              "before every other command");
    // The refused line must not have written anything: the integer set before the start is still
    // there.
    EXPECT_EQ(w.prefs->GetInt("name"), 5);
}

TEST_F(ScriptPlayerTest, PathsPreferActiveObjectsAndReachInactiveOnes) {
    TestWorld& w = *world_;
    w.Player();
    // No script line is played here, so the scene has to be loaded by hand before paths can find
    // anything.
    w.Start();
    struct Row {
        const char* path;
        const char* found;  // the found object's path, or "" for none
    };
    // "Button" fits two objects and must give the active one, while the full path still reaches
    // the inactive one. A leading slash is accepted, but a trailing slash or an empty path finds
    // nothing.
    const Row table[] = {
        {"Button", "Hud/Button"},
        {"Panel/Button", "Panel/Button"},
        {"/Hud/Button", "Hud/Button"},
        {"Ghost", "Panel/Ghost"},
        {"Panel", "Panel"},
        {"Nobody", ""},
        {"Hud/", ""},
        {"Hud/Nobody", ""},
        {"", ""},
    };
    for (const Row& row : table) {
        engine::GameObject* found = FindByPath(w.engine, row.path);
        EXPECT_EQ(found ? found->Path() : "", row.found) << row.path;
    }
}

TEST_F(ScriptPlayerTest, DumpDescribesEveryObjectAsOneLineOfJson) {
    TestWorld& w = *world_;
    w.Player();
    w.Start();
    engine::Engine& engine = w.engine;
    engine::GameObject& camera = engine.CreateObject("Cam");
    camera.SetTag(engine::Camera::kMainCameraTag);
    // The camera looks along +z, so an object at the origin lies 10 units in front of it, and one
    // at z = -20 lies 10 units behind.
    camera.SetPosition({0, 0, -10});
    camera.AddComponent<engine::Camera>();
    engine.Find("Clock")->SetPosition({0, 0, -20});  // behind the camera
    engine.Find("Hud")->SetLocalScale({2, 2, 2});
    engine.GetClock().SetScale(0.5f);
    // One frame run by hand, without the player, which is why the dump must report frame 1.
    engine.Frame(1.0 / 60);

    std::string line = DumpScene(engine);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    nlohmann::json dump = nlohmann::json::parse(line);
    EXPECT_EQ(dump["scene"], "Test");
    EXPECT_EQ(dump["frame"], 1);
    EXPECT_EQ(dump["timeScale"], 0.5);
    std::vector<std::string> paths;
    for (const auto& o : dump["objects"]) paths.push_back(o["path"]);
    // A parent comes before its children, siblings follow in creation order, and inactive objects
    // are included. The indices 0, 1 and 5 used below depend on this order.
    EXPECT_EQ(paths, (std::vector<std::string>{"Clock", "Hud", "Hud/Button", "Panel",
                                               "Panel/Button", "Panel/Ghost", "Cam"}));

    const auto& clock = dump["objects"][0];
    EXPECT_EQ(clock["components"], nlohmann::json::array({"Ticker"}));
    EXPECT_TRUE(clock["screen"].is_null()) << "behind the camera";
    const auto& hud = dump["objects"][1];
    EXPECT_EQ(hud["name"], "Hud");
    EXPECT_EQ(hud["tag"], "Untagged");
    EXPECT_EQ(hud["layer"], 0);
    EXPECT_EQ(hud["position"], nlohmann::json::array({0, 0, 0}));
    EXPECT_EQ(hud["scale"], nlohmann::json::array({2, 2, 2}));
    // The origin projects to the middle of a 1280x720 screen, 640 and 360, with the distance of 10
    // from the camera as the third value.
    EXPECT_EQ(hud["screen"], nlohmann::json::array({640, 360, 10}));
    const auto& ghost = dump["objects"][5];
    // The two fields differ on purpose: activeSelf is the object's own switch, and active also
    // takes its parents into account.
    EXPECT_EQ(ghost["activeSelf"], true);
    EXPECT_EQ(ghost["active"], false);
    // An object without components gives an empty array and not null, so a reader can loop over it
    // without a special case.
    EXPECT_EQ(ghost["components"], nlohmann::json::array());
}

}  // namespace
}  // namespace app
