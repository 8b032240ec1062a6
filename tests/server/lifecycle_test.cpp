// The program's life: options, its log, and a stop on SIGTERM that loses no acknowledged write.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "server/backend_process.h"

namespace servertest {
namespace {

// Runs the server program as a process of its own and judges it from outside, by exit status,
// output, log and what a second process later reads from the same database. The TEST_P cases take
// their database from the fixture and branch on its kind where SQLite and Postgres differ; the
// migration test at the end brings its own SQLite file. Where one server follows another, the
// first has exited before the second opens the database, so only stored state can pass between
// them.
class Lifecycle : public StoreTest {};

TEST_P(Lifecycle, SigtermFinishesAnsweringAndKeepsEveryAcknowledgedWrite) {
    constexpr int kWriters = 8;
    std::vector<std::string> ids;
    // Sized before the threads start and never resized. Each writer touches only its own element
    // and the main thread reads them after the joins, so no lock is needed.
    std::vector<int> acknowledged(kWriters, 0);
    {
        BackendProcess server(db, {"--workers", "8"});
        ASSERT_TRUE(server.Started());
        std::vector<Player> players;
        for (int i = 0; i < kWriters; ++i) {
            ids.push_back("writer-" + std::to_string(i));
            players.push_back(LogIn(server, ids.back()));
        }
        // A second kind of data, written once before the load begins and read back after the
        // restart.
        ASSERT_EQ(server
                      .Post("/v1/player/data/update",
                            {{"titleId", kTitle}, {"data", {{"GameData", "{\"Coins\":3}"}}}},
                            players[0].ticket)
                      .status,
                  200);
        // Atomic because the writers raise it while the main thread polls it.
        std::atomic<int> started{0};
        std::vector<std::thread> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] {
                // The loop has no end of its own: a writer leaves only on an answer other than
                // 200, which stopping the server brings about.
                for (int value = 1;; ++value) {
                    const Answer answer =
                        server.Post("/v1/player/statistics/update",
                                    {{"titleId", kTitle},
                                     {"statistics", {{{"name", "TotalScore"}, {"value", value}}}}},
                                    players[i].ticket);
                    if (answer.status != 200) return;
                    // Recorded only after the 200 arrives, so this is the least the database must
                    // hold for the writer.
                    acknowledged[i] = value;
                    // True once per writer, so a count of 8 means that each has had five writes
                    // acknowledged and the load is well under way.
                    if (value == 5) ++started;
                }
            });
        // Bounds the wait: a writer that gave up early would otherwise leave the loop below
        // spinning forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (started < kWriters && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // EXPECT and not ASSERT: returning here would destroy threads that are still joinable, and
        // that ends the whole test program.
        EXPECT_EQ(started, kWriters);
        // Sent while the writers are still posting, so the stop meets requests in progress. The
        // joins must come after it, since the writers go on for as long as they are answered with
        // 200.
        EXPECT_EQ(server.Terminate(), 0);
        for (std::thread& writer : writers) writer.join();
    }

    BackendProcess restarted(db);
    ASSERT_TRUE(restarted.Started());
    const Player first = LogIn(restarted, ids[0]);
    EXPECT_FALSE(first.newlyCreated);
    const Answer data = restarted.Post("/v1/player/data/get", {{"titleId", kTitle}}, first.ticket);
    EXPECT_EQ(data.body["data"], Json::parse(R"([{"key":"GameData","value":"{\"Coins\":3}"}])"));
    const Answer board = restarted.Post("/v1/leaderboard/get",
                                        {{"titleId", kTitle},
                                         {"statistic", "TotalScore"},
                                         {"startPosition", 0},
                                         {"maxResults", 100}},
                                        first.ticket);
    ASSERT_EQ(board.body["entries"].size(), static_cast<size_t>(kWriters));
    for (int i = 0; i < kWriters; ++i) {
        // The same custom id leads back to the same account, which ties the board's playerId to
        // the writer's index.
        const Player player = LogIn(restarted, ids[i]);
        bool found = false;
        for (const Json& entry : board.body["entries"]) {
            if (entry["playerId"] != player.playerId) continue;
            found = true;
            // At least, not equal: a write may be stored although its answer never reached the
            // writer. With 41 acknowledged, a stored 41 or 42 passes and 40 is a lost write.
            EXPECT_GE(entry["value"].get<int>(), acknowledged[i]) << ids[i];
        }
        EXPECT_TRUE(found) << ids[i];
    }
}

