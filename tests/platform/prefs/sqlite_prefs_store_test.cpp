/*
 * Tests how the SQLite store treats the file it finds: it creates a missing one, accepts an empty
 * one, moves an unusable one aside and starts afresh, and falls back to memory when the file
 * cannot be opened. Helpers prepare the directory, sometimes through a bare SQLite connection,
 * before the store opens it. The tests then compare the store's answers, the files left in the
 * directory and the captured log lines.
 */
#include "platform/prefs/sqlite_prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "temp_dir.h"

using namespace engine;
using prefs_test::ReadFile;
using prefs_test::TempDir;
using prefs_test::WriteFile;
namespace fs = std::filesystem;

namespace {

fs::path StoreFile(const TempDir& dir) {
    return dir.Path() / SqlitePrefsStore::kFileName;
}

// Builds a database the store did not make, with a bare connection.
void MakeDatabase(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // SQLite allocates the message, so it has to be released with sqlite3_free, which accepts null
    // when there was no error.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Returns the first column of the last row, as each row overwrites the one before. A NULL column,
// no rows or a failed open all give an empty string.
std::string QueryText(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    std::string text;
    if (sqlite3_open(file.string().c_str(), &db) == SQLITE_OK) {
        sqlite3_exec(
            db, sql,
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) = values[0] ? values[0] : "";
                // Any other result would make sqlite3_exec stop with an abort error.
                return 0;
            },
            &text, nullptr);
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on both
    // paths.
    sqlite3_close(db);
    return text;
}

// A store with enough values to span many pages, closed, then cut to `keepBytes`.
void MakeTruncatedStore(const TempDir& dir, double keepFraction) {
    {
        // The inner scope closes the store before the file is measured and cut.
        SqlitePrefsStore store(dir.Path());
        for (int i = 0; i < 60; ++i)
            ASSERT_TRUE(
                store.SetString(prefs_test::Numbered("key", i), std::string(2000, 'a' + i % 26)));
    }
    // A remaining write-ahead log could still hold pages that belong in the main file, and cutting
    // that file alone would then not give the damage wanted.
    ASSERT_FALSE(fs::exists(StoreFile(dir).string() + "-wal"));
    const auto size = fs::file_size(StoreFile(dir));
    fs::resize_file(StoreFile(dir), static_cast<std::uintmax_t>(size * keepFraction));
}

// Directory order is unspecified, so callers either expect a single file or sort what they read.
std::vector<fs::path> MovedAside(const TempDir& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        if (entry.path().filename().string().starts_with("prefs.db.bad-"))
            found.push_back(entry.path());
    return found;
}

// `make` puts one bad file at the store's path in a fresh directory; `name` labels the failure.
struct BadFileCase {
    const char* name;
    std::function<void(const TempDir&)> make;
};

// The cases go from bytes that are no database, through damaged stores, to valid databases with
// the wrong contents.
std::vector<BadFileCase> BadFiles() {
    return {
        {"garbage",
         [](const TempDir& dir) {
             std::string bytes(8192, '\0');
             // The pattern starts with byte 7, then 138, then 13 (269 wrapped to a byte), so it
             // cannot match the text that opens a SQLite file.
             for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 131 + 7);
             WriteFile(StoreFile(dir), bytes);
         }},
        {"text file", [](const TempDir& dir) { WriteFile(StoreFile(dir), "name=Ann\n"); }},
        {"header only",
         [](const TempDir& dir) {
             // The length keeps the NUL that belongs to SQLite's 16-byte signature. The signature
             // is right, but nothing follows it.
             WriteFile(StoreFile(dir), std::string("SQLite format 3\0", 16));
         }},
        {"truncated to half", [](const TempDir& dir) { MakeTruncatedStore(dir, 0.5); }},
        {"truncated inside the header", [](const TempDir& dir) { MakeTruncatedStore(dir, 0.005); }},
        {"another program's database",
         [](const TempDir& dir) {
             // A sound database that opens without error, so only its contents can show that it is
             // not a preference store.
             MakeDatabase(StoreFile(dir),
                          "CREATE TABLE scores(name TEXT, score INTEGER);"
                          "INSERT INTO scores VALUES('Ann', 3);");
         }},
        {"a later layout of ours",
         [](const TempDir& dir) {
             // Same application id as the next case but a higher user_version, with a table of
             // another name.
             MakeDatabase(StoreFile(dir),
                          "PRAGMA application_id=1332891750; PRAGMA user_version=2;"
                          "CREATE TABLE prefs2(k, v);");
         }},
        {"our marks on a foreign table",
         [](const TempDir& dir) {
             // The table has the right name but no value column, so the two marks alone must not
             // be enough to accept the file.
             MakeDatabase(StoreFile(dir),
                          "PRAGMA application_id=1332891750; PRAGMA user_version=1;"
                          "CREATE TABLE prefs(key TEXT PRIMARY KEY);");
         }},
    };
}

}  // namespace

