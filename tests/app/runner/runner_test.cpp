/*
 * Runs the whole game through RunGame with different options and scripts, and checks the exit
 * status, the captured log and the files left in the data directory. The larger tests hold one run
 * per table row, and a loop builds the arguments, starts a new LogCapture and compares. Two tests
 * need no fixture and look at ParseCommandLine and HelpText alone. Several tests run the game
 * twice on one data directory, the first run preparing preferences or files that the second has to
 * find.
 */
#include "app/runner/runner.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/runner/command_line.h"
#include "app/runner/runner_fixture.h"
#include "app/script/script_parser.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Extra arguments may hold {data} or {script}, which the loop below replaces with paths known only
// while the test runs. An empty script leaves out --script altogether, rather than running an
// empty one.
struct RunCase {
    const char* name;
    std::string_view script;  // "" for none
    std::vector<std::string> extraArgs;
    int exitStatus;
    const char* line;    // an error or info line that must be there
    const char* absent;  // a line that must not ("" for none)
};

TEST_F(RunnerTest, ExitStatusAndErrorLineFollowTheScript) {
    // More than the 65,536 bytes a script line may have, so it must be refused.
    const std::string longLine(70000, 'x');
    // The statuses follow a pattern: 0 for a run that ended well, 1 for one that failed at its
    // script, scene or files, and 2 for options refused before the run. Trouble with optional
    // things, such as missing ad settings or a backend that does not answer, still gives 0. Where
    // a refusal has to come before the first frame, absent can name the line that a loaded scene
    // would log.
    const std::vector<RunCase> table = {
        {"every expectation holds",
         "# demo\nuntil-log \"Beacon lit\" within 3\nexpect-scene Demo\n",
         {},
         0,
         "script finished: every expectation held (121 frames)",
         ""},
        {"a failing expectation names its line",
         "frames 2\n\nexpect-scene Menu\nframes 100\n",
         {},
         1,
         "script line 3: expect-scene Menu -> the active scene is \"Demo\", and there is no scene "
         "named \"Menu\" in the scene list",
         "script finished"},
        {"a bad line fails before any frame runs",
         "frames 600\nexpect-log ok\nwait 1\nfrobnicate 3\n",
         {},
         1,
         "script line 4: frobnicate 3 -> unknown command 'frobnicate' (game --help lists the "
         "commands)",
         "scene 'Demo' loaded"},
        {"a preference line after the start fails before any frame runs",
         "prefs-set a b\nframes 1\nprefs-set-int c 1\n",
         {},
         1,
         "script line 3: prefs-set-int c 1 -> prefs-set-int acts before the first frame",
         "scene 'Demo' loaded"},
        {"a path that finds nothing",
         "click Nowhere\n",
         {},
         1,
         "script line 1: click Nowhere -> no object matches the path \"Nowhere\"",
         ""},
        {"the frame bound stops a script",
         "wait 2\n",
         {"--frames", "30"},
         1,
         "script line 1: wait 2 -> the run's limit of 30 frames was reached",
         ""},
        {"quit ends the run with success",
         "frames 1\nquit\nexpect-scene Menu\n",
         {},
         0,
         "script finished",
         ""},
        {"a scene by position",
         "expect-scene Splash\n",
         {"--scene", "0"},
         0,
         "script finished",
         ""},
        {"an unknown scene",
         "",
         {"--scene", "Nowhere"},
         1,
         "--scene: there is no scene named 'Nowhere'",
         "scene 'Demo' loaded"},
        {"an unknown option",
         "",
         {"--fast"},
         2,
         "unknown option '--fast' (game --help lists the options)",
         ""},
        {"a bad frame step", "", {"--dt", "0"}, 2, "--dt needs seconds per frame", ""},
        {"a frame step too short for any run to end",
         "",
         {"--dt", "1e-30", "--seconds", "1"},
         2,
         "--dt needs seconds per frame, from 0.0001 to 1, got '1e-30'",
         ""},
        {"a mode the game does not have",
         "",
         {"--scene", "GamePlay", "--mode", "3", "--level", "1"},
         2,
         "--mode needs 1 (the laser mode) or 2 (the rocket mode), got '3'",
         ""},
        {"a level past the last",
         "",
         {"--scene", "GamePlay", "--mode", "2", "--level", "10"},
         2,
         "--level needs a level from 1 to 9, got '10'",
         ""},
        {"a missing value", "", {"--frames"}, 2, "--frames needs a value", ""},
        {"a test-ad fill that is neither yes, no nor a chance",
         "",
         {"--ads-fill", "maybe"},
         2,
         "--ads-fill needs yes, no or a chance from 0 to 1, got 'maybe'",
         ""},
        {"a test-ad outcome the networks do not have",
         "",
         {"--ads-outcome=won"},
         2,
         "--ads-outcome needs finished, skipped or failed, got 'won'",
         ""},
        {"a negative test-ad latency", "", {"--ads-latency", "-1"}, 2, "--ads-latency needs", ""},
        {"a test-ad seed past its range",
         "",
         {"--ads-seed", "4294967296"},
         2,
         "--ads-seed needs a whole number from 0 to 2147483647",
         ""},
        {"a test-ad settings file that is not there: the game starts with the defaults",
         "frames 1\n",
         {"--ads-config", "{data}/none.json", "--ads-fill", "no"},
         0,
         "none.json': no such file; test ads keep their defaults",
         ""},
        {"a backend address that is none",
         "",
         {"--backend", "ftp://example.org"},
         2,
         "--backend needs http://host:port, got 'ftp://example.org'",
         ""},
        {"the built-in backend by default",
         "frames 1\n",
         {},
         0,
         "game backend: started when a scene first needs it (the built-in server)",
         "playing offline"},
        {"a separate backend that does not answer leaves the game running",
         "frames 30\n",
         {"--backend", "http://127.0.0.1:9"},
         0,
         "game backend: http://127.0.0.1:9 (--backend)",
         "built-in"},
        {"a script that is not there",
         "",
         {"--script", "/nonexistent/x.script"},
         1,
         "--script: cannot read the script '/nonexistent/x.script': No such file or directory",
         ""},
        {"a script that is a directory",
         "",
         {"--script", "/"},
         1,
         "--script: '/' is a directory; give a script file",
         "scene 'Demo' loaded"},
        {"a NUL byte in a line is named, not cut off",
         "frames 1\nfr\0ames 2\n"sv,
         {},
         1,
         "script line 2: fr\\x00ames 2 -> control character \\x00 at column 3",
         "scene 'Demo' loaded"},
        {"the byte-order mark an editor writes first",
         "\xef\xbb\xbf# saved with a mark\nexpect-scene Demo\n",
         {},
         0,
         "script finished",
         "[error]"},
        {"a line longer than any script's",
         longLine,
         {},
         1,
         "script line 1: xxxxxxxx",
         "scene 'Demo' loaded"},
        {"a screenshot of the run's last frame",
         "frames 1\n",
         {"--screenshot", "{data}/shot.png"},
         0,
         "/shot.png (1280x720)",
         ""},
        {"a drawing quality the game does not offer is refused",
         "frames 1\n",
         {"--quality", "medium"},
         2,
         "--quality needs low, high or auto, got 'medium'",
         "scene 'Demo' loaded"},
        {"a screenshot at the light settings",
         "frames 1\n",
         {"--quality", "low", "--screenshot", "{data}/low.png"},
         0,
         "/low.png (1280x720)",
         ""},
        {"a screenshot that cannot be written fails the run",
         "frames 1\n",
         {"--screenshot", "/nonexistent/dir/x.png"},
         1,
         "/nonexistent/dir/x.png",
         "screenshot written"},
        {"a recording onto a device is refused before the run",
         "frames 1\n",
         {"--record", "/dev/null"},
         2,
         "--record: '/dev/null' is a device; give a file",
         "scene 'Demo' loaded"},
        {"a screenshot onto a directory is refused before the run",
         "frames 1\n",
         {"--screenshot", "/"},
         2,
         "--screenshot: '/' is a directory; give a file",
         "scene 'Demo' loaded"},
        {"a recording over the script being read is refused before it is cut",
         "frames 1\n",
         {"--record", "{script}"},
         2,
         "is also the file the run reads",
         "scene 'Demo' loaded"},
        {"ad settings that are a device keep the defaults",
         "frames 1\n",
         {"--ads-config", "/dev/zero"},
         0,
         "ad settings '/dev/zero': is a device, not a file; test ads keep their defaults",
         ""},
    };
    for (const RunCase& row : table) {
        // The data directory is the same for all rows, so preferences that a row's script saves
        // are still there for the rows after it; a row should not count on an empty store.
        std::vector<std::string> args = {"--headless", "--data-dir", DataDir()};
        if (!row.script.empty()) args.insert(args.end(), {"--script", Script(row.script)});
        // The demo scene unless the row picks one: its beacon and objects are what rows wait for.
        bool picksScene =
            std::find(row.extraArgs.begin(), row.extraArgs.end(), "--scene") != row.extraArgs.end();
        if (!picksScene) args.insert(args.end(), {"--scene", "Demo"});
        for (std::string arg : row.extraArgs) {
            // "{data}" stands for this run's data directory, so files land in the test's tree.
            if (size_t at = arg.find("{data}"); at != std::string::npos)
                arg.replace(at, 6, DataDir());
            // The same path that Script() wrote to, so --record names the very file that --script
            // reads.
            if (arg == "{script}") arg = (dir_ / "test.script").string();
            args.push_back(arg);
        }
        // A new capture for each row: with a shared one, a line from an earlier run could satisfy
        // this row or break its absent check.
        engine::LogCapture log;
        EXPECT_EQ(Run(args), row.exitStatus) << row.name;
        EXPECT_TRUE(log.Contains(row.line)) << row.name << ": no line with: " << row.line;
        if (*row.absent) {
            EXPECT_FALSE(log.Contains(row.absent)) << row.name << ": " << row.absent;
        }
    }
}

