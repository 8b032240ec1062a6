// Every operation but the logins wants a live ticket of its own title, and acts only on the
// ticket's own player.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "server/backend_process.h"

namespace servertest {
namespace {

struct Operation {
    const char* path;
    Json body;  // valid but for the ticket
};

std::vector<Operation> PlayerOperations(const std::string& titleId) {
    return {
        {"/v1/player/display-name", {{"titleId", titleId}, {"displayName", "Ann"}}},
        {"/v1/player/data/update", {{"titleId", titleId}, {"data", {{"GameData", "{}"}}}}},
        {"/v1/player/data/get", {{"titleId", titleId}}},
        {"/v1/player/statistics/update",
         {{"titleId", titleId}, {"statistics", {{{"name", "TotalScore"}, {"value", 5}}}}}},
        {"/v1/leaderboard/get",
         {{"titleId", titleId},
          {"statistic", "TotalScore"},
          {"startPosition", 0},
          {"maxResults", 10}}},
    };
}

class Access : public StoreTest {
  protected:
    BackendProcess server{db};
};

TEST_P(Access, EveryOperationRefusesAMissingMalformedOrUnknownTicket) {
    ASSERT_TRUE(server.Started());
    const Player player = LogIn(server, "access-player");
    struct Case {
        const char* what;
        std::string authorization;
    };
    const Case cases[] = {
        {"no ticket", ""},
        {"not a bearer", "Basic " + player.ticket},
        {"short", "Bearer " + player.ticket.substr(1)},
        {"upper case", "Bearer " + std::string(64, 'A')},
        {"unknown", "Bearer " + std::string(64, 'a')},
        {"bare ticket", player.ticket},
    };
    for (const Operation& operation : PlayerOperations(kTitle)) {
        for (const Case& refused : cases) {
            const Answer answer =
                server.PostRaw(operation.path, operation.body.dump(), refused.authorization);
            EXPECT_EQ(answer.status, 401) << operation.path << ", " << refused.what;
            EXPECT_EQ(answer.Code(), "NotLoggedIn") << operation.path << ", " << refused.what;
        }
        EXPECT_EQ(server.Post(operation.path, operation.body, player.ticket).status, 200)
            << operation.path;
    }
}

TEST_P(Access, EveryOperationRefusesATicketOfAnotherTitle) {
    ASSERT_TRUE(server.Started());
    const Player elsewhere = LogIn(server, "access-player", "OtherTitle");
    for (const Operation& operation : PlayerOperations(kTitle)) {
        const Answer answer = server.Post(operation.path, operation.body, elsewhere.ticket);
        EXPECT_EQ(answer.status, 403) << operation.path;
        EXPECT_EQ(answer.Code(), "WrongTitle") << operation.path;
    }
}

TEST_P(Access, AnotherPlayersIdInTheBodyIsIgnored) {
    ASSERT_TRUE(server.Started());
    const Player owner = LogIn(server, "data-owner");
    const Player other = LogIn(server, "data-other");
    ASSERT_EQ(server
                  .Post("/v1/player/data/update",
                        {{"titleId", kTitle}, {"data", {{"GameData", "owner's"}}}}, owner.ticket)
                  .status,
              200);

    const Answer read = server.Post(
        "/v1/player/data/get", {{"titleId", kTitle}, {"playerId", owner.playerId}}, other.ticket);
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.body["data"], Json::array());

    server.Post("/v1/player/data/update",
                {{"titleId", kTitle}, {"playerId", owner.playerId}, {"data", {{"GameData", "x"}}}},
                other.ticket);
    const Answer own = server.Post("/v1/player/data/get", {{"titleId", kTitle}}, owner.ticket);
    EXPECT_EQ(own.body["data"], Json::parse(R"([{"key":"GameData","value":"owner's"}])"));
}

class AccessExpiry : public StoreTest {};

TEST_P(AccessExpiry, EveryOperationRefusesAnExpiredTicket) {
    BackendProcess server(db, {"--ticket-lifetime", "1"});
    ASSERT_TRUE(server.Started());
    const Player player = LogIn(server, "short-lived");
    // Used while it holds, so that the server has seen the session (and the board's answer)
    // before it expires.
    for (const Operation& operation : PlayerOperations(kTitle))
        EXPECT_NE(server.Post(operation.path, operation.body, player.ticket).status, 401)
            << operation.path;
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (const Operation& operation : PlayerOperations(kTitle)) {
        const Answer answer = server.Post(operation.path, operation.body, player.ticket);
        EXPECT_EQ(answer.status, 401) << operation.path;
        EXPECT_EQ(answer.Code(), "NotLoggedIn") << operation.path;
    }
    // A new login is the way back in.
    const Player again = LogIn(server, "short-lived");
    EXPECT_EQ(server.Post("/v1/player/data/get", {{"titleId", kTitle}}, again.ticket).status, 200);
}

INSTANTIATE_FOR_EVERY_STORE(Access);
INSTANTIATE_FOR_EVERY_STORE(AccessExpiry);

}  // namespace
}  // namespace servertest
