/*
 * Checks that a process killed while saving leaves a whole record behind. A forked child writes
 * numbered records to a SQLite store and sends each number down a pipe once its save has returned;
 * the parent kills it, drains the pipe and compares the reopened store with the last number read.
 * The rounds share one directory, so each begins with what the previous kill left there.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "faults/save_numbers.h"
#include "faults/store_check.h"
#include "online/PlayFabManager.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"
#include "platform/json/json.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "testkit/web_skip.h"

using namespace engine;
using namespace game;
namespace fs = std::filesystem;

namespace {

// Saves the records `first`, `first` + 1... through the backend manager, reporting each save
// that has returned on `report`. Never returns.
[[noreturn]] void SaveForever(const fs::path& dir, int32_t first, int report) {
    // Built after the fork, so that no SQLite connection crosses it. No frame is run, so the
    // manager doesn't merge the stored copy into the numbered records.
    Engine engine;
    engine.SetService<PrefsStore>(std::make_unique<SqlitePrefsStore>(dir));
    engine.SetService<BackendClient>(std::make_unique<OfflineBackendClient>(engine));
    auto& backend = engine.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
    backend.Gdata = std::make_shared<GameData>();
    for (int32_t n = first;; ++n) {
        *backend.Gdata = faults::RecordNumber(n);
        backend.SendGameData();
        if (write(report, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(13);
    }
}

}  // namespace

// The saving process is killed at random moments; each time the stored record is the last
// save that returned or the one under way, whole, and the database is sound.
TEST(SaveCrash, KilledSaverLeavesTheOldOrTheNewRecordWholeInASoundStore) {
    SKIP_ON_THE_WEB("the saver that is killed is a second process");
    std::string pattern = (fs::path(testing::TempDir()) / "save-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = pattern;
    std::mt19937 rng(20261224u);
    constexpr int kKills = 30;
    int32_t kept = 0;  // the save found after the previous kill

    for (int round = 0; round < kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int savesFirst = static_cast<int>(rng() % 30);
        // Round 0 counts from 1,000,000 and round 1 from 2,000,000, so a number shows which round
        // wrote it.
        const int32_t first = (round + 1) * 1'000'000;
        const auto pause = std::chrono::microseconds(rng() % 2000);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(report[0]);
            SaveForever(dir, first, report[1]);
        }
        // With the parent's write end still open, the draining loop below would never reach the
        // end of the pipe.
        close(report[1]);
        int32_t last = kept, n = 0;
        for (int i = 0; i < savesFirst && read(report[0], &n, sizeof n) == sizeof n; ++i) last = n;
        std::this_thread::sleep_for(pause);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended before it was killed";
        while (read(report[0], &n, sizeof n) == sizeof n) last = n;
        close(report[0]);

        SqlitePrefsStore store(dir);
        ASSERT_TRUE(store.IsPersistent());
        // If 2,000,007 was the last number read, the store may hold it or 2,000,008; with no
        // number read this round, it holds the previous find or this round's first.
        const int32_t underWay = last == kept ? first : last + 1;
        if (last == 0 && !store.HasKey("GameData")) continue;  // killed before its first save
        const std::string text = store.GetString("GameData");
        GameData stored;
        ASSERT_NO_THROW(json::FromJson(text, stored)) << text;
        EXPECT_TRUE(stored.LevelCompleted == last || stored.LevelCompleted == underWay)
            << "last returned save " << last << ", stored " << text;
        // Taken from the store, not the pipe, since a save may be stored before it could be
        // reported.
        kept = stored.LevelCompleted;
        EXPECT_EQ(text, json::ToJson(faults::RecordAsSaved(stored.LevelCompleted, stored)));
        EXPECT_EQ(faults::IntegrityCheck(dir / SqlitePrefsStore::kFileName), "ok");
    }
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}
