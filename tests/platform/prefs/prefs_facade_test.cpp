/*
 * Drives the static Prefs calls in four settings: a memory store registered as PrefsStore, a
 * SQLite store registered under its own type, an engine with no store, and no engine. Creating an
 * Engine is enough for Prefs to find it, so its scope decides which values a call reaches. A
 * LogCapture taken before the calls shows whether they warned.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "temp_dir.h"

using namespace engine;

TEST(PrefsFacade, UsesTheEnginesStoreAndSaveFlushesIt) {
    Engine engine;
    auto& store = engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
    LogCapture log;

    EXPECT_TRUE(Prefs::SetString("sounds_settings_key", "False"));
    EXPECT_TRUE(Prefs::SetInt("SetPlayerName", 1));
    EXPECT_EQ(store.GetString("sounds_settings_key"), "False");
    EXPECT_EQ(Prefs::GetInt("SetPlayerName"), 1);
    EXPECT_TRUE(Prefs::HasKey("sounds_settings_key"));
    EXPECT_TRUE(Prefs::DeleteKey("sounds_settings_key"));
    EXPECT_FALSE(store.HasKey("sounds_settings_key"));
    EXPECT_EQ(Prefs::GetString("sounds_settings_key", "True"), "True");

    EXPECT_TRUE(Prefs::Save());
    EXPECT_EQ(static_cast<MemoryPrefsStore&>(store).FlushCount(), 1);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PrefsFacade, FindsAFileStoreInstalledUnderItsOwnType) {
    // Declared outside the block so the directory outlives the engine and its store; the last
    // check then opens the same directory again and can only read what reached the disk.
    prefs_test::TempDir dir;
    {
        Engine engine;
        engine.SetService<SqlitePrefsStore>(std::make_unique<SqlitePrefsStore>(dir.Path()));
        LogCapture log;
        EXPECT_TRUE(Prefs::SetString("name", "Ann"));
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(SqlitePrefsStore(dir.Path()).GetString("name"), "Ann");
}

TEST(PrefsFacade, WithoutAStoreWarnsOnceAndKeepsValuesForThatEngine) {
    LogCapture log;
    {
        Engine engine;
        EXPECT_FALSE(Prefs::HasKey("GameData"));
        EXPECT_TRUE(Prefs::SetString("GameData", "{}"));
        EXPECT_EQ(Prefs::GetString("GameData"), "{}");
        EXPECT_TRUE(Prefs::Save());
        EXPECT_EQ(log.Count(LogLevel::Warning, "no preference store"), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    Engine next;
    EXPECT_FALSE(Prefs::HasKey("GameData"));
}

TEST(PrefsFacade, WithoutAnEngineWarnsOnceAndDoesNotCrash) {
    // An engine left alive by another test would send these calls down a different path, so stop
    // here.
    ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
    LogCapture log;
    EXPECT_EQ(Prefs::GetInt("SetPlayerName", 4), 4);
    EXPECT_TRUE(Prefs::SetInt("SetPlayerName", 1));
    EXPECT_EQ(Prefs::GetInt("SetPlayerName"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no engine"), 1);
}
