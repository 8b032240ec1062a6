#include "app/runner/save_notice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/background_prefs_store.h"
#include "platform/prefs/lock_holder.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/prefs/temp_dir.h"

using namespace engine;

namespace {

struct Band {
    std::vector<std::string> shown;
    std::function<void(std::string)> Show() {
        return [this](std::string text) { shown.push_back(std::move(text)); };
    }
};

}  // namespace

// The band goes up with the reason while a save cannot be stored, stays while nothing changes,
// and comes down once the save has landed.
TEST(SaveNotice, BandShowsTheFailedSavesReasonUntilItLands) {
    prefs_test::TempDir dir;
    LogCapture log;
    BackgroundPrefsStore store(std::make_unique<SqlitePrefsStore>(dir.Path(), 50));
    Band band;
    app::SaveNotice notice(store, band.Show());
    const std::string file = (dir.Path() / SqlitePrefsStore::kFileName).string();

    prefs_test::LockHolder lock(file);
    store.SetString("GameData", "{}");
    store.WaitUntilTried();
    notice.Update();
    notice.Update();
    ASSERT_EQ(band.shown.size(), 1u);
    EXPECT_EQ(band.shown[0],
              "Progress will not be kept: " + file + " cannot be written (database is locked)");

    lock.Release();
    store.SetString("GameData", "{\"Cash\":1}");
    store.WaitUntilTried();
    notice.Update();
    EXPECT_EQ(band.shown, (std::vector<std::string>{band.shown[0], ""}));
    EXPECT_EQ(app::FinishSaves(&store, 0), 0);
}

// A run that went well ends with 1 when its last save is still unstored; another status stays.
TEST(SaveNotice, RunWhoseLastSaveFailedEndsWithOneAndALine) {
    for (int status : {0, 2, 130}) {
        SCOPED_TRACE(status);
        prefs_test::TempDir dir;
        LogCapture log;
        BackgroundPrefsStore store(std::make_unique<SqlitePrefsStore>(dir.Path(), 50));
        prefs_test::LockHolder lock(dir.Path() / SqlitePrefsStore::kFileName);
        store.SetString("GameData", "{}");
        EXPECT_EQ(app::FinishSaves(&store, status), status == 0 ? 1 : status);
        EXPECT_EQ(log.Count(LogLevel::Error,
                            "progress was not kept: the last save could not be "
                            "written to"),
                  1);
    }
}