TEST(SqlitePrefsStore, NewStoreIsOneWriteAheadLoggedFileInTheDataDir) {
    TempDir dir;
    // Neither directory level exists yet, so the store has to create both.
    const fs::path dataDir = dir.Path() / "nested" / "data";
    SqlitePrefsStore store(dataDir);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.FilePath(), dataDir / "prefs.db");
    ASSERT_TRUE(store.SetString("name", "Ann"));
    // Queried through a second connection while the store is still open, so the answers come from
    // the database and not from the store's own memory. No Flush was needed for the value to be
    // visible.
    EXPECT_EQ(QueryText(store.FilePath(), "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(QueryText(store.FilePath(), "SELECT value FROM prefs WHERE key = 'name'"), "Ann");
}

TEST(SqlitePrefsStore, EmptyFileIsANewStoreWithoutWarning) {
    TempDir dir;
    // SQLite takes a zero-byte file for a new database, so nothing is lost and nothing needs
    // moving.
    WriteFile(StoreFile(dir), "");
    LogCapture log;
    SqlitePrefsStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("SetPlayerName", 1));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(MovedAside(dir).empty());
}

TEST(SqlitePrefsStore, UnusableFileIsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    // The name carries a UTC-style time to the second, as in prefs.db.bad-20240102T030405Z.
    const std::regex asideName(R"(prefs\.db\.bad-\d{8}T\d{6}Z)");
    for (const BadFileCase& c : BadFiles()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir);
        // An ASSERT inside a helper leaves only that helper, so the test has to stop itself when
        // the file could not be prepared.
        if (testing::Test::HasFatalFailure()) return;
        const std::string original = ReadFile(StoreFile(dir));

        LogCapture log;
        {
            SqlitePrefsStore store(dir.Path());
            EXPECT_TRUE(store.IsPersistent());
            // The truncated stores once held this key; the new store must not salvage part of the
            // old contents.
            EXPECT_FALSE(store.HasKey("key1"));
            EXPECT_TRUE(store.SetString("after", "recovered"));
        }
        const std::vector<fs::path> aside = MovedAside(dir);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(std::regex_match(aside[0].filename().string(), asideName))
            << aside[0].filename();
        EXPECT_TRUE(ReadFile(aside[0]) == original) << "the moved file must keep its bytes";

        ASSERT_EQ(log.Lines().size(), 1u);
        const LogLine& line = log.Lines()[0];
        EXPECT_EQ(line.level, LogLevel::Warning);
        // The trailing space matters: the moved file's path begins with the store's path, so
        // without it that path alone would satisfy the check.
        EXPECT_NE(line.text.find(StoreFile(dir).string() + " "), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(aside[0].string()), std::string::npos) << line.text;

        // Drops the first warning, so the check below sees only what the second opening logs.
        log.Clear();
        SqlitePrefsStore reopened(dir.Path());
        EXPECT_EQ(reopened.GetString("after"), "recovered");
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(MovedAside(dir).size(), 1u);
    }
}

TEST(SqlitePrefsStore, RepeatedRecoveriesKeepEveryMovedFile) {
    TempDir dir;
    LogCapture log;
    for (const char* bytes : {"first bad file", "second bad file", "third bad file"}) {
        // Overwrites the working store that the previous round left in place.
        WriteFile(StoreFile(dir), bytes);
        // The rounds can fall within the same second, so a time stamp alone would not keep the
        // moved files' names apart.
        SqlitePrefsStore store(dir.Path());
        EXPECT_TRUE(store.IsPersistent());
    }
    std::vector<std::string> kept;
    for (const fs::path& path : MovedAside(dir)) kept.push_back(ReadFile(path));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept,
              (std::vector<std::string>{"first bad file", "second bad file", "third bad file"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "moved it to"), 3);
}

// Here something other than a bad file blocks the path. The store must leave it where it is, log
// one error and serve values from memory for as long as it lives.
TEST(SqlitePrefsStore, StoreThatCannotOpenItsFileKeepsValuesInMemoryAndTouchesNothing) {
    struct Case {
        const char* name;
        std::function<fs::path(const TempDir&)> make;  // returns the data dir to use
    };
    const Case cases[] = {
        {"data dir is a file",
         [](const TempDir& dir) {
             WriteFile(dir.Path() / "data", "not a directory");
             return dir.Path() / "data";
         }},
        {"store file is a directory",
         [](const TempDir& dir) {
             fs::create_directory(StoreFile(dir));
             return dir.Path();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path dataDir = c.make(dir);
        LogCapture log;
        SqlitePrefsStore store(dataDir);
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_TRUE(store.FilePath().empty());
        EXPECT_EQ(log.Count(LogLevel::Error, "kept for this run only"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
        EXPECT_TRUE(MovedAside(dir).empty());

        EXPECT_TRUE(store.SetString("name", "Ann"));
        EXPECT_TRUE(store.SetInt("SetPlayerName", 1));
        EXPECT_EQ(store.GetString("name"), "Ann");
        EXPECT_EQ(store.GetInt("SetPlayerName"), 1);
        // Flush succeeds although nothing is written to disk, so callers need no special case for
        // the fallback.
        EXPECT_TRUE(store.Flush());
    }
}
