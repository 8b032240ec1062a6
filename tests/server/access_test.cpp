// Every operation but the logins wants a live ticket of its own title, and acts only on the
// ticket's own player.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "server/backend_process.h"
#include "server/backend_server.h"

namespace servertest {
namespace {

// One request that needs a ticket, kept apart from the ticket so that each test can send it with
// its own.
struct Operation {
    const char* path;
    Json body;  // valid but for the ticket
};

// The loops below cover just the operations listed here, so a new one that takes a player's ticket
// must be added. The bodies are valid for `titleId`, which leaves the ticket as the sole ground
// for refusal.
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
    // A member is built after the base class and destroyed before it, so the process ends before
    // the base is torn down.
    BackendProcess server{db};
};

TEST_P(Access, EveryOperationRefusesAMissingMalformedOrUnknownTicket) {
    ASSERT_TRUE(server.Started());
    const Player player = LogIn(server, "access-player");
    struct Case {
        const char* what;
        std::string authorization;
    };
    // The short ticket lacks its first character, the row of 64 lower-case letters belongs to no
    // login, and the bare ticket is live but lacks the scheme. They go through PostRaw because
    // Post would put "Bearer " in front.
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
        // The same body passes with the live ticket, so the 401s came from the header and not from
        // the request.
        EXPECT_EQ(server.Post(operation.path, operation.body, player.ticket).status, 200)
            << operation.path;
    }
}

TEST_P(Access, EveryOperationRefusesATicketOfAnotherTitle) {
    ASSERT_TRUE(server.Started());
    // The same custom id under another title gives a live ticket, but the bodies name kTitle:
    // hence 403 and WrongTitle, not the 401 of an unknown ticket.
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

    // The foreign playerId doesn't fail the request; the answer is the caller's own data, which is
    // still empty.
    const Answer read = server.Post(
        "/v1/player/data/get", {{"titleId", kTitle}, {"playerId", owner.playerId}}, other.ticket);
    ASSERT_EQ(read.status, 200);
    EXPECT_EQ(read.body["data"], Json::array());

    // What counts is the owner's value read back below, not this answer.
    server.Post("/v1/player/data/update",
                {{"titleId", kTitle}, {"playerId", owner.playerId}, {"data", {{"GameData", "x"}}}},
                other.ticket);
    const Answer own = server.Post("/v1/player/data/get", {{"titleId", kTitle}}, owner.ticket);
    EXPECT_EQ(own.body["data"], Json::parse(R"([{"key":"GameData","value":"owner's"}])"));
}

// The server in this process on a clock the test steps: a ticket's lifetime passes without
// waiting for it.
class AccessExpiry : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        backend::ServerOptions options;
        options.dbPath = db.Location();
        options.ticketLifetimeSeconds = 60;
        options.clockMs = [this] { return nowMs.load(); };
        options.log = [](const std::string&) {};
        server = std::make_unique<backend::BackendServer>(options);
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
    }

    std::atomic<std::int64_t> nowMs{1'700'000'000'000};
    std::unique_ptr<backend::BackendServer> server;
};

TEST_P(AccessExpiry, EveryOperationRefusesATicketFromItsLastMillisecondOn) {
    const Player player = LogInAt(server->Port(), "short-lived");
    nowMs += 60'000 - 1;
    for (const Operation& operation : PlayerOperations(kTitle))
        EXPECT_EQ(PostTo(server->Port(), operation.path, operation.body, player.ticket).status, 200)
            << operation.path << " refused a ticket with a millisecond left";
    nowMs += 1;
    for (const Operation& operation : PlayerOperations(kTitle)) {
        const Answer answer = PostTo(server->Port(), operation.path, operation.body, player.ticket);
        EXPECT_EQ(answer.status, 401) << operation.path;
        EXPECT_EQ(answer.Code(), "NotLoggedIn") << operation.path;
    }
    // A new login is the way back in.
    const Player again = LogInAt(server->Port(), "short-lived");
    EXPECT_EQ(
        PostTo(server->Port(), "/v1/player/data/get", {{"titleId", kTitle}}, again.ticket).status,
        200);
}

// A TEST_P suite runs no tests until it is instantiated.
INSTANTIATE_FOR_EVERY_STORE(Access);
INSTANTIATE_FOR_EVERY_STORE(AccessExpiry);

}  // namespace
}  // namespace servertest
