// Logins: one account per id and title, however many logins race for it, and limits that
// stop guessing.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "server/backend_process.h"

namespace servertest {
namespace {

// Logs in over HTTP and checks the answers from two sides. The first tests look at identity: which
// logins lead to the same playerId and which one reports creating it. The later ones, on their own
// fixture, send logins one after another until the server refuses, and examine that refusal. The
// counts live in the server and its database, so consecutive calls of the helper within a test add
// up.
class Login : public StoreTest {};

TEST_P(Login, ParallelFirstLoginsOfOneIdMakeOneAccount) {
    // The limit per id is raised because 32 logins of one id would pass the default of 20.
    BackendProcess server(db, {"--logins-per-id", "100", "--workers", "8"});
    ASSERT_TRUE(server.Started());
    constexpr int kLogins = 32;
    // One slot per thread, allocated up front and read only after the joins, so the threads share
    // nothing that needs a lock.
    std::vector<Answer> answers(kLogins);
    std::vector<std::thread> threads;
    for (int i = 0; i < kLogins; ++i)
        threads.emplace_back([&, i] {
            answers[i] = server.Post(
                "/v1/login/custom-id",
                {{"titleId", kTitle}, {"customId", "racing-player"}, {"createAccount", true}});
        });
    for (std::thread& thread : threads) thread.join();

    std::set<std::string> playerIds, tickets;
    int created = 0;
    for (const Answer& answer : answers) {
        ASSERT_EQ(answer.status, 200) << answer.body.dump();
        playerIds.insert(answer.body["playerId"].get<std::string>());
        tickets.insert(answer.body["sessionTicket"].get<std::string>());
        created += answer.body["newlyCreated"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(playerIds.size(), 1u);
    // The account is shared but the session is not: each login gets its own ticket.
    EXPECT_EQ(tickets.size(), static_cast<size_t>(kLogins));
    EXPECT_EQ(created, 1);
}

TEST_P(Login, TheSameIdOfAnotherKindOrTitleIsAnotherAccount) {
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    const std::string id = "shared-id-42";
    // Five rows with one id, differing in title, in kind of login or, for the last two, only in
    // the service.
    const Json logins[][2] = {
        {"/v1/login/custom-id", {{"titleId", kTitle}, {"customId", id}}},
        {"/v1/login/custom-id", {{"titleId", "OtherTitle"}, {"customId", id}}},
        {"/v1/login/device",
         {{"titleId", kTitle}, {"deviceId", id}, {"deviceName", "Phone"}, {"os", "Android"}}},
        {"/v1/login/game-service",
         {{"titleId", kTitle}, {"gameServiceId", id}, {"service", "GooglePlay"}}},
        {"/v1/login/game-service",
         {{"titleId", kTitle}, {"gameServiceId", id}, {"service", "GameCenter"}}},
    };
    std::set<std::string> playerIds;
    for (const auto& [path, request] : logins) {
        Json body = request;
        body["createAccount"] = true;
        const Answer first = server.Post(path, body);
        ASSERT_EQ(first.status, 200) << path << " " << first.body.dump();
        EXPECT_TRUE(first.body["newlyCreated"].get<bool>()) << body.dump();
        playerIds.insert(first.body["playerId"].get<std::string>());

        // Without permission to create, the login can succeed only by finding the account made
        // just before.
        body["createAccount"] = false;
        const Answer again = server.Post(path, body);
        EXPECT_FALSE(again.body["newlyCreated"].get<bool>()) << body.dump();
        EXPECT_EQ(again.body["playerId"], first.body["playerId"]) << body.dump();
        // 24 hours in seconds.
        EXPECT_EQ(again.body["expiresInSeconds"], 86400);
    }
    EXPECT_EQ(playerIds.size(), std::size(logins));
}

// Logs in `count` times, each with the id `name(i)`; the first refused answer, if any.
template <class Name>
Answer LoginsUntilRefused(const BackendProcess& server, int count, Name name) {
    for (int i = 0; i < count; ++i) {
        const Answer answer =
            server.Post("/v1/login/custom-id",
                        {{"titleId", kTitle}, {"customId", name(i)}, {"createAccount", true}});
        if (answer.status != 200) return answer;
    }
    // An empty answer has status 0, which is how callers tell that nothing was refused.
    return {};
}

void ExpectRateLimited(const Answer& refused) {
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.Code(), "TooManyRequests");
    // Fatal, because std::stoi throws on an empty string.
    ASSERT_FALSE(refused.retryAfter.empty());
    const int seconds = std::stoi(refused.retryAfter);
    EXPECT_GE(seconds, 1);
    // The limits count over a minute, so no wait needs to be longer than that.
    EXPECT_LE(seconds, 60);
}

// Its servers start without limit options, so these tests pin the defaults: 20 a minute per id and
// 120 per address.
class LoginLimits : public StoreTest {};

TEST_P(LoginLimits, TheTwentyFirstLoginOfAnIdInAMinuteWaits) {
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    EXPECT_EQ(LoginsUntilRefused(server, 20, [](int) { return "hammered-id"; }).status, 0);
    // The twenty logins above already count against this id, so a single further one is refused.
    ExpectRateLimited(LoginsUntilRefused(server, 1, [](int) { return "hammered-id"; }));
    // Another id from the same address still gets in.
    EXPECT_EQ(LoginsUntilRefused(server, 1, [](int) { return "calm-id"; }).status, 0);
}

TEST_P(LoginLimits, TheHundredAndTwentyFirstLoginFromAnAddressInAMinuteWaits) {
    BackendProcess server(db);
    ASSERT_TRUE(server.Started());
    // A new id each time keeps every id far below its own limit of 20, so only the limit on the
    // address can refuse.
    auto distinct = [](int i) { return "guess-" + std::to_string(i); };
    EXPECT_EQ(LoginsUntilRefused(server, 120, distinct).status, 0);
    ExpectRateLimited(LoginsUntilRefused(server, 1, [](int) { return "one-more-guess"; }));
}

INSTANTIATE_FOR_EVERY_STORE(Login);
INSTANTIATE_FOR_EVERY_STORE(LoginLimits);

}  // namespace
}  // namespace servertest