TEST_F(RunnerTest, StandardInputScriptRunsLineByLine) {
    // One capture spans all the runs below, so each Contains also sees the lines of earlier runs;
    // an added check needs text that only its own run can log.
    engine::LogCapture log;
    EXPECT_EQ(
        Run({"--headless", "--data-dir", DataDir(), "--script", "-"},
            "prefs-set-int SetPlayerName 4\nframes 2\nexpect-timescale 1\nexpect-log \"x\"\n"),
        1);
    EXPECT_TRUE(log.Contains("script line 4: expect-log \"x\" -> no debug line contains it"));
    // Lines that never arrived do not fail a run.
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--script", "-"}, "frames 1\n"), 0);
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--script", "-"}, ""), 0);
    // The mark is written in octal because a hex escape has no length limit: \xbf followed by the
    // f of frames would be read as one number, \xbff.
    EXPECT_EQ(
        Run({"--headless", "--data-dir", DataDir(), "--script", "-"}, "\357\273\277frames 1\n"), 0)
        << "the byte-order mark before the first line";
    // The overlong line is the second, behind a good one: it has to be noticed while the script is
    // being read line by line, and fail the run.
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--script", "-"},
                  "frames 1\n" + std::string(70000, 'x') + "\nframes 1\n"),
              1);
    EXPECT_TRUE(log.Contains("script line 2: xxx"));
    EXPECT_TRUE(log.Contains("-> longer than 65536 bytes: this is no script"));
}

