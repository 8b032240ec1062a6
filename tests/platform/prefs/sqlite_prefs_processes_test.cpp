#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "temp_dir.h"

using namespace engine;
using prefs_test::Numbered;
using prefs_test::TempDir;
namespace fs = std::filesystem;

namespace {

// Runs `body` in a forked child that exits with the code it returns; the child never returns
// into the test framework. Its log lines go to stderr, to explain a failure.
pid_t Spawn(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        StreamLogSink toStderr(stderr);
        Log::AddSink(&toStderr);
        _exit(body());
    }
    return pid;
}

// The child's exit code, or 1000 + the signal that ended it.
int WaitFor(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : -1;
}

bool ReadIndex(int fd, std::uint32_t& index) {
    return read(fd, &index, sizeof index) == static_cast<ssize_t>(sizeof index);
}

}  // namespace

TEST(SqlitePrefsStoreProcesses, TwoProcessesWritingOneStoreLoseNoWrite) {
    TempDir dir;
    // Neither child finds a store: they also race to create it.
    const fs::path dataDir = dir.Path() / "data";
    constexpr int kWrites = 120;
    int start[2];
    ASSERT_EQ(pipe(start), 0);

    std::vector<pid_t> children;
    for (int id = 0; id < 2; ++id) {
        children.push_back(Spawn([&, id] {
            close(start[1]);
            char go;
            (void)!read(start[0], &go, 1);  // returns when the parent closes its end
            SqlitePrefsStore store(dataDir);
            if (!store.IsPersistent()) return 11;
            const std::string prefix = Numbered("p", id) + "-";
            for (int i = 0; i < kWrites; ++i) {
                if (!store.SetInt(Numbered(prefix, i), i)) return 12;
                if (i % 8 == 0 && !store.SetString("shared", Numbered(prefix, i))) return 13;
                if (i % 30 == 29 && !store.Flush()) return 14;
            }
            return 0;
        }));
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) EXPECT_EQ(WaitFor(pid), 0);

    SqlitePrefsStore store(dataDir);
    std::vector<std::string> lost;
    for (int id = 0; id < 2; ++id)
        for (int i = 0; i < kWrites; ++i) {
            const std::string key = Numbered(Numbered("p", id) + "-", i);
            if (store.GetInt(key, -1) != i) lost.push_back(key);
        }
    EXPECT_TRUE(lost.empty()) << lost.size() << " lost, first " << lost.front();
    const std::string shared = store.GetString("shared");
    EXPECT_TRUE(shared == "p0-112" || shared == "p1-112") << shared;
}

// Each update reads the count and stores it plus one; an update that let the other process's
// write in between its read and its write would lose a count.
TEST(SqlitePrefsStoreProcesses, TwoProcessesUpdatingOneKeyLoseNoUpdate) {
    TempDir dir;
    constexpr int kUpdates = 150;
    {
        SqlitePrefsStore store(dir.Path());
        ASSERT_TRUE(store.SetString("count", "0"));
    }
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    std::vector<pid_t> children;
    for (int id = 0; id < 2; ++id) {
        children.push_back(Spawn([&] {
            close(start[1]);
            char go;
            (void)!read(start[0], &go, 1);
            SqlitePrefsStore store(dir.Path());
            for (int i = 0; i < kUpdates; ++i) {
                const bool stored = store.UpdateText("count", [](const StoredValue& found) {
                    return TextUpdate{std::to_string(std::stoi(found.bytes) + 1), {}};
                });
                if (!stored) return 12;
            }
            return 0;
        }));
    }
    close(start[0]);
    close(start[1]);
    for (pid_t pid : children) EXPECT_EQ(WaitFor(pid), 0);
    SqlitePrefsStore store(dir.Path());
    EXPECT_EQ(store.GetString("count"), std::to_string(2 * kUpdates));
}

