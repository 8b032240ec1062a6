/*
 * Plays whole runs of the game inside the test process: each test hands RunGame an argument list
 * and a stream for standard input, then judges the run by its exit status, the log lines it wrote
 * and the files it left. The fixture gives each test its own directory, which holds the script
 * file and the data directory. Runs within one test can share a data directory, so what an earlier
 * run stored is there for a later one.
 */
#include "app/runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A fresh directory under the system's temporary one, removed afterwards.
class RunnerTest : public ::testing::Test {
  protected:
    // The process id keeps test processes that run at the same time apart, and the test name
    // separates the tests of one process. Removing the directory first clears what a killed
    // process with the same id may have left.
    RunnerTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("orbit-runner-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    ~RunnerTest() override { fs::remove_all(dir_); }

    // Each call overwrites the same file, so a path returned earlier then leads to the newer text.
    // The stream is a temporary that closes at the end of its statement, so the text is written
    // out before a run opens the path.
    std::string Script(const std::string& text) {
        fs::path file = dir_ / "test.script";
        std::ofstream(file) << text;
        return file.string();
    }
    // Only names the directory; creating it is left to the run.
    std::string DataDir() const { return (dir_ / "data").string(); }

    int Run(std::vector<std::string> args, const std::string& stdinText = "") {
        std::istringstream in(stdinText);
        return RunGame(args, in);
    }

    fs::path dir_;
};

// One run and what it must leave behind. The line and absent texts are matched as parts of the
// log, so "script finished" also matches the longer line that carries the frame count.
struct RunCase {
    const char* name;
    const char* script;  // "" for none
    std::vector<std::string> extraArgs;
    int exitStatus;
    const char* line;    // an error or info line that must be there
    const char* absent;  // a line that must not ("" for none)
};

// Status 0 means the script ended well or quit, 1 that the run failed on its script, scene or a
// file, and 2 that the command line itself was wrong.
TEST_F(RunnerTest, ExitStatusAndErrorLineFollowTheScript) {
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
        {"a scene by position", "expect-scene Splash\n", {"--scene", "0"}, 0, "script finished", ""},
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
        {"a missing value", "", {"--frames"}, 2, "--frames needs a value", ""},
        {"a script that is not there",
         "",
         {"--script", "/nonexistent/x.script"},
         1,
         "--script: cannot read the script '/nonexistent/x.script'",
         ""},
        {"a screenshot of the run's last frame",
         "frames 1\n",
         {"--screenshot", "{data}/shot.png"},
         0,
         "/shot.png (1280x720)",
         ""},
        {"a screenshot that cannot be written fails the run",
         "frames 1\n",
         {"--screenshot", "/nonexistent/dir/x.png"},
         1,
         "/nonexistent/dir/x.png",
         "screenshot written"},
    };
    for (const RunCase& row : table) {
        std::vector<std::string> args = {"--headless", "--data-dir", DataDir()};
        if (*row.script) args.insert(args.end(), {"--script", Script(row.script)});
        // The demo scene unless the row picks one: its beacon and objects are what rows wait for.
        bool picksScene =
            std::find(row.extraArgs.begin(), row.extraArgs.end(), "--scene") != row.extraArgs.end();
        if (!picksScene) args.insert(args.end(), {"--scene", "Demo"});
        // Taken by value because the table is const and the placeholder is replaced in place:
        // "{data}/shot.png" becomes the data directory's path followed by "/shot.png".
        for (std::string arg : row.extraArgs) {
            // "{data}" stands for this run's data directory, so files land in the test's tree.
            if (size_t at = arg.find("{data}"); at != std::string::npos)
                arg.replace(at, 6, DataDir());
            args.push_back(arg);
        }
        // A capture for each row keeps a line logged by one run from satisfying, or breaking, the
        // checks of the next.
        engine::LogCapture log;
        EXPECT_EQ(Run(args), row.exitStatus) << row.name;
        EXPECT_TRUE(log.Contains(row.line)) << row.name << ": no line with: " << row.line;
        if (*row.absent) {
            EXPECT_FALSE(log.Contains(row.absent)) << row.name << ": " << row.absent;
        }
    }
}

// With "-" as the script, the lines come from the stream passed to Run. Three lines must be
// accepted before the fourth fails, so the number in the message shows that lines are counted from
// 1 on this path too.
TEST_F(RunnerTest, StandardInputScriptRunsLineByLine) {
    engine::LogCapture log;
    EXPECT_EQ(
        Run({"--headless", "--data-dir", DataDir(), "--script", "-"},
            "prefs-set-int SetPlayerName 4\nframes 2\nexpect-timescale 1\nexpect-log \"x\"\n"),
        1);
    EXPECT_TRUE(log.Contains("script line 4: expect-log \"x\" -> no debug line contains it"));
    // Lines that never arrived do not fail a run.
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--script", "-"}, "frames 1\n"), 0);
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--script", "-"}, ""), 0);
}

TEST_F(RunnerTest, DataDirHoldsTheLogAndThePreferences) {
    // Neither "deeper" nor "data" exists yet, so the run has to create both levels.
    fs::path data = dir_ / "deeper" / "data";
    ASSERT_EQ(Run({"--headless", "--data-dir", data.string(), "--script",
                   Script("prefs-set name \"Ada \\\"the\\\" player\"\nprefs-set-int level 3\n"
                          "frames 1\n")}),
              0);
    // The second run over the same directory is what moves the first run's log to
    // game.previous.log. It has no script, so the frame bound ends it.
    ASSERT_EQ(Run({"--headless", "--data-dir", data.string(), "--frames", "1"}), 0);
    std::ifstream logFile(data / "game.log");
    std::stringstream text;
    text << logFile.rdbuf();
    EXPECT_NE(text.str().find("[info] scene 'Splash' loaded\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(data / "game.previous.log")) << "the run before stays beside it";

    // Opened after both runs, so the values have also survived a run that set nothing. The
    // script's \" escapes come back as plain quotes.
    engine::SqlitePrefsStore store(data);
    EXPECT_EQ(store.GetString("name"), "Ada \"the\" player");
    EXPECT_EQ(store.GetInt("level"), 3);
}

}  // namespace
}  // namespace app