TEST_F(RunnerTest, HeadlessRunStopsWhenTheDataDirCannotBeWritten) {
    // Root writes anywhere it may; these are places nobody can write to.
    fs::create_directories(fs::path(DataDir()) / "prefs.db");
    fs::path file = dir_ / "a file";
    std::ofstream(file) << "not a directory";
    struct Row {
        fs::path dir;
        const char* reason;
    };
    // The second path goes through a plain file, so creating the directory fails with the system's
    // own reason, which the message has to pass on.
    const Row table[] = {
        {DataDir(), "(cannot open prefs.db)"},
        {file / "data", "(Not a directory)"},
    };
    for (const Row& row : table) {
        engine::LogCapture log;
        EXPECT_EQ(Run({"--headless", "--data-dir", row.dir.string(), "--frames", "5"}), 1)
            << row.dir;
        EXPECT_TRUE(log.Contains("the data directory '" + row.dir.string() +
                                 "' cannot be written " + row.reason +
                                 ": give --data-dir a directory this run can write"))
            << row.dir;
        EXPECT_FALSE(log.Contains("scene 'Splash' loaded")) << row.dir;
    }
}

// Unsets environment variables for the life of the guard.
class EnvironmentWithout {
  public:
    // Copies each value before unsetting it, since the pointer from getenv may not outlive the
    // change. nullopt marks a variable that was not set, so that the destructor can tell it from
    // one set to an empty text.
    explicit EnvironmentWithout(std::vector<std::string> names) {
        for (std::string& name : names) {
            const char* value = std::getenv(name.c_str());
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
            unsetenv(name.c_str());
        }
    }
    // Restores only what was set before. The environment belongs to the whole process, so later
    // tests would otherwise run without these variables too.
    ~EnvironmentWithout() {
        for (const auto& [name, value] : saved_)
            if (value) setenv(name.c_str(), value->c_str(), 1);
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(RunnerTest, WithoutADisplayTheGameRunsHeadlessAndWritesNothingPastItsLog) {
    // Needs a name: an unnamed temporary would restore the variables at once, before the run.
    EnvironmentWithout noDisplay(
        {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"});
    engine::LogCapture log;
    ::testing::internal::CaptureStderr();
    // No --headless here: the run has to find out by itself that there is no display. Standard
    // error is captured around this call alone, so stray holds just what was printed during the
    // run.
    int status = Run({"--data-dir", DataDir(), "--scene", "Demo", "--frames", "2"});
    std::string stray = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(log.Contains("running headless"));
    EXPECT_EQ(stray, "") << "SDL and the libraries below it say what they have to in the log";
}

TEST(CommandLineTest, HelpNamesEveryScriptCommand) {
    const std::string help = HelpText();
    // Relies on the command kinds being numbered from 0 without gaps and on Quit being the last; a
    // kind added after Quit would not be checked.
    for (int kind = 0; kind <= static_cast<int>(ScriptCommandKind::Quit); ++kind) {
        std::string name(ScriptCommandName(static_cast<ScriptCommandKind>(kind)));
        // A command is listed either at the start of an indented line or after a bar. The space
        // behind the name matters: without it, prefs-set would count as listed wherever
        // prefs-set-int is.
        bool listed = help.find("\n  " + name + " ") != std::string::npos ||
                      help.find("| " + name + " ") != std::string::npos;
        EXPECT_TRUE(listed) << name;
    }
}

TEST_F(RunnerTest, TheBackendSettingPointsTheGameElsewhereAndTheOptionWins) {
    struct Row {
        const char* setting;
        std::vector<std::string> extraArgs;
        const char* line;
    };
    const std::vector<Row> table = {
        {"http://127.0.0.1:9", {}, "game backend: http://127.0.0.1:9 (the backend_url setting)"},
        {"http://127.0.0.1:9",
         {"--backend", "http://localhost:10"},
         "game backend: http://localhost:10 (--backend)"},
        {"nonsense", {}, "game backend: the backend_url setting 'nonsense' is no address"},
        {"nonsense", {}, "(the built-in server)"},
    };
    for (const Row& row : table) {
        // The first run does nothing but save backend_url; the second, on the same data directory,
        // is the one that has to act on it. Both must succeed, even with nonsense as the address.
        ASSERT_EQ(Run({"--headless", "--data-dir", DataDir(), "--script",
                       Script(std::string("prefs-set backend_url ") + row.setting + "\n")}),
                  0);
        std::vector<std::string> args = {"--headless", "--data-dir", DataDir(), "--frames", "1"};
        args.insert(args.end(), row.extraArgs.begin(), row.extraArgs.end());
        engine::LogCapture log;
        EXPECT_EQ(Run(args), 0) << row.line;
        EXPECT_TRUE(log.Contains(row.line)) << row.line;
    }
}

TEST_F(RunnerTest, TheBuiltInBackendStartsOnlyOnceASceneCallsIt) {
    struct Row {
        const char* scene;
        bool calls;
    };
    // The splash screen makes no call; the main menu logs in at once.
    for (const Row& row : {Row{"Splash", false}, Row{"MainMenu", true}}) {
        SCOPED_TRACE(row.scene);
        // Clears what the row before left: a backend.db from an earlier run would otherwise pass
        // for one made by this run.
        fs::remove_all(DataDir());
        engine::LogCapture log;
        EXPECT_EQ(
            Run({"--headless", "--data-dir", DataDir(), "--scene", row.scene, "--frames", "30"}),
            0);
        EXPECT_TRUE(log.Contains("game backend: started when a scene first needs it"));
        // Both results are compared with calls, so one row checks that the server started and the
        // other that it did not. The text stops before the port, which the test leaves open.
        EXPECT_EQ(log.Contains("game backend: http://127.0.0.1:"), row.calls);
        EXPECT_EQ(fs::exists(fs::path(DataDir()) / "backend.db"), row.calls);
    }
}

TEST_F(RunnerTest, ABuiltInBackendThatCannotStartLeavesTheGameOffline) {
    // With a directory in the place of its database file the server cannot start, yet the game
    // must still end with 0. The reason between the brackets is left open, so only the texts
    // around it are checked.
    fs::create_directories(fs::path(DataDir()) / "backend.db");
    engine::LogCapture log;
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--scene", "MainMenu", "--frames", "30"}),
              0);
    EXPECT_TRUE(log.Contains("game backend: the built-in server did not start ("));
    EXPECT_TRUE(log.Contains("); playing offline"));
}

TEST_F(RunnerTest, DataDirHoldsTheLogAndThePreferences) {
    fs::path data = dir_ / "deeper" / "data";
    // The directory deeper does not exist yet, so the run has to create both levels. The script
    // gets a backslash before each inner quote, and reading it takes the backslashes off, which
    // leaves plain quotes around the in the stored name.
    ASSERT_EQ(Run({"--headless", "--data-dir", data.string(), "--script",
                   Script("prefs-set name \"Ada \\\"the\\\" player\"\nprefs-set-int level 3\n"
                          "frames 1\n")}),
              0);
    // The previous log needs a second run: the first run's game.log is kept under the other name,
    // and the game.log read below belongs to this run, which starts in Splash for want of --scene.
    ASSERT_EQ(Run({"--headless", "--data-dir", data.string(), "--frames", "1"}), 0);
    std::ifstream logFile(data / "game.log");
    std::stringstream text;
    text << logFile.rdbuf();
    EXPECT_NE(text.str().find("[info] scene 'Splash' loaded\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(data / "game.previous.log")) << "the run before stays beside it";

    // Opened once both runs are over: the values come from the first run and have to survive the
    // second, which sets none.
    engine::SqlitePrefsStore store(data);
    EXPECT_EQ(store.GetString("name"), "Ada \"the\" player");
    EXPECT_EQ(store.GetInt("level"), 3);
}

// The installation id has a file of its own: a damaged prefs.db is moved aside and the next
// run presents the same id (the same backend account), and puts it back into the new store.
TEST_F(RunnerTest, InstallationIdOutlivesADamagedStore) {
    const std::vector<std::string> run = {"--headless", "--data-dir", DataDir(),
                                          "--backend",  "offline",    "--scene",
                                          "Demo",       "--frames",   "2"};
    const fs::path store = fs::path(DataDir()) / engine::SqlitePrefsStore::kFileName;
    auto storedId = [&] {
        return engine::SqlitePrefsStore(DataDir()).GetString("device_unique_id");
    };
    ASSERT_EQ(Run(run), 0);
    const std::string id = storedId();
    ASSERT_EQ(id.size(), 32u);
    std::string kept;
    std::getline(std::ifstream(fs::path(DataDir()) / "installation-id"), kept);
    EXPECT_EQ(kept, id);

    // The -wal and -shm files are SQLite's write-ahead log and its index. They go too, so that the
    // old id cannot come back from them, and 8192 bytes of x then make a file that is no database.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(store.string() + suffix);
    std::ofstream(store, std::ios::binary) << std::string(8192, 'x');
    ASSERT_EQ(Run(run), 0);
    EXPECT_EQ(storedId(), id);
}

// An option error names what is wrong with the value, and shows at most 200 bytes of it.
TEST(CommandLine, OptionErrorsNameWhatIsWrong) {
    const std::string longValue(5000, 'x');
    struct Row {
        std::vector<std::string> args;
        std::string error;  // a part of the error; "" when the line parses
    };
    // An IPv6 address is refused with and without brackets, and a single slash after the port is
    // accepted while a longer path is not. --level and --mode each parse alone, so the parser asks
    // for neither the other one nor a scene.
    const std::vector<Row> table = {
        {{"--backend", "https://h:1"}, "over plain http:// only, not https://"},
        {{"--backend", "http://ann:secret@h:1"}, "takes no user name or password"},
        {{"--backend", "http://h:1/v1/api"}, "no path or query after host:port"},
        {{"--backend", "http://::1:80"}, "an IPv6 address"},
        {{"--backend", "http://[::1]:80"}, "an IPv6 address"},
        {{"--backend", "http://h :1"}, "has no spaces"},
        {{"--backend", "http://h:99999"}, "the port of a game backend address"},
        {{"--backend", "http://h:1/"}, ""},
        {{"--backend", "http://" + longValue + ":1"}, "a host name has at most 253 characters"},
        {{"--frames", "1", "--frames", "2"}, "--frames is given twice; give it once"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--level", "3"}, ""},
        {{"--mode", "2"}, ""},
        {{"--dt", longValue}, "got '" + longValue.substr(0, 200)},
    };
    for (const Row& row : table) {
        const CommandLine parsed = ParseCommandLine(row.args);
        SCOPED_TRACE(row.args[0] + " " + row.args.back().substr(0, 40));
        if (row.error.empty()) {
            EXPECT_EQ(parsed.error, "");
            continue;
        }
        EXPECT_NE(parsed.error.find(row.error), std::string::npos) << parsed.error;
        EXPECT_LT(parsed.error.size(), 400u);
    }
}

// Every option whose value the run uses echoes at most 200 bytes of it, whatever fails with it.
TEST_F(RunnerTest, RunErrorsShowAtMostTwoHundredBytesOfAnyOptionsValue) {
    const std::string runaway(5000, 'x');
    // Some of these fail while the options are parsed, others only when the run uses the value; a
    // file name of 5000 bytes is also longer than the usual Linux file systems take.
    const std::vector<std::vector<std::string>> table = {
        {"--scene", runaway},
        {"--script", runaway},
        {"--replay", runaway},
        {"--ads-config", runaway},
        {"--record", DataDir() + "/" + runaway},
        {"--screenshot", DataDir() + "/" + runaway},
        {"--data-dir", "/dev/null/" + runaway},
        {"--backend", "http://" + runaway + ":1"},
        {"--dt", runaway},
    };
    for (const std::vector<std::string>& row : table) {
        SCOPED_TRACE(row[0]);
        std::vector<std::string> args = {"--headless", "--data-dir", DataDir()};
        // This row brings its own --data-dir; giving the option twice would be refused for the
        // repetition, and the long value would not be put to the test.
        if (row[0] == "--data-dir") args = {"--headless"};
        args.insert(args.end(), row.begin(), row.end());
        args.insert(args.end(), {"--frames", "1"});
        engine::LogCapture log;
        // The status is ignored because it can differ between rows: bad ad settings, for one, are
        // logged and the game goes on.
        Run(args);
        // The empty text matches each error line, so this counts them all; without an error, the
        // check below would prove nothing.
        EXPECT_GT(log.Count(engine::LogLevel::Error, ""), 0) << "the value was not refused";
        // 201 equal letters in a row cannot come from a value cut to 200 bytes, so one such
        // stretch means that a message showed more.
        for (const engine::LogLine& line : log.Lines())
            EXPECT_EQ(line.text.find(std::string(201, 'x')), std::string::npos) << line.text;
    }
}

}  // namespace
}  // namespace app
