/*
 * Checks how PlayFabManager loads, merges and writes back the progress stored under GameData while
 * no login has succeeded. A test puts text or a raw value in the store, then starts the manager,
 * whose first frame reads it into the shared record; the record, the store and the log are
 * compared afterwards. The store must be filled before that frame. The fixture's loops over cases
 * call SetUp by hand and unload the scene at the end, so one case's store, manager and log lines
 * don't reach the next.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/PlayFabManager.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "testkit/temp_dir.h"

using namespace engine;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 64;

// The name is optional because a missing name and an empty one merge differently.
GameData Record(int32_t level, int32_t mode2, int32_t score, int32_t coins, int32_t cash,
                std::optional<std::string> name, bool nameSet) {
    GameData data;
    data.LevelCompleted = level;
    data.LevelMode2 = mode2;
    data.TotalScores = score;
    data.Coins = coins;
    data.Cash = cash;
    data.PlayerName = std::move(name);
    data.SetPlayerName = nameSet;
    return data;
}

// A scene with the backend manager on the run's record, a store that may hold a saved copy,
// and the offline backend; the manager loads the copy on the first frame.
class SavedProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PlayFabManager::Instance.Reset();
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        engine.SetService<BackendClient>(std::make_unique<OfflineBackendClient>(engine));
    }
    // The live record is filled and handed over before the frame, since the manager loads and
    // merges the stored copy on it.
    void Start(const GameData& live) {
        *data = live;
        backend = &engine.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
        backend->Gdata = data;
        engine.Frame(kFrame);
    }
    static std::string Stored() { return Prefs::GetString("GameData"); }

    // Declared before the engine, so it is destroyed after it and is still there while the engine
    // shuts down.
    LogCapture log;
    Engine engine;
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    PlayFabManager* backend = nullptr;
};

// Comparing the JSON text covers the saved fields in one check and prints both records when it
// fails.
std::string Describe(const GameData& d) {
    return json::ToJson(d);
}

}  // namespace

TEST_F(SavedProgressTest, StoredCopyMergesByTheLargerValueFieldByField) {
    struct Case {
        const char* what;
        GameData live;
        std::string stored;
        GameData merged;
    };
    const GameData bo = Record(3, 4, 30, 2, 5, "Bo", true);
    // In the first case below, live 1, 6, 3, 4, 50 and stored 5, 2, 90, 1, 70 merge to 5, 6, 90,
    // 4, 70: each counter is compared on its own, so the result may mix both records.
    const std::vector<Case> cases = {
        {"higher counters are taken, lower ones ignored, mode 2 included",
         Record(1, 6, 3, 4, 50, std::nullopt, false),
         R"({"LevelCompleted":5,"LevelMode2":2,"TotalScores":90,"Coins":1,"Cash":70})",
         Record(5, 6, 90, 4, 70, std::nullopt, false)},
        {"missing members change nothing", bo, R"({"LevelMode2":8})",
         Record(3, 8, 30, 2, 5, "Bo", true)},
        {"an empty object changes nothing", bo, "{}", bo},
        {"a null name leaves the live one", bo, R"({"PlayerName":null,"Coins":9})",
         Record(3, 4, 30, 9, 5, "Bo", true)},
        {"an empty name counts as present", bo, R"({"PlayerName":""})",
         Record(3, 4, 30, 2, 5, "", true)},
        {"a name arrives where there was none", Record(0, 0, 0, 0, 0, std::nullopt, false),
         R"({"PlayerName":"Ann","SetPlayerName":true})", Record(0, 0, 0, 0, 0, "Ann", true)},
        {"a stored false never clears a live true", bo, R"({"SetPlayerName":false})", bo},
        {"unknown members and the name are ignored", bo,
         R"({"LevelCompleted":7,"Gems":9,"Extra":{"a":[1,2]},"name":"Other"})",
         Record(7, 4, 30, 2, 5, "Bo", true)},
        {"a previous save reads back as itself", bo, json::ToJson(bo), bo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Prefs::SetString("GameData", c.stored);
        Start(c.live);
        EXPECT_EQ(Describe(*data), Describe(c.merged));
        // Written back at once, in the current form, the record's name last.
        EXPECT_EQ(Stored(), json::ToJson(c.merged));
        EXPECT_TRUE(Stored().ends_with(R"(,"name":"GameData"})")) << Stored();
        // Only a copy that can't be read is put aside under this key.
        EXPECT_FALSE(Prefs::HasKey(PlayFabManager::kUnreadableKey));
        EXPECT_EQ(log.Count(LogLevel::Info, "Updating Data From Server"), 1);
        // The counts above are exact, so the lines of this case must go before the next.
        log.Clear();
        engine.UnloadSceneObjects();
    }
}

TEST_F(SavedProgressTest, UnreadableStoredCopyIsKeptAsideAndTheGameGoesOn) {
    const GameData live = Record(2, 1, 20, 0, 3, "Bo", true);
    // Texts that fail in different ways, such as a fraction, a number above the int32 limit of
    // 2147483647, a wrong type or a byte that isn't UTF-8. None of them may change the live
    // record.
    const std::vector<std::string> unreadable = {
        "garbage{",
        "",
        "[1,2,3]",
        R"({"LevelCompleted":1.5})",
        R"({"Cash":99999999999})",
        R"({"LevelCompleted":9,"PlayerName":7})",  // all or nothing: level 9 is not taken
        "{\"PlayerName\":\"\xff\"}",
    };
    for (const std::string& text : unreadable) {
        SCOPED_TRACE(text);
        SetUp();
        Prefs::SetString("GameData", text);
        Start(live);
        EXPECT_EQ(Describe(*data), Describe(live));
        EXPECT_EQ(Stored(), json::ToJson(live));
        // The fallback (none) tells a key that was never written from one holding the old text.
        EXPECT_EQ(Prefs::GetString(PlayFabManager::kUnreadableKey, "(none)"), text);
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "\"GameData.unreadable\""), 1);
        log.Clear();
        engine.UnloadSceneObjects();
    }
}

// The name entry takes 16 characters; a longer stored name (another build, or edited by hand)
// is cut to them when read, on a character's edge, with a warning.
TEST_F(SavedProgressTest, StoredNameLongerThanTheNameEntryAllowsIsCutWithAWarning) {
    std::string accented;  // "é" is two bytes
    for (int i = 0; i < 16; ++i) accented += "\xc3\xa9";
    struct Case {
        std::string stored, read;
    };
    // The first name has 21 letters and keeps A to P. The second has 17 characters in 34 bytes and
    // keeps 16 in 32, so the limit counts characters, not bytes. The third has exactly 16 and
    // passes whole.
    const std::vector<Case> cases = {
        {"ABCDEFGHIJKLMNOPQRSTU", "ABCDEFGHIJKLMNOP"},
        {accented + "\xc3\xa9", accented},
        {"Sixteen chars ok", "Sixteen chars ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        SetUp();
        Prefs::SetString("GameData", R"({"PlayerName":")" + c.stored + R"("})");
        // The live record has no name, so the name found afterwards came from the store.
        Start(Record(0, 0, 0, 0, 0, std::nullopt, false));
        EXPECT_EQ(data->PlayerName, std::optional<std::string>(c.read));
        EXPECT_EQ(log.Count(LogLevel::Warning, "longer than the name entry allows"),
                  c.read == c.stored ? 0 : 1);
        log.Clear();
        engine.UnloadSceneObjects();
    }
}

TEST_F(SavedProgressTest, EmptyStoreWritesNothingUntilTheFirstSaveAndThePushFailureKeepsIt) {
    Start(Record(0, 0, 0, 0, 0, std::nullopt, false));
    for (int i = 0; i < 5; ++i) engine.Frame(kFrame);
    EXPECT_FALSE(Prefs::HasKey("GameData"));
    EXPECT_FALSE(log.Contains("Updating Data From Server"));

    data->LevelCompleted = 1;
    backend->SendGameData();
    const std::string text = json::ToJson(*data);
    // The local copy is stored even though the push is refused for want of a login.
    EXPECT_EQ(Stored(), text);
    // Logged, then the offline backend refuses the push with a line of its own.
    ASSERT_EQ(log.Count(LogLevel::Info, text), 1);
    EXPECT_TRUE(log.Contains("no login has succeeded"));
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, ""), 0);
}

TEST_F(SavedProgressTest, StatisticWaitsForALoginAndNamesAreStoredBeforeTheRefusedUpdate) {
    Start(Record(0, 0, 40, 0, 0, "Cy", true));
    backend->UpdatePlayerStat("TotalScore", 40);
    // The streamed text is evaluated only when the check fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    backend->UpdatePlayerDisplayName();
    EXPECT_TRUE(log.Contains("Setting player display name"));
    EXPECT_EQ(Stored(), json::ToJson(*data));
    EXPECT_FALSE(log.Contains("Update Player Name Error"));
    EXPECT_EQ(PlayFabManager::Name(PlayFabManager::PlayFabStats::GameData), "GameData");
    EXPECT_EQ(PlayFabManager::Name(PlayFabManager::PlayFabStats::TotalScore), "TotalScore");
}

namespace {

// The type and the bytes (as hex) of what `key` holds in the store file.
std::string TypeAndHex(const std::filesystem::path& file, const char* key) {
    // Reads the file through SQLite itself, since the type would be lost in a string from the
    // store. The value X'7B7D00FF' comes back as "blob 7B7D00FF".
    sqlite3* db = nullptr;
    std::string found = "cannot open";
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* row = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT typeof(value) || ' ' || hex(value) FROM prefs WHERE key = ?1",
                           -1, &row, nullptr);
        sqlite3_bind_text(row, 1, key, -1, SQLITE_STATIC);
        // The text is copied into found before finalize, which frees the column's memory.
        found = sqlite3_step(row) == SQLITE_ROW
                    ? reinterpret_cast<const char*>(sqlite3_column_text(row, 0))
                    : "missing";
        sqlite3_finalize(row);
    }
    sqlite3_close(db);
    return found;
}

}  // namespace

// Another program (or a damaged copy) may leave "GameData" as any type; the game keeps it
// aside exactly, type and bytes, before its own record replaces it.
TEST(SavedProgressStore, StoredValueOfAnyTypeIsKeptAsideByteForByteWithItsType) {
    // SQL expressions pasted into the insert below: valid JSON but as a blob, a blob with a zero
    // byte in it, an integer one above the int32 limit, a real, and JSON cut short.
    const std::vector<std::string> values = {
        "CAST('{\"LevelCompleted\":5}' AS BLOB)",
        "X'7B7D00FF'",
        "2147483648",
        "1.5",
        "'{\"LevelCompleted\":'",
    };
    for (const std::string& value : values) {
        SCOPED_TRACE(value);
        testkit::TempDir dir("saved-progress");
        // Opening the store once creates the file and its prefs table for the raw insert.
        const std::filesystem::path file = dir.Path() / SqlitePrefsStore::kFileName;
        { SqlitePrefsStore create(dir.Path()); }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string insert = "INSERT INTO prefs VALUES('GameData', " + value + ")";
        ASSERT_EQ(sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = TypeAndHex(file, "GameData");

        LogCapture log;
        {
            Engine engine;
            engine.SetService<PrefsStore>(std::make_unique<SqlitePrefsStore>(dir.Path()));
            engine.SetService<BackendClient>(std::make_unique<OfflineBackendClient>(engine));
            auto& backend = engine.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
            backend.Gdata = std::make_shared<GameData>(Record(2, 0, 20, 0, 0, "Bo", true));
            engine.Frame(kFrame);
        }
        // The engine's block has ended, so the store is closed and the file is read as the game
        // left it.
        EXPECT_EQ(TypeAndHex(file, PlayFabManager::kUnreadableKey), before);
        EXPECT_EQ(log.Count(LogLevel::Warning, "\"GameData.unreadable\""), 1);
        SqlitePrefsStore reopened(dir.Path());
        EXPECT_EQ(reopened.GetString("GameData"), json::ToJson(Record(2, 0, 20, 0, 0, "Bo", true)));
    }
}
