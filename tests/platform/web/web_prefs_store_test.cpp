// The page's store: what is saved when, with the copies to IndexedDB ended by the test.
#include "platform/web/web_prefs_store.h"

#include <gtest/gtest.h>

#include <memory>

#include "../prefs/temp_dir.h"
#include "platform/core/log.h"
#include "platform/prefs/sqlite_prefs_store.h"

using namespace engine;

namespace {

class WebPrefsStoreTest : public testing::Test {
  protected:
    // Ends the copy that runs, as IndexedDB would.
    void EndCopy(const std::string& failure = "") {
        ASSERT_TRUE(copyRunning);
        copyRunning = false;
        store.SyncEnded(failure);
    }

    prefs_test::TempDir dir;
    int copiesStarted = 0;
    bool copyRunning = false;
    WebPrefsStore store{std::make_unique<SqlitePrefsStore>(dir.Path()), [this] {
                            EXPECT_FALSE(copyRunning) << "two copies at once";
                            copyRunning = true;
                            ++copiesStarted;
                        }};
};

TEST_F(WebPrefsStoreTest, AWriteIsSavedOnlyOnceACopyStartedAfterItCompletes) {
    ASSERT_TRUE(store.SetInt("Level", 2));
    EXPECT_EQ(copiesStarted, 1);
    EXPECT_FALSE(store.AllSaved()) << "saved before its copy completed";
    // Made while the first copy runs: that copy does not cover it.
    ASSERT_TRUE(store.SetString("Name", "Ann"));
    EndCopy();
    EXPECT_FALSE(store.AllSaved()) << "a write made during a copy counted as saved by it";
    EXPECT_EQ(copiesStarted, 2) << "the waiting write got no copy of its own";
    EndCopy();
    EXPECT_TRUE(store.AllSaved());
    EXPECT_EQ(store.GetString("Name"), "Ann");
}

TEST_F(WebPrefsStoreTest, WritesDuringACopyShareOneCopyAfterIt) {
    ASSERT_TRUE(store.SetInt("Coins", 1));
    for (int coins = 2; coins <= 20; ++coins) ASSERT_TRUE(store.SetInt("Coins", coins));
    ASSERT_TRUE(store.UpdateText("GameData", [](const StoredValue&) {
        return TextUpdate{"{}", ""};
    }));
    ASSERT_TRUE(store.DeleteKey("Old"));
    EndCopy();
    EndCopy();
    EXPECT_EQ(copiesStarted, 2);
    EXPECT_TRUE(store.AllSaved());
    store.Flush();
    EXPECT_EQ(copiesStarted, 2) << "a flush with everything saved started a copy";
}

TEST_F(WebPrefsStoreTest, AFailedCopyIsReportedOnceAndTriedAgainUntilOneLands) {
    LogCapture log;
    ASSERT_TRUE(store.SetInt("Level", 3));
    EndCopy("QuotaExceededError");
    EXPECT_EQ(store.Failure(), "QuotaExceededError");
    EXPECT_FALSE(store.AllSaved());
    EXPECT_FALSE(copyRunning) << "a failed copy was retried at once, in a loop";

    // The retry every second (and on hiding the page) fails the same way: one error line.
    store.Flush();
    EndCopy("QuotaExceededError");
    EXPECT_EQ(log.Count(LogLevel::Error, "QuotaExceededError"), 1);

    store.Flush();
    EndCopy();
    EXPECT_EQ(store.Failure(), "");
    EXPECT_TRUE(store.AllSaved());
    EXPECT_EQ(log.Count(LogLevel::Info, "the writes that had failed are stored"), 1);
}

TEST_F(WebPrefsStoreTest, AWriteDuringAFailingCopyIsCoveredByTheCopyAfterIt) {
    ASSERT_TRUE(store.SetInt("Level", 3));
    ASSERT_TRUE(store.SetInt("Level", 4));
    EndCopy("AbortError");
    // The waiting write's copy starts on its own and carries the failed one's writes too.
    ASSERT_TRUE(copyRunning);
    EndCopy();
    EXPECT_TRUE(store.AllSaved());
    EXPECT_EQ(store.Failure(), "");
}

}  // namespace
