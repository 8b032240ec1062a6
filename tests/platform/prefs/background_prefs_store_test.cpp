#include "platform/prefs/background_prefs_store.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lock_holder.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "temp_dir.h"

using namespace engine;
using prefs_test::LockHolder;
using prefs_test::TempDir;

namespace {

constexpr int kShortBusyMs = 50;

std::unique_ptr<BackgroundPrefsStore> Open(const TempDir& dir) {
    return std::make_unique<BackgroundPrefsStore>(
        std::make_unique<SqlitePrefsStore>(dir.Path(), kShortBusyMs));
}

}  // namespace

// The calls return while the file is locked and the reads see the writes at once; the failure
// is told once, and the writes land in their order when the lock goes.
TEST(BackgroundPrefsStore, WritesUnderAnotherProcesssLockWaitInOrderAndLandWhenItGoes) {
    TempDir dir;
    LogCapture log;
    auto store = Open(dir);
    LockHolder lock(dir.Path() / SqlitePrefsStore::kFileName);

    EXPECT_TRUE(store->SetString("a", "1"));
    EXPECT_TRUE(store->SetInt("b", 2));
    EXPECT_TRUE(store->SetString("a", "3"));
    EXPECT_EQ(store->GetString("a"), "3");
    EXPECT_EQ(store->GetInt("b"), 2);
    store->WaitUntilTried();
    EXPECT_EQ(store->Failure(), "database is locked");
    EXPECT_EQ(store->Failure(), "database is locked");
    EXPECT_EQ(log.Count(LogLevel::Error, "prefs: could not store \"a\": database is locked"), 1);

    lock.Release();
    EXPECT_EQ(store->Finish(), "");
    EXPECT_EQ(log.Count(LogLevel::Info, "are stored in"), 1);
    SqlitePrefsStore reopened(dir.Path());
    EXPECT_EQ(reopened.GetString("a"), "3");
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

// Another process holding the write lock while the game starts: the store still opens on the
// file, without waiting for the lock, with what the file holds; its writes land once it goes.
TEST(BackgroundPrefsStore, StoreLockedAtTheStartOpensOnTheFileWithWhatItHolds) {
    TempDir dir;
    SqlitePrefsStore(dir.Path()).SetString("progress", "level 3");
    LockHolder lock(dir.Path() / SqlitePrefsStore::kFileName);
    auto file = std::make_unique<SqlitePrefsStore>(dir.Path(), kShortBusyMs);
    ASSERT_TRUE(file->IsPersistent()) << "the locked store fell back to memory";
    BackgroundPrefsStore store(std::move(file));
    EXPECT_EQ(store.GetString("progress"), "level 3");

    store.SetString("progress", "level 4");
    lock.Release();
    EXPECT_EQ(store.Finish(), "");
    EXPECT_EQ(SqlitePrefsStore(dir.Path()).GetString("progress"), "level 4");
}

// The lock never goes: the end gives the reason, and writes after it stay in memory.
TEST(BackgroundPrefsStore, FinishUnderALockThatStaysGivesTheFailureAndDoesNotHang) {
    TempDir dir;
    LogCapture log;
    auto store = Open(dir);
    LockHolder lock(dir.Path() / SqlitePrefsStore::kFileName);
    store->SetString("kept", "no");
    EXPECT_EQ(store->Finish(), "database is locked");
    store->SetString("later", "memory");
    EXPECT_EQ(store->GetString("later"), "memory");
    store.reset();
    lock.Release();
    SqlitePrefsStore reopened(dir.Path());
    EXPECT_FALSE(reopened.HasKey("kept"));
    EXPECT_FALSE(reopened.HasKey("later"));
}

// The file's transaction sees what another writer stored meanwhile; the reads take its result,
// unless a newer write of the key has come since.
TEST(BackgroundPrefsStore, UpdateTextLandsOnWhatTheFileHoldsAndANewerWriteStillWins) {
    TempDir dir;
    auto store = Open(dir);
    ASSERT_TRUE(SqlitePrefsStore(dir.Path()).SetString("n", "5"));
    auto appendOne = [](const StoredValue& found) { return TextUpdate{found.bytes + "+1", {}}; };

    store->UpdateText("n", appendOne);
    // What the reads knew, or already the file's result if the writer thread was quicker.
    const std::string soon = store->GetString("n");
    EXPECT_TRUE(soon == "+1" || soon == "5+1") << soon;
    store->WaitUntilTried();
    EXPECT_EQ(store->GetString("n"), "5+1");

    store->UpdateText("n", appendOne);
    store->SetString("n", "newer");
    store->WaitUntilTried();
    EXPECT_EQ(store->GetString("n"), "newer");
    EXPECT_EQ(store->Finish(), "");
    EXPECT_EQ(SqlitePrefsStore(dir.Path()).GetString("n"), "newer");
}
