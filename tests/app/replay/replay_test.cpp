/*
 * Runs the game in-process with --record and --replay, checks that the second run logs what the
 * first did, and checks how damaged or unsuitable replay files are refused. ReplayTest adds file
 * helpers and a log filter to RunnerTest's temporary directory, and its tests judge a run by its
 * exit status and captured log lines. The last test skips the runner: it builds a header, frames
 * and answers in memory, writes them as lines of text and compares what ParseReplay gives back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay/replay_file.h"
#include "app/runner/build_identity.h"
#include "app/runner/runner_fixture.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

namespace app {
namespace {

using engine::InputEvent;

class ReplayTest : public RunnerTest {
  protected:
    // Replaces a file of the same name, which the tests use to swap a replay's contents under an
    // unchanged path. Binary mode keeps the bytes as given.
    std::string File(const std::string& name, const std::string& text) {
        fs::path file = dir_ / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The debug lines of a run, but for the last one, which says how its input ended.
    static std::vector<std::string> GameLines(const engine::LogCapture& log) {
        std::vector<std::string> lines;
        // The closing line is worded differently for a script and for a replay, so comparing it
        // would fail two runs that are otherwise equal.
        for (const engine::LogLine& line : log.Lines())
            if (!line.text.starts_with("script finished") &&
                !line.text.starts_with("replay finished"))
                lines.push_back(std::string(engine::LogLevelName(line.level)) + " " + line.text);
        return lines;
    }
};

// Takes the build as a parameter so that a test can write a header that matches this program, with
// BuildIdentity(), or one that does not, such as "feedface".
std::string HeaderLine(const std::string& build) {
    ReplayHeader header;
    header.build = build;
    header.scene = "Demo";
    return ReplayHeaderLine(header) + "\n";
}

// Covers preferences, pointer, touch, axis and key input. The preference lines stand before the
// first frames line because they act only before the first frame, and the frames lines spread the
// inputs over several frames of the recording.
const char* kEveryInput = R"(prefs-set name "Ada"
prefs-set-int SetPlayerName 1
frames 3
down 640 360
frames 2
move 700 300
up 700 300
touch-begin 100 100
touch-move 120 110
touch-end 120 110
axis "Mouse X" 0.5 for 0.2
frames 20
key escape down
key escape up
frames 3
key escape down
key escape up
until-log "Beacon lit"
)";

TEST_F(ReplayTest, ReplayLogsWhatTheRecordedRunLoggedAndKeepsToItsOwnPreferences) {
    const std::string replay = Path("run.replay");
    engine::LogCapture recorded;
    ASSERT_EQ(Run({"--headless", "--data-dir", DataDir(), "--scene", "Demo", "--dt", "0.02",
                   "--script", Script(kEveryInput), "--record", replay, "--backend", "offline"}),
              0);
    std::vector<std::string> want = GameLines(recorded);
    recorded.Clear();

    const std::string replayDir = Path("replay-data");
    engine::LogCapture replayed;
    // Scene, frame step and script are not repeated here: the run has to get its scene, timing and
    // input from the file, and a fresh data directory keeps the first run's preferences out of
    // reach.
    ASSERT_EQ(Run({"--headless", "--data-dir", replayDir, "--replay", replay}), 0);
    EXPECT_EQ(GameLines(replayed), want);
    EXPECT_TRUE(replayed.Contains("pointer down on")) << "the presses came through";
    EXPECT_TRUE(replayed.Contains("replay finished: "));
    EXPECT_FALSE(replayed.Contains("[warning]"));

    // The preferences the run started from are in the file, not in the replay's data dir.
    ReplayReading reading = ReadReplayFile(replay);
    ASSERT_TRUE(reading.replay) << reading.error;
    const auto& prefs = reading.replay->header.prefs;
    EXPECT_NE(std::find(prefs.begin(), prefs.end(), engine::PrefsEntry{"name", "Ada"}),
              prefs.end());
    EXPECT_FALSE(engine::SqlitePrefsStore(replayDir).HasKey("name"));
}

TEST_F(ReplayTest, ARecordingCutShortByACrashReplaysTheFramesItHolds) {
    const std::string replay = Path("run.replay");
    ASSERT_EQ(Run({"--headless", "--data-dir", DataDir(), "--scene", "Demo", "--frames", "10",
                   "--record", replay}),
              0);
    std::ifstream in(replay);
    std::stringstream text;
    text << in.rdbuf();
    std::string lines = text.str();
    // Proves first that the recording was complete, since the erase below assumes that these 11
    // bytes are the last of the file.
    ASSERT_TRUE(lines.ends_with("{\"end\":10}\n"));
    lines.erase(lines.size() - std::string("{\"end\":10}\n").size());
    File("run.replay", lines);

    engine::LogCapture log;
    // Exit status 0 shows that a missing end line alone is no failure: the ten frames still play.
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--replay", replay}), 0);
    EXPECT_TRUE(log.Contains("the replay stops without its end line"));
    EXPECT_TRUE(log.Contains("replay finished: 10 frames of 10 played"));
}

TEST_F(ReplayTest, AFileThatCannotBeReplayedIsRefusedWithItsReason) {
    const std::string header = HeaderLine(BuildIdentity());
    const std::string frame = "{\"dt\":0.02,\"events\":[]}\n";
    std::string newer = header;
    // Eleven is the length of the text "version":1, so only the number changes and the rest of the
    // header stays valid.
    newer.replace(newer.find("\"version\":1"), 11, "\"version\":2");
    struct Row {
        const char* name;
        std::string text;  // the file's text
        std::vector<std::string> args;
        int exitStatus;
        std::string line;
    };
    const std::string file = Path("bad.replay");
    const std::vector<Row> table = {
        {"a control script", "frames 1\n", {}, 1, "is not a replay: its first line is no replay"},
        {"an empty file", "", {}, 1, "is not a replay"},
        {"JSON of something else", "{\"format\":\"notes\"}\n", {}, 1, "is not a replay"},
        {"another build",
         HeaderLine("feedface"),
         {},
         1,
         "was recorded by another build of the game (build feedface; this is build " +
             BuildIdentity() + ")"},
        {"a newer format",
         newer,
         {},
         1,
         "is a replay of format version 2; this build reads version 1"},
        {"a frame that is not JSON", header + "garbage\n", {}, 1, "bad.replay' line 2 is damaged"},
        {"an event the input does not have",
         header + "{\"dt\":0.02,\"events\":[{\"kind\":\"jump\"}]}\n",
         {},
         1,
         "line 2 is damaged: it holds an unknown event 'jump'"},
        {"an end line that miscounts",
         header + frame + "{\"end\":5}\n",
         {},
         1,
         "line 3 is damaged: the end line counts 5 frames, the file holds 1"},
        {"lines after the end", header + "{\"end\":0}\n" + frame, {}, 1, "more after the end"},
        {"a line too long is named by its own number",
         header + frame + std::string(17 << 20, ' ') + "\n",
         {},
         1,
         "line 3 is damaged: a line is longer than any replay's"},
        {"a damaged line in the middle is no cut recording",
         header + "{\"dt\":0.0" + "\n" + frame,
         {},
         1,
         "line 2 is damaged"},
        {"an option that shapes the run", header, {"--dt", "0.1"}, 2, "--dt cannot go with"},
        {"a script beside it", header, {"--script", "-"}, 2, "--script cannot go with --replay"},
    };
    for (const Row& row : table) {
        File("bad.replay", row.text);
        std::vector<std::string> args = {"--headless", "--data-dir", DataDir(), "--replay", file};
        args.insert(args.end(), row.args.begin(), row.args.end());
        engine::LogCapture log;
        EXPECT_EQ(Run(args), row.exitStatus) << row.name;
        EXPECT_TRUE(log.Contains(row.line)) << row.name << ": no line with: " << row.line;
        // Refusal has to come before the game starts; a scene that had loaded would have left this
        // word in the log.
        EXPECT_FALSE(log.Contains("loaded")) << row.name << ": no scene may start";
    }
    // One path does not exist and the other is a directory; both must end in an error that names
    // the option, not in an empty replay.
    for (const std::string& missing : {std::string("/nonexistent/x.replay"), dir_.string()}) {
        engine::LogCapture log;
        EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--replay", missing}), 1);
        EXPECT_TRUE(log.Contains("--replay: ")) << missing;
    }
}

TEST_F(ReplayTest, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    engine::LogCapture log;
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--frames", "1", "--record",
                   "/nonexistent/dir/x.replay"}),
              1);
    EXPECT_TRUE(log.Contains("--record: cannot write '/nonexistent/dir/x.replay'"));
    EXPECT_FALSE(log.Contains("loaded"));
}

TEST(ReplayFile, EveryKindOfInputComesBackAsItWent) {
    ReplayHeader header;
    header.build = BuildIdentity();
    header.scene = "GamePlay";
    header.mode = 2;
    header.level = 7;
    header.dt = 1.0 / 30;
    header.portrait = true;
    header.ads.fillChance = 0.25;
    // Above 2,147,483,647, so a reader that went through a signed 32-bit integer would change it.
    header.ads.seed = 4000000000u;
    header.ads.units["Rewarded_Android"].outcome = engine::AdOutcome::Skipped;
    header.ads.units["banner"].loadLatency = 2;
    // The explicit types pick what each entry holds, text or a 32-bit integer, and the negative
    // number checks the sign.
    header.prefs = {{"GameData", std::string("{\"Coins\":3}")}, {"SetPlayerName", int32_t{-5}}};

    ReplayFrame first;
    first.dt = 0.1 / 3;  // no short decimal: the delta must come back to the bit
    first.width = 720;
    first.height = 1280;
    first.touchSupported = true;
    first.typed = {"Zoë", "🚀"};
    // Values such as 0.1f and 719.9f are inexact in binary, so they show whether a float survives
    // being written as text. Of the two axis events only the second has a duration; the first must
    // come back without one.
    first.events = {
        InputEvent::PointerDown({1.5f, 2.25f}, 2), InputEvent::PointerUp({3, 4}),
        InputEvent::PointerMove({0.1f, 719.9f}),   InputEvent::Scroll(-1.5f),
        InputEvent::TouchBegin(3, {5, 6}),         InputEvent::TouchMove(3, {7, 8}),
        InputEvent::TouchEnd(3, {9, 10}),          InputEvent::TouchCancel(1),
        InputEvent::KeyDown("left shift"),         InputEvent::KeyUp("a"),
        InputEvent::Axis("Mouse X", 0.3f),         InputEvent::Axis("Mouse Y", -2, 0.25f)};
    ReplayFrame second;
    second.dt = 0.1;

    ReplayAnswer board;
    board.frame = 41;
    board.ok = true;
    board.data = {{"GameData", "{\"Coins\":3}"}, {"b", ""}};
    board.entries = {{1, 900, "Ann", "P1", "CustomId"}, {2, 10, "Zoë", "P2", ""}};
    ReplayAnswer refused;
    refused.refused = true;
    refused.error = {"NotLoggedIn", "log in first", "NotLoggedIn: log in first"};

    // Call 7 is written before call 3, so arrival order and call number disagree, and the answers
    // sit between the two frames. The end line counts frames alone: 2, though the file also holds
    // two answers.
    std::istringstream text(ReplayHeaderLine(header) + "\n" + ReplayFrameLine(first) + "\n" +
                            ReplayAnswerLine(7, board) + "\n" + ReplayAnswerLine(3, refused) +
                            "\n" + ReplayFrameLine(second) + "\n" + ReplayEndLine(2) + "\n");
    ReplayReading reading = ParseReplay(text, "round trip");
    ASSERT_TRUE(reading.replay) << reading.error;
    const Replay& replay = *reading.replay;
    EXPECT_TRUE(replay.complete);
    EXPECT_EQ(replay.header.scene, "GamePlay");
    EXPECT_EQ(replay.header.mode, 2);
    EXPECT_EQ(replay.header.level, 7);
    EXPECT_EQ(replay.header.dt, header.dt);
    EXPECT_TRUE(replay.header.portrait);
    EXPECT_EQ(replay.header.ads.fillChance, 0.25);
    EXPECT_EQ(replay.header.ads.seed, 4000000000u);
    EXPECT_EQ(replay.header.ads.For("Rewarded_Android").outcome, engine::AdOutcome::Skipped);
    EXPECT_EQ(replay.header.ads.For("banner").loadLatency, 2);
    EXPECT_EQ(replay.header.prefs, header.prefs);

    ASSERT_EQ(replay.frames.size(), 2u);
    const ReplayFrame& got = replay.frames[0];
    EXPECT_EQ(got.dt, first.dt);
    EXPECT_EQ(got.width, 720);
    EXPECT_EQ(got.height, 1280);
    EXPECT_EQ(got.touchSupported, true);
    EXPECT_EQ(got.typed, first.typed);
    ASSERT_EQ(got.events.size(), first.events.size());
    // Positions, values and durations are compared exactly, without a tolerance: a replay that
    // drifted in the last bit could part from its recording.
    for (size_t i = 0; i < got.events.size(); ++i) {
        const InputEvent &a = first.events[i], &b = got.events[i];
        EXPECT_EQ(a.kind, b.kind) << i;
        EXPECT_EQ(a.id, b.id) << i;
        EXPECT_EQ(a.position, b.position) << i;
        EXPECT_EQ(a.value, b.value) << i;
        EXPECT_TRUE(a.duration == b.duration) << i << ": an axis held until reset stays so";
        EXPECT_EQ(a.name, b.name) << i;
    }
    EXPECT_FALSE(replay.frames[1].width) << "a size that did not change is not repeated";
    ASSERT_EQ(replay.answers.size(), 2u);
    const ReplayAnswer& gotBoard = replay.answers.at(7);
    EXPECT_EQ(gotBoard.frame, 41);
    EXPECT_TRUE(gotBoard.ok);
    EXPECT_EQ(gotBoard.data, board.data);
    ASSERT_EQ(gotBoard.entries.size(), 2u);
    EXPECT_EQ(gotBoard.entries[1].displayName, "Zoë");
    EXPECT_EQ(gotBoard.entries[0].origination, "CustomId");
    // Call numbers say nothing about arrival: 7 came before 3 in the text, and order is what keeps
    // that sequence.
    EXPECT_LT(gotBoard.order, replay.answers.at(3).order) << "answers keep the order they came in";
    EXPECT_TRUE(replay.answers.at(3).refused);
    EXPECT_EQ(replay.answers.at(3).error.report, refused.error.report);
    EXPECT_TRUE(replay.frames[1].events.empty());
}

}  // namespace
}  // namespace app
