/*
 * Drives the global Log through real files and temporary streams and reads them back, to check
 * when a line reaches its target, in what order, and what happens at the size cap, at frame ends
 * and in a dying process. LogFiles gives a test its own directory, and Registered ties a sink to a
 * scope, because Log is handed only the sink's address. The usual path is to log, read the file
 * while the line is still held, cause a flush and read again. Log is shared by the whole program,
 * so each test has to leave no sink behind.
 */
#include "platform/core/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/allocation_count.h"
#include "platform/core/engine.h"
#include "platform/prefs/temp_dir.h"
#include "testkit/web_skip.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A log file and its previous one in a fresh directory.
struct LogFiles {
    // Must stay the first member: the two paths below are initialised from it, and members are
    // built in declaration order.
    prefs_test::TempDir dir;
    fs::path path = dir.Path() / "game.log";
    fs::path previous = dir.Path() / "game.previous.log";
    // Opens the file anew on each call, so it shows only what has reached the file, not what a
    // sink still holds.
    std::string Text() const { return prefs_test::ReadFile(path); }
    std::string PreviousText() const { return prefs_test::ReadFile(previous); }
};

// Registered for its own life.
template <class Sink>
struct Registered {
    Sink sink;
    template <class... Args>
    explicit Registered(Args&&... args) : sink(std::forward<Args>(args)...) {
        Log::AddSink(&sink);
    }
    // The destructor body runs before the member `sink` is destroyed, so Log never holds the
    // address of a dead sink.
    ~Registered() { Log::RemoveSink(&sink); }
};

TEST(FileLog, StartsFreshKeepsTheRunBeforeAndHoldsInfoLinesUntilAFlush) {
    LogFiles files;
    // Has to exist before the sink is built, because building the sink is what moves the old text
    // to the previous file.
    prefs_test::WriteFile(files.path, "[info] the run before\n");
    Registered<FileLogSink> log(files.path, files.previous);
    EXPECT_EQ(files.PreviousText(), "[info] the run before\n");
    EXPECT_EQ(files.Text(), "");

    Log::Info("first");
    Log::Info("second");
    EXPECT_EQ(files.Text(), "") << "an info line waits for the flush";
    Log::Flush();
    EXPECT_EQ(files.Text(), "[info] first\n[info] second\n");

    // Still held when the warning comes, so the next check shows both that a warning flushes and
    // that it does not overtake older lines.
    Log::Info("third");
    Log::Warning("careful");
    EXPECT_EQ(files.Text(), "[info] first\n[info] second\n[info] third\n[warning] careful\n")
        << "a warning goes out at once, after the lines before it";
    Log::Error("broken");
    // The message holds no bracket, so the last '[' in the file is the start of the last line.
    EXPECT_EQ(files.Text().substr(files.Text().rfind('[')), "[error] broken\n");
}

TEST(FileLog, FileOverTheCapBecomesThePreviousOneAndNoLineIsLostOrSplit) {
    LogFiles files;
    prefs_test::WriteFile(files.previous, "an old run\n");
    constexpr uint64_t kCap = 100;
    Registered<FileLogSink> log(files.path, files.previous, kCap);
    std::string all;
    for (int i = 0; i < 40; ++i) {
        std::string text = "line " + std::to_string(i);
        Log::Info(text);
        all += "[info] " + text + "\n";
        // Flushing after every line lets the cap be checked at every size the file takes, not just
        // at the end.
        Log::Flush();
        EXPECT_LE(files.Text().size(), kCap);
    }
    std::string previous = files.PreviousText(), current = files.Text();
    EXPECT_NE(previous, "an old run\n");
    EXPECT_FALSE(current.empty());
    EXPECT_EQ(previous.back(), '\n');
    // The two files end the run's lines, in order.
    std::string kept = previous + current;
    // Must stop the test on failure: with `kept` the longer one, the unsigned subtraction below
    // would wrap and substr would throw.
    ASSERT_LE(kept.size(), all.size());
    EXPECT_EQ(all.substr(all.size() - kept.size()), kept);
}

TEST(FileLog, ALineBeyondTheBufferArrivesWhole) {
    LogFiles files;
    Registered<FileLogSink> log(files.path, files.previous);
    // Far longer than the line before it, which is still held when this one arrives and must
    // nevertheless come out first.
    std::string longText(200 * 1024, 'x');
    Log::Info("before");
    Log::Info(longText);
    Log::Flush();
    EXPECT_EQ(files.Text(), "[info] before\n[info] " + longText + "\n");
}

TEST(Log, WritingALineToBufferedSinksAllocatesNothing) {
    LogFiles files;
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        // The inner scope removes both sinks before the stream is closed, so that neither can
        // write to a closed FILE.
        Registered<FileLogSink> file(files.path, files.previous);
        Registered<StreamLogSink> stream(console);
        // Takes the allocations that happen once, at the first line and the first flush, out of
        // the count. The counter sees operator new only, not memory that the C library gets
        // directly from malloc.
        Log::Info("warm-up");
        Log::Flush();
        long before = test::allocations.load();
        for (int i = 0; i < 1000; ++i) Log::Info("Moving");
        Log::Flush();
        EXPECT_EQ(test::allocations.load() - before, 0);
    }
    std::fclose(console);
}

TEST(Log, StreamLinesAndTheStreamsOwnOutputComeInTheOrderWritten) {
    std::FILE* console = std::tmpfile();
    ASSERT_NE(console, nullptr);
    {
        Registered<StreamLogSink> stream(console);
        std::fputs("printed first\n", console);
        Log::Info("logged second");
        // What code printing to the stream does first.
        Log::Flush();
        std::fputs("printed third\n", console);
        std::fflush(console);
        // No flush follows, so this line has to reach the stream by the time the sink is removed
        // and destroyed. The rewind below then writes out what stdio itself still holds.
        Log::Info("logged fourth");
    }
    std::rewind(console);
    std::string text;
    // `c` is an int because fgetc returns EOF as a value outside the range of a byte; a char could
    // confuse the two.
    for (int c; (c = std::fgetc(console)) != EOF;) text += static_cast<char>(c);
    std::fclose(console);
    EXPECT_EQ(text, "printed first\n[info] logged second\nprinted third\n[info] logged fourth\n");
}

