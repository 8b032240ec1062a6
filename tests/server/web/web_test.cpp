// The leaderboard's web page and its public read: no ticket, only the top of the board, no
// player ids, and a clear refusal (never a fault) for a title id that is bad or unused.
#include <gtest/gtest.h>

#include "server/backend_process.h"

namespace servertest {
namespace {

// Runs one real server process per test over the store that StoreTest provides. Tests write scores
// through the ticketed player calls (Scored, Report) and read them back through the open web
// address (Read), so each goes the whole way through the store.
class WebBoard : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to talk
        // to a server that did not start.
        ASSERT_TRUE(server.Started());
    }

    // Logs the player in and reports one score for them. The returned Player carries the ticket
    // that later reports need and the id that must stay hidden.
    Player Scored(const std::string& customId, const std::string& name, int score) {
        const Player player = LogIn(server, customId);
        // An empty name skips the naming call, so the player stays nameless and the board lists
        // them with an empty displayName.
        if (!name.empty()) {
            EXPECT_EQ(server
                          .Post("/v1/player/display-name",
                                {{"titleId", kTitle}, {"displayName", name}}, player.ticket)
                          .status,
                      200);
        }
        Report(player, score);
        return player;
    }

    // Reports under TotalScore, the statistic the web board ranks by. The nested braces build an
    // array holding one name and value object.
    void Report(const Player& player, int score) {
        EXPECT_EQ(server
                      .Post("/v1/player/statistics/update",
                            {{"titleId", kTitle},
                             {"statistics", {{{"name", "TotalScore"}, {"value", score}}}}},
                            player.ticket)
                      .status,
                  200);
    }

    // The query is appended as it stands, so it brings its own question mark; an empty one asks
    // for the server's default title. Parsing is told not to throw, so a body that is not JSON
    // yields a discarded value.
    Json Read(const std::string& query) {
        const Fetched fetched = server.Get("/v1/web/leaderboard" + query);
        EXPECT_EQ(fetched.status, 200) << fetched.body;
        return Json::parse(fetched.body, nullptr, false);
    }

    // Built after the StoreTest base, so db exists by the time the server is given it.
    BackendProcess server{db};
};

TEST_P(WebBoard, ReadRanksByScoreThenByWhoReachedItFirstAndHidesPlayerIds) {
    Scored("early-player", "<script>alert(1)</script>", 100);
    Scored("nameless-player", "", 100);
    // The highest score is reported third, so rank 1 cannot come from report order alone. The two
    // players at 100 get ranks 2 and 3 in the order they reported, not a shared rank.
    const Player top = Scored("top-player", "<b>bold</b>", 300);
    Scored("other-statistic", "Other", 0);

    const Json board = Read("?titleId=" + std::string(kTitle));
    EXPECT_EQ(board["titleId"], kTitle);
    EXPECT_EQ(board["statistic"], "TotalScore");
    // Names come back as the players set them: escaping them is the page's business.
    EXPECT_EQ(board["entries"], Json::parse(R"([
        {"rank": 1, "displayName": "<b>bold</b>", "score": 300},
        {"rank": 2, "displayName": "<script>alert(1)</script>", "score": 100},
        {"rank": 3, "displayName": "", "score": 100},
        {"rank": 4, "displayName": "Other", "score": 0}])"));
    // Searches the whole reply as text, so the id would be found under whatever key it appeared.
    EXPECT_EQ(board.dump().find(top.playerId), std::string::npos);
}

TEST_P(WebBoard, AScoreReportedAfterAReadShowsInTheNextRead) {
    const Player climber = Scored("climber", "Climber", 10);
    Scored("leader", "Leader", 50);
    const std::string query = "?titleId=" + std::string(kTitle);
    // This read comes before the second report on purpose: an answer kept from it would still show
    // Leader first with 50 once Climber has 60.
    ASSERT_EQ(Read(query)["entries"][0]["displayName"], "Leader");
    Report(climber, 60);
    const Json entries = Read(query)["entries"];
    EXPECT_EQ(entries[0]["displayName"], "Climber");
    EXPECT_EQ(entries[0]["score"], 60);
}

