// The program's life: options, its log, and a stop on SIGTERM that loses no acknowledged write.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

#include "server/backend_process.h"

namespace servertest {
namespace {

TEST(Lifecycle, SigtermFinishesAnsweringAndKeepsEveryAcknowledgedWrite) {
    TempDir dir;
    const auto db = dir.Path() / "backend.db";
    constexpr int kWriters = 8;
    std::vector<std::string> ids;
    std::vector<int> acknowledged(kWriters, 0);
    {
        BackendProcess server(db, {"--workers", "8"});
        ASSERT_TRUE(server.Started());
        std::vector<Player> players;
        for (int i = 0; i < kWriters; ++i) {
            ids.push_back("writer-" + std::to_string(i));
            players.push_back(LogIn(server, ids.back()));
        }
        ASSERT_EQ(server
                      .Post("/v1/player/data/update",
                            {{"titleId", kTitle}, {"data", {{"GameData", "{\"Coins\":3}"}}}},
                            players[0].ticket)
                      .status,
                  200);
        std::atomic<int> started{0};
        std::vector<std::thread> writers;
        for (int i = 0; i < kWriters; ++i)
            writers.emplace_back([&, i] {
                for (int value = 1;; ++value) {
                    const Answer answer =
                        server.Post("/v1/player/statistics/update",
                                    {{"titleId", kTitle},
                                     {"statistics", {{{"name", "TotalScore"}, {"value", value}}}}},
                                    players[i].ticket);
                    if (answer.status != 200) return;
                    acknowledged[i] = value;
                    if (value == 5) ++started;
                }
            });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (started < kWriters && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        EXPECT_EQ(started, kWriters);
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
        const Player player = LogIn(restarted, ids[i]);
        bool found = false;
        for (const Json& entry : board.body["entries"]) {
            if (entry["playerId"] != player.playerId) continue;
            found = true;
            EXPECT_GE(entry["value"].get<int>(), acknowledged[i]) << ids[i];
        }
        EXPECT_TRUE(found) << ids[i];
    }
}

TEST(Lifecycle, TheLogHasALineARequestAndNoSecret) {
    TempDir dir;
    BackendProcess server(dir.Path() / "backend.db");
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
    server.Post("/v1/player/data/get", {{"titleId", kTitle}}, std::string(64, 'f'));
    ASSERT_EQ(server.Terminate(), 0);

    const std::string log = server.Log();
    for (const std::string& secret :
         {player.ticket, std::string("secret-custom-id"), std::string("secret-device-id"),
          std::string("secret-service-id"), std::string(64, 'f')})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    for (const char* line : {"POST /v1/login/custom-id 200 ", "POST /v1/login/device 200 ",
                             "POST /v1/login/game-service 200 ", "POST /v1/player/data/get 200 ",
                             "POST /v1/player/data/get 401 "})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

TEST(Lifecycle, AFileOfSomethingElseIsRefusedAndLeftAlone) {
    TempDir dir;
    const auto file = dir.Path() / "notes.db";
    std::ofstream(file) << "not a database, and worth keeping";
    const ProgramRun run = RunBackend({"--db", file.string(), "--listen", "127.0.0.1:0"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("notes.db"), std::string::npos) << run.output;
    std::ifstream kept(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}),
              "not a database, and worth keeping");
}

TEST(Lifecycle, OptionsAreCheckedBeforeAnythingStarts) {
    TempDir dir;
    const std::string db = (dir.Path() / "backend.db").string();
    struct Case {
        std::vector<std::string> arguments;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--help"}, 0, "--listen HOST:PORT"},
        {{"--listen", "127.0.0.1:0"}, 2, "--db"},
        {{"--db", db}, 2, "--listen"},
        {{"--db", db, "--listen", "127.0.0.1"}, 2, "HOST:PORT"},
        {{"--db", db, "--listen", "127.0.0.1:70000"}, 2, "HOST:PORT"},
        {{"--db", db, "--listen", "127.0.0.1:0", "--workers", "0"}, 2, "--workers"},
        {{"--db", db, "--listen", "127.0.0.1:0", "--frobnicate", "1"}, 2, "--frobnicate"},
        {{"--db", db, "--listen", "127.0.0.1:0", "--web-title", "short"}, 2, "--web-title"},
    };
    for (const Case& option : cases) {
        const ProgramRun run = RunBackend(option.arguments);
        EXPECT_EQ(run.status, option.status) << option.arguments.back();
        EXPECT_NE(run.output.find(option.says), std::string::npos) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(db));
}

}  // namespace
}  // namespace servertest