// Adds or removes sinks from inside its own Write.
class MeddlingSink : public LogSink {
  public:
    LogSink* toRemove = nullptr;
    LogSink* toAdd = nullptr;
    std::vector<std::string> lines;
    void Write(LogLevel, std::string_view text) override {
        lines.emplace_back(text);
        // The exchange clears the pointer before the call, so the sink is removed on the first
        // line only and not again on the next one.
        if (toRemove) Log::RemoveSink(std::exchange(toRemove, nullptr));
        if (toAdd) Log::AddSink(std::exchange(toAdd, nullptr));
    }
};

TEST(Log, SinksAddedOrRemovedWhileALineIsWrittenChangeOnlyLaterLines) {
    // "one" is being written when `meddler` makes both changes. `removed`, registered after it,
    // must not get even that line, while `added` starts with "two" and is gone before "after".
    MeddlingSink meddler, removed, added;
    meddler.toRemove = &removed;
    meddler.toAdd = &added;
    Log::AddSink(&meddler);
    Log::AddSink(&removed);
    Log::Info("one");
    Log::Info("two");
    Log::RemoveSink(&meddler);
    Log::RemoveSink(&added);
    Log::Info("after");
    EXPECT_EQ(meddler.lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(removed.lines.empty());
    EXPECT_EQ(added.lines, std::vector<std::string>{"two"});
}

// Logs from inside the engine's frame, so that the frame end has a held line to find.
class Chatter : public Component {
  protected:
    void OnFrame() override { Log::Info("frame line"); }
};

TEST(Log, FrameEndsHoldInfoLinesUntilTheyHaveWaitedTheFlushInterval) {
    LogFiles files;
    Registered<FileLogSink> log(files.path, files.previous);
    // FlushDue is told the time, so the test can use invented time points and needs no sleep.
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    const auto interval = Log::kFlushInterval;
    const std::chrono::milliseconds tick{1};

    Log::Info("one");
    // The first call that finds a held line starts its wait. One tick short of the interval writes
    // nothing; the full interval does.
    Log::FlushDue(start);
    Log::FlushDue(start + interval - tick);
    EXPECT_EQ(files.Text(), "");
    Log::FlushDue(start + interval);
    EXPECT_EQ(files.Text(), "[info] one\n") << "a line waits no longer than the interval";

    // The wait starts again with the next line kept, not with the last write.
    Log::Info("two");
    // Two intervals have passed since the last write, yet "two" is first seen here, so it goes out
    // only at 4 * interval.
    Log::FlushDue(start + 3 * interval);
    EXPECT_EQ(files.Text(), "[info] one\n");
    Log::FlushDue(start + 4 * interval);
    EXPECT_EQ(files.Text(), "[info] one\n[info] two\n");

    // A warning goes at once and takes the lines before it along.
    Log::Info("three");
    Log::FlushDue(start + 5 * interval);
    Log::Warning("careful");
    EXPECT_EQ(files.Text(), "[info] one\n[info] two\n[info] three\n[warning] careful\n");
    Log::Info("four");
    Log::FlushDue(start + 5 * interval + tick);
    EXPECT_EQ(files.Text(), "[info] one\n[info] two\n[info] three\n[warning] careful\n")
        << "the line after a flush waits its own interval";
}

TEST(Log, TheEnginesFramesHandTheirLinesOnWithinTheFlushInterval) {
    LogFiles files;
    Registered<FileLogSink> log(files.path, files.previous);
    Engine engine;
    engine.CreateObject("Chatter").AddComponent<Chatter>();
    engine.Frame(1.0 / 60);
    // The frame end found the line; the next frame end past the interval writes both.
    const auto found = std::chrono::steady_clock::now();
    engine.Frame(1.0 / 60);
    Log::FlushDue(found + Log::kFlushInterval);
    EXPECT_EQ(files.Text(), "[info] frame line\n[info] frame line\n");
}

// Runs in a child process that dies of `crash` after logging; the parent reads what reached
// the file.
TEST(Log, ACrashWritesOutTheLinesNotYetFlushed) {
    SKIP_ON_THE_WEB("the crash happens in a second process, and a browser has no signals");
    struct Case {
        const char* what;
        void (*crash)();
    } cases[] = {
        {"segmentation fault", [] { raise(SIGSEGV); }},
        {"abort", [] { std::abort(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogFiles files;
        // Empties the stdio buffers before the fork; otherwise the child would inherit a copy of
        // pending test output that could be printed twice.
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // The crash report of whatever handles the signal after the log is not wanted here.
            dup2(open("/dev/null", O_WRONLY), STDERR_FILENO);
            // Local to the child, so the parent's Log never knows this sink. Nothing here flushes:
            // only the signal handling can bring the line to the file.
            FileLogSink log(files.path, files.previous);
            Log::AddSink(&log);
            Log::FlushOnFatalSignals();
            Log::Info("last words");
            c.crash();
            // Reached only if the crash returns. Status 0 is what the parent takes for a child
            // that did not crash, and _exit keeps the child from running on into the parent's
            // tests.
            _exit(0);
        }
        ASSERT_GT(pid, 0);
        int status = 0;
        // The child must have ended before its file is read.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child did not crash";
        EXPECT_EQ(files.Text(), "[info] last words\n");
    }
}

}  // namespace