TEST_P(Lifecycle, TheLogHasALineARequestAndNoSecret) {
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    const Player player = LogIn(server, "secret-custom-id");
    server.Post("/v1/login/device", {{"titleId", kTitle},
                                     {"deviceId", "secret-device-id"},
                                     {"deviceName", "Phone"},
                                     {"os", "Android"},
                                     {"createAccount", true}});
    server.Post("/v1/login/game-service", {{"titleId", kTitle},
                                           {"gameServiceId", "secret-service-id"},
                                           {"service", "GooglePlay"},
                                           {"createAccount", true}});
    server.Post("/v1/player/data/get", {{"titleId", kTitle}}, player.ticket);
    // A well-formed ticket that no login here returned: it brings the 401 line looked for below,
    // and must itself stay out of the log.
    server.Post("/v1/player/data/get", {{"titleId", kTitle}}, std::string(64, 'f'));
    ASSERT_EQ(server.Terminate(), 0);

    // Read after the exit, when no further line can be added.
    const std::string log = server.Log();
    std::vector<std::string> secrets = {player.ticket, "secret-custom-id", "secret-device-id",
                                        "secret-service-id", std::string(64, 'f')};
    // An empty string is found at position 0 of any text, so searching for an empty password would
    // always fail the test.
    if (!db.Password().empty()) secrets.push_back(db.Password());
    for (const std::string& secret : secrets)
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // The space after each status makes it match as a whole number with more of the line behind
    // it.
    for (const char* line : {"POST /v1/login/custom-id 200 ", "POST /v1/login/device 200 ",
                             "POST /v1/login/game-service 200 ", "POST /v1/player/data/get 200 ",
                             "POST /v1/player/data/get 401 "})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

TEST_P(Lifecycle, ADatabaseOfSomethingElseIsRefusedAndLeftAlone) {
    std::string location = db.Location();
    if (db.Kind() == StoreKind::Sqlite) {
        location = (dir.Path() / "notes.db").string();
        // The temporary stream is destroyed at the end of this statement, so the text is on disk
        // and the file closed before the server looks at it.
        std::ofstream(location) << "not a database, and worth keeping";
    } else {
        ASSERT_TRUE(db.Sql("CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('keep')"));
    }
    const ProgramRun run = RunBackend({"--db", location, "--listen", "127.0.0.1:0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("not a database"), std::string::npos) << run.output;
    if (!db.Password().empty()) {
        EXPECT_EQ(run.output.find(db.Password()), std::string::npos) << run.output;
    }
    if (db.Kind() == StoreKind::Sqlite) {
        std::ifstream kept(location);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
                  "not a database, and worth keeping");
    } else {
        EXPECT_TRUE(db.Sql("SELECT 1 FROM notes WHERE text = 'keep'"));
        // Expected to fail: the refused run must not have begun its own tables beside the foreign
        // one.
        EXPECT_FALSE(db.Sql("SELECT 1 FROM accounts"));
    }
}

// What a newer server would leave: its schema version in place of ours.
void MarkSchemaVersion(const TestDatabase& db, int version) {
    if (db.Kind() == StoreKind::Postgres) {
        // ASSERT needs a function returning void, and a failure leaves only this helper; the
        // calling test carries on, marked as failed.
        ASSERT_TRUE(db.Sql("UPDATE backend_schema SET version = " + std::to_string(version)));
        return;
    }
    // SQLite keeps the schema's version in the file's header, big-endian at byte 60.
    std::fstream file(db.Location(), std::ios::in | std::ios::out | std::ios::binary);
    // Opening for both reading and writing keeps the rest of the file, where writing alone would
    // empty it.
    file.seekp(60);
    // Only the lowest byte is filled, so the version must fit in it: 99 becomes 00 00 00 63 in
    // hex.
    const char bytes[4] = {0, 0, 0, static_cast<char>(version)};
    file.write(bytes, sizeof bytes);
    ASSERT_TRUE(file.good());
}

TEST_P(Lifecycle, ANewerSchemaIsRefusedWithItsVersionAndItsDataKept) {
    {
        BackendProcess first(db);
        ASSERT_TRUE(first.Started());
        LogIn(first, "kept-player");
        // The exit must come before the header is edited: SQLite folds its write-ahead log into
        // the file when the last connection closes, and a first page still in that log would hide
        // the edit.
        ASSERT_EQ(first.Terminate(), 0);
    }
    MarkSchemaVersion(db, 99);
    const ProgramRun refused = RunBackend({"--db", db.Location(), "--listen", "127.0.0.1:0"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("schema version 99"), std::string::npos) << refused.output;

    // Puts back the current number, 2 for SQLite and 1 for Postgres. Both constants have to follow
    // when the schema moves on.
    MarkSchemaVersion(db, db.Kind() == StoreKind::Sqlite ? 2 : 1);
    BackendProcess again(db);
    ASSERT_TRUE(again.Started());
    EXPECT_FALSE(LogIn(again, "kept-player").newlyCreated);
}

TEST_P(Lifecycle, OptionsAreCheckedBeforeAnythingStarts) {
    const std::string file = (dir.Path() / "backend.db").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    // Status 2 marks a bad command line, apart from the 1 of a refused database. Port 0 is valid
    // and lets the system choose, while 70000 is above the highest port, 65535.
    const Case cases[] = {
        {{"--help"}, 0, "--listen HOST:PORT"},
        {{"--listen", "127.0.0.1:0"}, 2, "--db"},
        {{"--db", file}, 2, "--listen"},
        {{"--db", file, "--listen", "127.0.0.1"}, 2, "HOST:PORT"},
        {{"--db", file, "--listen", "127.0.0.1:70000"}, 2, "HOST:PORT"},
        {{"--db", file, "--listen", "127.0.0.1:0", "--workers", "0"}, 2, "--workers"},
        {{"--db", file, "--listen", "127.0.0.1:0", "--frobnicate", "1"}, 2, "--frobnicate"},
    };
    for (const Case& option : cases) {
        const ProgramRun run = RunBackend(option.arguments);
        EXPECT_EQ(run.status, option.status) << option.arguments.back();
        EXPECT_NE(run.output.find(option.says), std::string::npos) << run.output;
    }
    // Checked after all the rows: five of them name this file, and none may have created it.
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_FOR_EVERY_STORE(Lifecycle);

// data/schema_v1.db: a file of the first schema, before login attempts were kept in it, with
// one player who logged in, saved data, scored 42 and named themself.
TEST(SqliteMigration, AFileOfTheFirstSchemaIsBroughtUpToDateWithItsData) {
    // Declared first and so destroyed last, after the server that has a file open in it.
    TempDir dir;
    TestDatabase db(StoreKind::Sqlite, dir.Path());
    std::filesystem::copy_file(std::filesystem::path(ORBIT_SERVER_TEST_DATA) / "schema_v1.db",
                               db.Location());
    BackendProcess server(db);
    ASSERT_TRUE(server.Started()) << server.Log();
    const Player player = LogIn(server, "migrated-player");
    EXPECT_FALSE(player.newlyCreated);
    // The id comes from the stored file; an account made by this login would not carry it.
    EXPECT_EQ(player.playerId, "CBFD307ADA896761");
    EXPECT_EQ(server.Post("/v1/player/data/get", {{"titleId", kTitle}}, player.ticket).body["data"],
              Json::parse(R"([{"key":"GameData","value":"{\"Coins\":9}"}])"));
    const Json board = server
                           .Post("/v1/leaderboard/get",
                                 {{"titleId", kTitle},
                                  {"statistic", "TotalScore"},
                                  {"startPosition", 0},
                                  {"maxResults", 10}},
                                 player.ticket)
                           .body["entries"];
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["value"], 42);
    EXPECT_EQ(board[0]["displayName"], "Elder");
}

}  // namespace
}  // namespace servertest
