// Two server processes over one database, sharing no memory: what one writes the other reads,
// and the rules that order writes (one account per id, a statistic only rises, the login
// limits) hold across both.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "server/backend_process.h"

namespace servertest {
namespace {

class ScaleOut : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(one.Started());
        ASSERT_TRUE(two.Started());
    }

    const BackendProcess& Server(int i) const { return i % 2 == 0 ? one : two; }

    static Answer Report(const BackendProcess& server, const Player& player, int value) {
        return server.Post(
            "/v1/player/statistics/update",
            {{"titleId", kTitle}, {"statistics", {{{"name", "TotalScore"}, {"value", value}}}}},
            player.ticket);
    }

    static Json Board(const BackendProcess& server, const Player& asker) {
        return server
            .Post("/v1/leaderboard/get",
                  {{"titleId", kTitle},
                   {"statistic", "TotalScore"},
                   {"startPosition", 0},
                   {"maxResults", 100}},
                  asker.ticket)
            .body["entries"];
    }

    static Answer LogInWith(const BackendProcess& server, const std::string& id) {
        return server.Post("/v1/login/custom-id",
                           {{"titleId", kTitle}, {"customId", id}, {"createAccount", true}});
    }

    const std::vector<std::string> options = {"--workers", "8", "--logins-per-id", "100"};
    BackendProcess one{db, options};
    BackendProcess two{db, options};
};

TEST_P(ScaleOut, WhatOneServerWritesTheOtherReadsAtOnce) {
    const Player player = LogIn(one, "roaming-player");
    // The ticket of one server is good on the other.
    ASSERT_EQ(
        two.Post("/v1/player/data/update",
                 {{"titleId", kTitle}, {"data", {{"GameData", "{\"Coins\":7}"}}}}, player.ticket)
            .status,
        200);
    EXPECT_EQ(one.Post("/v1/player/data/get", {{"titleId", kTitle}}, player.ticket).body["data"],
              Json::parse(R"([{"key":"GameData","value":"{\"Coins\":7}"}])"));
    const Player again = LogIn(two, "roaming-player");
    EXPECT_FALSE(again.newlyCreated);
    EXPECT_EQ(again.playerId, player.playerId);

    // A board read on one server, then a score and a name written on the other: the next read
    // sees them, whatever the first server kept.
    ASSERT_EQ(Report(one, player, 10).status, 200);
    ASSERT_EQ(Board(one, player).size(), 1u);
    ASSERT_EQ(Report(two, player, 25).status, 200);
    ASSERT_EQ(two.Post("/v1/player/display-name", {{"titleId", kTitle}, {"displayName", "Orion"}},
                       player.ticket)
                  .status,
              200);
    const Json board = Board(one, player);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["value"], 25);
    EXPECT_EQ(board[0]["displayName"], "Orion");
}

TEST_P(ScaleOut, FirstLoginsOfOneIdRacingOverBothServersMakeOneAccount) {
    constexpr int kLogins = 32;
    std::vector<Answer> answers(kLogins);
    std::vector<std::thread> threads;
    for (int i = 0; i < kLogins; ++i)
        threads.emplace_back([&, i] { answers[i] = LogInWith(Server(i), "racing-everywhere"); });
    for (std::thread& thread : threads) thread.join();

    std::set<std::string> playerIds;
    int created = 0;
    for (const Answer& answer : answers) {
        ASSERT_EQ(answer.status, 200) << answer.body.dump();
        playerIds.insert(answer.body["playerId"].get<std::string>());
        created += answer.body["newlyCreated"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(playerIds.size(), 1u);
    EXPECT_EQ(created, 1);
}

TEST_P(ScaleOut, AStatisticKeepsItsHighestValueWhicheverServerHearsIt) {
    const Player player = LogIn(one, "two-servers-one-score");
    const Player rival = LogIn(two, "steady-rival");
    ASSERT_EQ(Report(two, rival, 500).status, 200);
    // Values in no order, reported at once over both servers.
    constexpr int kReports = 24;
    std::vector<int> statuses(kReports);
    std::vector<std::thread> threads;
    for (int i = 0; i < kReports; ++i)
        threads.emplace_back(
            [&, i] { statuses[i] = Report(Server(i), player, (i * 7) % kReports * 100).status; });
    for (std::thread& thread : threads) thread.join();
    for (int status : statuses) EXPECT_EQ(status, 200);
    ASSERT_EQ(Report(one, player, 5).status, 200);

    for (const BackendProcess* server : {&one, &two}) {
        const Json board = Board(*server, player);
        ASSERT_EQ(board.size(), 2u);
        EXPECT_EQ(board[0]["playerId"], player.playerId);
        EXPECT_EQ(board[0]["value"], (kReports - 1) * 100);
    }
}

TEST_P(ScaleOut, EqualValuesRankByWhoReachedThemFirstWhicheverServerHeardIt) {
    std::vector<Player> players;
    for (int i = 0; i < 4; ++i) players.push_back(LogIn(Server(i), "tied-" + std::to_string(i)));
    // Reached in the order 2, 0, 3, 1, each on the other server from the one before.
    const int order[] = {2, 0, 3, 1};
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Report(Server(i), players[order[i]], 100).status, 200);
    // Holding the value already is no new reach.
    ASSERT_EQ(Report(one, players[2], 100).status, 200);
    for (const BackendProcess* server : {&one, &two}) {
        const Json board = Board(*server, players[0]);
        ASSERT_EQ(board.size(), 4u);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(board[i]["playerId"], players[order[i]].playerId) << i;
    }
}

TEST_P(ScaleOut, LoginLimitsCountTheLoginsOfBothServers) {
    BackendProcess strictOne(db, {"--logins-per-id", "6", "--logins-per-address", "10"});
    BackendProcess strictTwo(db, {"--logins-per-id", "6", "--logins-per-address", "10"});
    ASSERT_TRUE(strictOne.Started());
    ASSERT_TRUE(strictTwo.Started());
    const BackendProcess* servers[] = {&strictOne, &strictTwo};
    for (int i = 0; i < 6; ++i)
        ASSERT_EQ(LogInWith(*servers[i % 2], "limited-id").status, 200) << i;
    for (const BackendProcess* server : servers)
        EXPECT_EQ(LogInWith(*server, "limited-id").Code(), "TooManyRequests");
    // Four more from this address with other ids fill its ten; the next is refused on both.
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(LogInWith(*servers[i % 2], "other-id-" + std::to_string(i)).status, 200) << i;
    for (const BackendProcess* server : servers) {
        const Answer refused = LogInWith(*server, "fresh-id");
        EXPECT_EQ(refused.status, 429);
        EXPECT_FALSE(refused.retryAfter.empty());
    }
}

INSTANTIATE_FOR_EVERY_STORE(ScaleOut);

}  // namespace
}  // namespace servertest
