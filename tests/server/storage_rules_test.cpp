// What a player may store and be called, and the state of the database file itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "server/backend_process.h"

namespace servertest {
namespace {

namespace fs = std::filesystem;

// Checks what the server accepts for storage by sending tables of cases and comparing the answers,
// then turns to the SQLite file on disk. The name and quota tests run on the fixture's database;
// in the quota test the rows build on one another, so their order matters. The SQLite tests make
// their own directories and work on the file directly, damaging it between two runs of the server
// or reading its permissions while the server is up.
class StorageRules : public StoreTest {};

TEST_P(StorageRules, ANameNeedsAVisibleCharacterAndNoInvisibleOnes) {
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    const Player player = LogIn(server, "named-player");
    struct Name {
        const char* what;
        std::string name;
        bool allowed;
    };
    // The pairs mark the borders of the rule. Four combining marks on a letter pass and a fifth
    // does not, with the count starting afresh at the next letter. A zero-width joiner is refused
    // alone but accepted between emoji.
    const Name rows[] = {
        {"spaces only", "   ", false},
        {"an ideographic space only", "\u3000", false},
        {"a zero-width space", "\u200b", false},
        {"a zero-width space inside", "A\u200bB", false},
        {"a Hangul filler", "\u3164", false},
        {"a half-width Hangul filler", "\uffa0", false},
        {"a byte-order mark", "\ufeff", false},
        {"a soft hyphen", "\u00ad", false},
        {"a word joiner beside a letter", "A\u2060", false},
        {"a tag character", "A\U000E0041", false},
        {"a braille blank", "\u2800", false},
        {"31 stacked marks",
         "a" +
             [] {
                 std::string marks;
                 for (int i = 0; i < 31; ++i) marks += "\u0336";
                 return marks;
             }(),
         false},
        {"5 marks on one letter", "a\u0336\u0336\u0336\u0336\u0336", false},
        {"a lone zero-width joiner", "\u200d", false},
        {"a plain name", "Ada", true},
        {"spaces around a name", " Ada ", true},
        {"accents", "Jos\u00e9 \u00c5sa", true},
        {"4 marks on one letter, 4 on the next",
         "a\u0336\u0336\u0336\u0336b\u0336\u0336\u0336\u0336", true},
        {"CJK", "\u674e\u5c0f\u9f99", true},
        {"an emoji with its variation selector", "\u2764\ufe0f", true},
        {"an emoji family joined by zero-width joiners",
         "\U0001F468\u200d\U0001F469\u200d\U0001F467", true},
    };
    for (const Name& row : rows) {
        const Answer answer =
            server.Post("/v1/player/display-name", {{"titleId", kTitle}, {"displayName", row.name}},
                        player.ticket);
        if (row.allowed) {
            EXPECT_EQ(answer.status, 200) << row.what << ": " << answer.body.dump();
            // The name must come back exactly as sent, so " Ada " keeps its spaces. The default
            // stands in when the field is absent, giving a failed comparison and not an exception.
            EXPECT_EQ(answer.body.value("displayName", ""), row.name) << row.what;
        } else {
            EXPECT_EQ(answer.Code(), "InvalidDisplayName") << row.what;
        }
    }
}

TEST_P(StorageRules, AWriteThatWouldPassTheQuotaIsRefusedAndWritesNothing) {
    // A quota of 100 bytes, keys and values together.
    BackendProcess server(db, {"--data-quota", "100"});
    ASSERT_TRUE(server.Started());
    const Player player = LogIn(server, "quota-player");
    struct Step {
        const char* what;
        Json data;
        std::string code;  // empty: written
        size_t storedBytes;
    };
    // Sizes are key plus value: a takes 1 + 59 = 60 and b 1 + 39 = 40, which makes 100. An empty
    // value still costs its key, so c would make 101. Replacing a value counts only the new one: a
    // shrunk to 1 + 9 leaves 50, and f with its one byte makes 52.
    const Step steps[] = {
        {"60 bytes", {{"a", std::string(59, 'x')}}, "", 60},
        {"to exactly the quota", {{"b", std::string(39, 'x')}}, "", 100},
        {"one byte more", {{"c", ""}}, "UserDataQuotaExceeded", 100},
        {"a value grown by a byte", {{"a", std::string(60, 'x')}}, "UserDataQuotaExceeded", 100},
        {"a small key beside one that passes it, all or nothing",
         {{"d", ""}, {"e", std::string(200, 'x')}},
         "UserDataQuotaExceeded",
         100},
        {"the same size again", {{"a", std::string(59, 'y')}}, "", 100},
        {"a value shrunk, then room again", {{"a", std::string(9, 'y')}}, "", 50},
        {"two bytes more of a new key", {{"f", "z"}}, "", 52},
    };
    for (const Step& step : steps) {
        const Answer answer = server.Post(
            "/v1/player/data/update", {{"titleId", kTitle}, {"data", step.data}}, player.ticket);
        EXPECT_EQ(answer.Code(), step.code) << step.what << ": " << answer.body.dump();
        EXPECT_EQ(answer.status, step.code.empty() ? 200 : 400) << step.what;
        // Read back after refused steps too, which shows that a refusal stored nothing, not even
        // the small key d that came with the oversized e.
        const Answer stored =
            server.Post("/v1/player/data/get", {{"titleId", kTitle}}, player.ticket);
        size_t bytes = 0;
        for (const Json& entry : stored.body["data"])
            bytes +=
                entry["key"].get<std::string>().size() + entry["value"].get<std::string>().size();
        EXPECT_EQ(bytes, step.storedBytes) << step.what;
    }
}

INSTANTIATE_FOR_EVERY_STORE(StorageRules);

std::string Contents(const fs::path& file) {
    // Binary mode, so that the bytes are compared as they are on disk.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A SQLite file with a few players in it, closed.
fs::path FilledFile(const TestDatabase& db) {
    BackendProcess server(db);
    EXPECT_TRUE(server.Started());
    // 20 values of 3000 bytes are 60000 bytes, about 15 pages of 4096, so the pages damaged below
    // exist.
    for (int i = 0; i < 20; ++i) {
        const Player player = LogIn(server, "filled-player-" + std::to_string(i));
        server.Post("/v1/player/data/update",
                    {{"titleId", kTitle}, {"data", {{"GameData", std::string(3000, 'g')}}}},
                    player.ticket);
    }
    // The server has to be gone before the file is used: on the last close SQLite moves what its
    // write-ahead log holds into the main file. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_EQ(server.Terminate(), 0);
    return db.Location();
}

TEST(SqliteFile, ADamagedFileIsRefusedInOneLineAndLeftUnchanged) {
    struct Damage {
        const char* what;
        size_t offset;  // where 512 bytes of garbage go; 0: none
        bool starts;
    };
    // SQLite numbers pages from 1, so page 3 begins at 2 * 4096 = 8192 and page 5 at 16384. The
    // garbage covers the start of the page, where its header is.
    const Damage rows[] = {
        {"an intact file", 0, true},
        {"page 3 overwritten", 2 * 4096, false},
        {"page 5 overwritten", 4 * 4096, false},
    };
    for (const Damage& row : rows) {
        // A new directory and file for each row, so one row's damage does not reach the next.
        TempDir dir;
        TestDatabase db(StoreKind::Sqlite, dir.Path());
        const fs::path file = FilledFile(db);
        if (row.offset > 0) {
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            out.seekp(static_cast<std::streamoff>(row.offset));
            out << std::string(512, '\x5a');
        }
        // The intact row is the control: a file filled in the same way does open, so the refusals
        // below come from the damage.
        if (row.starts) {
            BackendProcess server(db);
            EXPECT_TRUE(server.Started()) << row.what << ": " << server.Log();
            continue;
        }
        // Taken after the damage and before the run, so any difference later is the server's
        // doing.
        const std::string before = Contents(file);
        const ProgramRun run = RunBackend({"--db", file.string(), "--listen", "127.0.0.1:0"});
        EXPECT_EQ(run.status, 1) << row.what;
        EXPECT_NE(run.output.find("damaged"), std::string::npos) << row.what << run.output;
        // One newline means one line of output in all, with nothing printed before or after the
        // message.
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
        EXPECT_EQ(Contents(file), before) << row.what << ": the file was changed";
    }
}

TEST(SqliteFile, TheDatabaseAndItsWalAndShmAreTheOwnersOnly) {
    TempDir dir;
    TestDatabase db(StoreKind::Sqlite, dir.Path());
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    // A login writes to the database while the server runs. The server must stay up for the checks
    // below, since SQLite normally removes the -wal and -shm files on the last close.
    LogIn(server, "private-player");
    for (const char* suffix : {"", "-wal", "-shm"}) {
        struct stat info {};
        ASSERT_EQ(stat((db.Location() + suffix).c_str(), &info), 0) << suffix;
        // The mask drops the file type bits and keeps the permissions; 0600 is read and write for
        // the owner and nothing for anyone else.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << "backend.db" << suffix;
    }
}

}  // namespace
}  // namespace servertest