namespace {

constexpr int kKeys = 12;

struct Value {
    bool present = false;
    bool isText = false;
    std::string text;
    std::int32_t number = 0;
    bool operator==(const Value&) const = default;
};

std::string Describe(const Value& v) {
    if (!v.present) return "missing";
    if (!v.isText) return Numbered("int ", v.number);
    return Numbered("text of ", static_cast<long long>(v.text.size())) + " bytes \"" +
           v.text.substr(0, 24) + "\"";
}

struct Op {
    enum class Kind { Text, Number, Delete, Flush } kind;
    int key = 0;
    std::string text;
    std::int32_t number = 0;
};

// The child's stream of writes, which the parent regenerates to know what was set. Texts vary
// from a few bytes to several pages, so a half-written one would show.
Op Plan(std::uint32_t round, std::uint32_t index) {
    std::mt19937 rng(round * 1000003u + index * 7919u + 17u);
    Op op;
    op.key = static_cast<int>(rng() % kKeys);
    const unsigned pick = rng() % 20;
    op.kind = pick < 11   ? Op::Kind::Text
              : pick < 17 ? Op::Kind::Number
              : pick < 19 ? Op::Kind::Delete
                          : Op::Kind::Flush;
    if (op.kind == Op::Kind::Text) {
        const size_t length = rng() % 4 == 0 ? 4000 + rng() % 20000 : rng() % 200;
        op.text = Numbered(Numbered("r", round) + "i", index) + ":";
        while (op.text.size() < length) op.text.push_back(static_cast<char>('a' + rng() % 26));
    }
    op.number = static_cast<std::int32_t>(round * 100000 + index);
    return op;
}

bool ApplyTo(PrefsStore& store, const Op& op) {
    const std::string key = Numbered("k", op.key);
    switch (op.kind) {
        case Op::Kind::Text:
            return store.SetString(key, op.text);
        case Op::Kind::Number:
            return store.SetInt(key, op.number);
        case Op::Kind::Delete:
            return store.DeleteKey(key);
        case Op::Kind::Flush:
            return store.Flush();
    }
    return false;
}

void ApplyTo(std::vector<Value>& model, const Op& op) {
    Value& v = model[op.key];
    switch (op.kind) {
        case Op::Kind::Text:
            v = {true, true, op.text, 0};
            break;
        case Op::Kind::Number:
            v = {true, false, {}, op.number};
            break;
        case Op::Kind::Delete:
            v = {};
            break;
        case Op::Kind::Flush:
            break;
    }
}

Value Read(const PrefsStore& store, int index) {
    const std::string key = Numbered("k", index);
    if (!store.HasKey(key)) return {};
    // Neither default is a value the stream ever writes.
    std::string text = store.GetString(key, "\x01");
    if (text != "\x01") return {true, true, std::move(text), 0};
    return {true, false, {}, store.GetInt(key, std::numeric_limits<std::int32_t>::min())};
}

}  // namespace

// A child streams writes and is killed at a random point; every value whose set had returned
// (the child reports each through a pipe) must be there, whole. The one write under way when
// the kill came may or may not have landed.
TEST(SqlitePrefsStoreProcesses, KilledWriterLosesNoReturnedSetAndTearsNoValue) {
    const char* seedText = std::getenv("ORBIT_PREFS_CRASH_SEED");
    const std::uint32_t seed =
        seedText ? static_cast<std::uint32_t>(std::atoi(seedText)) : 20240611u;
    SCOPED_TRACE(Numbered("seed ", seed) + " (ORBIT_PREFS_CRASH_SEED)");
    constexpr std::uint32_t kRounds = 16;
    std::mt19937 rng(seed);
    TempDir dir;
    std::vector<Value> expected(kKeys);

    for (std::uint32_t round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(Numbered("round ", round));
        // Reports to wait for (none: the kill comes while the child opens the store), then a
        // random pause so the kill lands anywhere inside the next write, even after it returned.
        const int killAfter = round % 5 == 0 ? 0 : 1 + static_cast<int>(rng() % 40);
        const auto pause = std::chrono::microseconds(rng() % 1500);
        int progress[2];
        ASSERT_EQ(pipe(progress), 0);
        const pid_t pid = Spawn([&] {
            close(progress[0]);
            SqlitePrefsStore store(dir.Path());
            if (!store.IsPersistent()) return 11;
            for (std::uint32_t i = 0; i < 1'000'000; ++i) {
                if (!ApplyTo(store, Plan(round, i))) return 12;
                if (write(progress[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) return 13;
            }
            return 0;
        });
        ASSERT_GT(pid, 0);
        close(progress[1]);

        std::int64_t last = -1;
        std::uint32_t index = 0;
        for (int reports = 0; reports < killAfter && ReadIndex(progress[0], index); ++reports)
            last = index;
        std::this_thread::sleep_for(pause);
        kill(pid, SIGKILL);
        ASSERT_EQ(WaitFor(pid), 1000 + SIGKILL) << "the writer ended before it was killed";
        while (ReadIndex(progress[0], index)) last = index;
        close(progress[0]);

        for (std::int64_t i = 0; i <= last; ++i)
            ApplyTo(expected, Plan(round, static_cast<std::uint32_t>(i)));
        const Op underWay = Plan(round, static_cast<std::uint32_t>(last + 1));
        std::vector<Value> ifLanded = expected;
        ApplyTo(ifLanded, underWay);

        LogCapture log;
        SqlitePrefsStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        for (const LogLine& line : log.Lines()) ADD_FAILURE() << "reopening logged: " << line.text;
        std::vector<Value> actual(kKeys);
        for (int key = 0; key < kKeys; ++key) actual[key] = Read(store, key);
        if (actual == ifLanded) expected = ifLanded;
        for (int key = 0; key < kKeys; ++key)
            EXPECT_EQ(Describe(actual[key]), Describe(expected[key]))
                << "key k" << key << " after " << last + 1 << " returned sets";
        ASSERT_TRUE(actual == expected) << "a returned set was lost or a value torn";
    }
}
