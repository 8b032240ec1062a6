// Statistics keep their best value; the leaderboard ranks by it, earliest first on a tie.
#include <gtest/gtest.h>

#include "server/backend_process.h"

namespace servertest {
namespace {

// Each test gets a server process of its own. It is started as a member, on the store the base
// class provides, so SetUp() only has to check that it came up; a failure there keeps the test
// body from running.
class Leaderboard : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(server.Started());
    }

    // Sends a list of one statistic and hands back the whole answer, leaving the status to the
    // caller to check.
    Answer Report(const Player& player, int value, const char* name = "TotalScore") {
        return server.Post(
            "/v1/player/statistics/update",
            {{"titleId", kTitle}, {"statistics", {{{"name", name}, {"value", value}}}}},
            player.ticket);
    }

    // Positions count from 0, so the defaults ask for the top 100. A bad status is recorded as a
    // failure but does not stop the test.
    Json Board(const Player& asker, int start = 0, int count = 100,
               const char* name = "TotalScore") {
        const Answer answer = server.Post("/v1/leaderboard/get",
                                          {{"titleId", kTitle},
                                           {"statistic", name},
                                           {"startPosition", start},
                                           {"maxResults", count}},
                                          asker.ticket);
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return answer.body["entries"];
    }

    // The board as "playerId:value" at each position, for comparing orders.
    std::vector<std::string> Ranking(const Json& entries) {
        std::vector<std::string> ranking;
        for (size_t i = 0; i < entries.size(); ++i) {
            // Positions must rise by one from wherever the page starts: a page from position 1
            // with two entries has to say 1 and 2. An empty page skips the loop and gives an empty
            // ranking.
            EXPECT_EQ(entries[i]["position"], entries[0]["position"].get<int>() + int(i));
            ranking.push_back(entries[i]["playerId"].get<std::string>() + ":" +
                              std::to_string(entries[i]["value"].get<int>()));
        }
        return ranking;
    }

    // Builds the same text as Ranking(), so an expected order can be written as a list of these.
    static std::string At(const Player& player, int value) {
        return player.playerId + ":" + std::to_string(value);
    }

    BackendProcess server{db};
};

TEST_P(Leaderboard, EqualValuesRankByWhoReachedThemFirst) {
    const Player early = LogIn(server, "early-player");
    const Player late = LogIn(server, "late-player");
    const Player top = LogIn(server, "top-player");
    const Player climber = LogIn(server, "climber");
    // The order of the reports is what is tested, so they must stay one after another as written.
    ASSERT_EQ(Report(climber, 50).status, 200);
    ASSERT_EQ(Report(early, 100).status, 200);
    ASSERT_EQ(Report(late, 100).status, 200);
    ASSERT_EQ(Report(top, 300).status, 200);
    // The climber reaches 100 last of all, though it was on the board first.
    ASSERT_EQ(Report(climber, 100).status, 200);
    // Reporting a value already held is no new reach: the early player keeps its place.
    ASSERT_EQ(Report(early, 100).status, 200);

    // 300 leads, and the three players at 100 follow in the order they got there: early, late,
    // then the climber, whose earlier 50 earns it no place among them.
    EXPECT_EQ(Ranking(Board(early)), (std::vector<std::string>{At(top, 300), At(early, 100),
                                                               At(late, 100), At(climber, 100)}));
    // Start 1 and count 2 skip the leader and cut off the climber. The position stays that on the
    // full board, so the page's first entry says 1, not 0.
    EXPECT_EQ(Ranking(Board(early, 1, 2)),
              (std::vector<std::string>{At(early, 100), At(late, 100)}));
    EXPECT_EQ(Board(early, 1, 2)[0]["position"], 1);
    // Four players fill positions 0 to 3; a page that starts past them is an empty array, not an
    // error.
    EXPECT_EQ(Board(early, 4, 10), Json::array());
}

TEST_P(Leaderboard, AStaleClientsLowerValueLeavesTheHighOne) {
    const Player player = LogIn(server, "two-phones");
    const Player rival = LogIn(server, "rival-player");
    ASSERT_EQ(Report(player, 900).status, 200);
    ASSERT_EQ(Report(rival, 500).status, 200);
    // The old phone reports what it knew before.
    ASSERT_EQ(Report(player, 300).status, 200);
    EXPECT_EQ(Ranking(Board(rival)), (std::vector<std::string>{At(player, 900), At(rival, 500)}));
}