TEST_P(WebBoard, TheBoardEndsAtTheHundredthPlayer) {
    // Scores run from 1000 down to 900 over 101 players. Entry 99 is the hundredth player with
    // 1000 - 99 = 901, and the one with 900 falls off the end.
    for (int i = 0; i < 101; ++i) Scored("player-" + std::to_string(i), "", 1000 - i);
    const Json entries = Read("?titleId=" + std::string(kTitle))["entries"];
    ASSERT_EQ(entries.size(), 100u);
    EXPECT_EQ(entries[99]["rank"], 100);
    EXPECT_EQ(entries[99]["score"], 901);
}

TEST_P(WebBoard, TheDefaultTitleIsTheGamesOwnAndKnownBeforeAnyLogin) {
    // This score belongs to kTitle, so the default title's board stays empty, yet it answers 200
    // although nobody has logged in to it.
    Scored("someone", "Someone", 5);
    const Json board = Read("");
    EXPECT_EQ(board["titleId"], "orbit-sweep");
    EXPECT_EQ(board["entries"], Json::array());
    EXPECT_EQ(server.Get("/").status, 200);
    EXPECT_EQ(server.Get("/title/orbit-sweep").status, 200);

    // A second server over the same store, with kTitle as its default, finds the score that was
    // reported through the first.
    BackendProcess own(db, {"--web-title", kTitle});
    ASSERT_TRUE(own.Started());
    const Fetched fetched = own.Get("/v1/web/leaderboard");
    EXPECT_EQ(Json::parse(fetched.body, nullptr, false)["entries"][0]["displayName"], "Someone");
}

TEST_P(WebBoard, BadOrUnusedTitleIdsAreRefusedClearlyAndNeverEchoed) {
    // One login is enough to make a title known: UsedTitle then answers 200 with no entries, while
    // NeverUsedTitle gets 404.
    LogIn(server, "used-title-player", "UsedTitle");
    struct Case {
        std::string path;
        int status;
        const char* contentType;
        const char* says;  // in the body
    };
    const Case cases[] = {
        {"/v1/web/leaderboard?titleId=short", 400, "application/json", "InvalidTitleId"},
        {"/v1/web/leaderboard?titleId=", 400, "application/json", "InvalidTitleId"},
        {"/v1/web/leaderboard?titleId=NeverUsedTitle", 404, "application/json", "TitleNotFound"},
        {"/v1/web/leaderboard?titleId=UsedTitle", 200, "application/json", "\"entries\":[]"},
        {"/title/short", 400, "text/html", "not a title id"},
        {"/title/", 400, "text/html", "not a title id"},
        {"/title/NeverUsedTitle", 404, "text/html", "No such leaderboard"},
        {"/title/%3Cscript%3Ealert(1)%3C%2Fscript%3E", 404, "text/html", "No such leaderboard"},
        {"/title/UsedTitle", 200, "text/html", "leaderboard.js"},
    };
    for (const Case& request : cases) {
        const Fetched fetched = server.Get(request.path);
        EXPECT_EQ(fetched.status, request.status) << request.path;
        // Only the start is compared, so a charset may follow the type.
        EXPECT_TRUE(fetched.contentType.starts_with(request.contentType)) << request.path;
        EXPECT_NE(fetched.body.find(request.says), std::string::npos) << request.path;
        EXPECT_EQ(fetched.body.find("<script>alert"), std::string::npos) << request.path;
    }
}

TEST_P(WebBoard, ThePageAndItsFilesComeWithAStrictPolicy) {
    struct Case {
        const char* path;
        const char* contentType;
    };
    // The page for an unused title is listed too, because an error answer must carry the same
    // policy as a good one.
    const Case cases[] = {
        {"/", "text/html"},
        {"/title/NeverUsedTitle", "text/html"},
        {"/web/leaderboard.js", "text/javascript"},
        {"/web/leaderboard.css", "text/css"},
        {"/v1/web/leaderboard", "application/json"},
    };
    for (const Case& request : cases) {
        const Fetched fetched = server.Get(request.path);
        EXPECT_TRUE(fetched.contentType.starts_with(request.contentType)) << request.path;
        for (const char* rule : {"default-src 'none'", "script-src 'self'", "style-src 'self'",
                                 "require-trusted-types-for 'script'"})
            EXPECT_NE(fetched.contentSecurityPolicy.find(rule), std::string::npos)
                << request.path << " lacks " << rule;
    }
    const std::string page = server.Get("/").body;
    EXPECT_NE(page.find("name=\"viewport\""), std::string::npos);
    EXPECT_EQ(server.Get("/web/missing.js").status, 404);
}

INSTANTIATE_FOR_EVERY_STORE(WebBoard);

}  // namespace
}  // namespace servertest