TEST_P(Leaderboard, EntriesCarryNameAndOriginationAndOnlyTheirStatistic) {
    const Player named = LogIn(server, "named-player");
    const Player unnamed = LogIn(server, "unnamed-player");
    const Answer device = server.Post("/v1/login/device", {{"titleId", kTitle},
                                                           {"deviceId", "device-77"},
                                                           {"deviceName", "Phone"},
                                                           {"os", "Android"},
                                                           {"createAccount", true}});
    // Put together by hand from the device login's answer, so that the board holds an account
    // whose origination differs from that of the two custom-id players.
    const Player phone{device.body["playerId"], device.body["sessionTicket"], true};
    ASSERT_EQ(server
                  .Post("/v1/player/display-name", {{"titleId", kTitle}, {"displayName", "Vega"}},
                        named.ticket)
                  .status,
              200);
    ASSERT_EQ(Report(named, 30).status, 200);
    ASSERT_EQ(Report(unnamed, 20).status, 200);
    ASSERT_EQ(Report(phone, 10).status, 200);
    // Were the statistics mixed, this 99 would put the phone first; on the TotalScore board it
    // must stay third with its 10.
    ASSERT_EQ(Report(phone, 99, "Coins").status, 200);

    const Json entries = Board(named);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0]["displayName"], "Vega");
    EXPECT_EQ(entries[0]["origination"], "CustomId");
    // A player who never set a name has an empty string here, not a missing field or null.
    EXPECT_EQ(entries[1]["displayName"], "");
    EXPECT_EQ(entries[2]["origination"], "AndroidDevice");
    EXPECT_EQ(Ranking(Board(named, 0, 100, "Coins")), (std::vector<std::string>{At(phone, 99)}));
}

TEST_P(Leaderboard, AReadAfterAScoreOrANameChangesSeesTheChange) {
    const Player first = LogIn(server, "first-player");
    const Player second = LogIn(server, "second-player");
    ASSERT_EQ(Report(first, 20).status, 200);
    ASSERT_EQ(Report(second, 10).status, 200);
    // This read before the change matters: it gives the server a board it could remember, so a
    // stale copy would show up in the next read.
    EXPECT_EQ(Ranking(Board(first)), (std::vector<std::string>{At(first, 20), At(second, 10)}));
    ASSERT_EQ(Report(second, 30).status, 200);
    EXPECT_EQ(Ranking(Board(first)), (std::vector<std::string>{At(second, 30), At(first, 20)}));
    ASSERT_EQ(server
                  .Post("/v1/player/display-name", {{"titleId", kTitle}, {"displayName", "Nova"}},
                        first.ticket)
                  .status,
              200);
    // No score changed between the two reads, only the name. `first` is at index 1 because
    // `second` overtook it with 30.
    EXPECT_EQ(Board(first)[1]["displayName"], "Nova");
}

// Two server processes share one store, and the write goes through the one that is not asked for
// the board.
TEST_P(Leaderboard, AServerSeesTheScoresAnotherServerWritesToTheSameFile) {
    BackendProcess other(db);
    ASSERT_TRUE(other.Started());
    const Player reader = LogIn(server, "reading-player");
    ASSERT_EQ(Report(reader, 5).status, 200);
    // The reading server has now answered with a board of one entry; repeating that answer after
    // the other server's write would fail the last check.
    EXPECT_EQ(Ranking(Board(reader)), (std::vector<std::string>{At(reader, 5)}));

    const Player writer = LogIn(other, "writing-player");
    ASSERT_EQ(
        other
            .Post("/v1/player/statistics/update",
                  {{"titleId", kTitle}, {"statistics", {{{"name", "TotalScore"}, {"value", 50}}}}},
                  writer.ticket)
            .status,
        200);
    // The writer's 50 must stand above the reader's 5, although the reading server handled neither
    // that player's login nor its report.
    EXPECT_EQ(Ranking(Board(reader)), (std::vector<std::string>{At(writer, 50), At(reader, 5)}));
}

INSTANTIATE_FOR_EVERY_STORE(Leaderboard);

}  // namespace
}  // namespace servertest
