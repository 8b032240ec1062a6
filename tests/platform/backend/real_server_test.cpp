/*
 * Runs the HTTP backend client against a real server process with an SQLite store, checking that
 * what the client sends is understood, stored and given back. Calls are asynchronous, so Await
 * passes a success and a failure callback, runs frames until one of them fires, and returns the
 * error or nothing. An EXPECT_FALSE around Await therefore means that the call succeeded. Each
 * test has its own fixture with its own database and server, and must check Started() before it
 * uses the client. Calls on player data need a login first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "http_backend_fixture.h"
#include "platform/backend/http_backend_client.h"
#include "platform/core/engine.h"
#include "server/backend_process.h"

using namespace engine;
using test::FramesUntil;
using test::Owner;

namespace {

// The game's client against a real orbit-backend process on loopback.
class RealServerTest : public ::testing::Test {
  protected:
    RealServerTest()
        : db(servertest::StoreKind::Sqlite, dir.Path()),
          server(db),
          client(engine.SetService<BackendClient>(std::make_unique<HttpBackendClient>(
              engine, BackendAddress{"127.0.0.1", server.Port()}))),
          owner(engine.CreateObject("Manager").AddComponent<Owner>()) {}

    // Uses EXPECT rather than ASSERT because gtest's fatal checks need a function that returns
    // void. If no login comes within the 10 s default of FramesUntil, the failure is recorded and
    // an empty LoginResult is returned.
    LoginResult LogIn() {
        std::optional<LoginResult> login;
        client.LoginWithCustomId(
            owner, {"custom-id-1", true, "OrbitTitle"}, [&](const LoginResult& r) { login = r; },
            [&](const BackendError& e) { ADD_FAILURE() << e.report; });
        EXPECT_TRUE(FramesUntil(engine, [&] { return login.has_value(); }));
        return login.value_or(LoginResult{});
    }

    // Runs frames until the call's answer is in; the error, if it was one.
    template <class Call>
    std::optional<BackendError> Await(Call call) {
        // Both callbacks set this flag, so a refusal ends the wait as quickly as a success. A wait
        // that runs out also returns no error, but the check below has by then failed the test.
        bool answered = false;
        std::optional<BackendError> error;
        call([&] { answered = true; },
             [&](const BackendError& e) {
                 error = e;
                 answered = true;
             });
        EXPECT_TRUE(FramesUntil(engine, [&] { return answered; }));
        return error;
    }

    // The order of these members matters. The database needs the directory's path, the server
    // needs the database, and the client needs the server's port. Destruction runs in reverse, so
    // the engine and its client go before the server process, and the directory goes last.
    servertest::TempDir dir;
    servertest::TestDatabase db;
    servertest::BackendProcess server;
    Engine engine;
    BackendClient& client;
    Component& owner;
};

}  // namespace

TEST_F(RealServerTest, AccountDataStatisticAndLeaderboardGoThereAndBack) {
    ASSERT_TRUE(server.Started());
    // Before a login the call is refused on the spot by an exception and not through the failure
    // callback, which is why both callbacks can be empty here.
    EXPECT_THROW(client.GetUserData(owner, std::nullopt, {}, {}), BackendRefused);

    const LoginResult first = LogIn();
    EXPECT_TRUE(first.newlyCreated);
    EXPECT_FALSE(first.playerId.empty());

    std::string name;
    // The success callback carries a name while `done` takes no argument, so a wrapper stores the
    // name and then signals. It copies `done` because it runs in a later frame, when the lambda
    // that received `done` has already returned.
    EXPECT_FALSE(Await([&](auto done, auto failed) {
        client.UpdateDisplayName(
            owner, "Ann",
            [&name, done](const std::string& n) {
                name = n;
                done();
            },
            failed);
    }));
    EXPECT_EQ(name, "Ann");
    // The record is JSON text sent as a plain string value, so its quotes and braces must come
    // back unchanged for the comparison below to hold.
    const std::string record = R"({"LevelCompleted":3,"TotalScores":40})";
    EXPECT_FALSE(Await([&](auto done, auto failed) {
        client.UpdateUserData(owner, {{"GameData", record}}, done, failed);
    }));
    EXPECT_FALSE(Await([&](auto done, auto failed) {
        client.UpdateStatistics(owner, {{"TotalScore", 40, 0}}, done, failed);
    }));

    // The request still allows an account to be made, so this shows that a known id is found again
    // instead of getting a second account.
    const LoginResult again = LogIn();
    EXPECT_FALSE(again.newlyCreated);
    EXPECT_EQ(again.playerId, first.playerId);
    UserData data;
    EXPECT_FALSE(Await([&](auto done, auto failed) {
        client.GetUserData(
            owner, std::nullopt,
            [&data, done](const UserData& d) {
                data = d;
                done();
            },
            failed);
    }));
    // Compares the whole map, so an extra key would fail the test as well as a changed value.
    EXPECT_EQ(data, (UserData{{"GameData", record}}));
    std::vector<LeaderboardEntry> rows;
    EXPECT_FALSE(Await([&](auto done, auto failed) {
        client.GetLeaderboard(
            owner, {"TotalScore", 0, 100, true, true},
            [&rows, done](const std::vector<LeaderboardEntry>& r) {
                rows = r;
                done();
            },
            failed);
    }));
    // The database began empty and one player has a score, so the board has a single row. Its
    // position is 0 because positions count from zero.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].playerId, first.playerId);
    EXPECT_EQ(rows[0].value, 40);
    EXPECT_EQ(rows[0].position, 0);
    EXPECT_EQ(rows[0].displayName, "Ann");
    EXPECT_EQ(rows[0].origination, "CustomId");

    // Once logged in, a refusal by the server comes through the failure callback, unlike the
    // exception at the start of this test.
    std::optional<BackendError> refused = Await([&](auto done, auto failed) {
        client.UpdateDisplayName(
            owner, "", [done](const std::string&) { done(); }, failed);
    });
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->code, "InvalidDisplayName") << "the server's own code comes through";
}

TEST_F(RealServerTest, AStoppedServerIsServiceUnavailableWhileTheGameFramesOn) {
    ASSERT_TRUE(server.Started());
    // Logging in while the server still runs gets the update below past the client's own login
    // check, so that it fails for want of a server.
    LogIn();
    server.Terminate();
    const uint64_t before = engine.GetClock().FrameCount();
    std::optional<BackendError> error = Await([&](auto done, auto failed) {
        client.UpdateStatistics(owner, {{"TotalScore", 1, 0}}, done, failed);
    });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, "ServiceUnavailable");
    // The error was handed over by a frame and not inside the call, so the count must have moved
    // on.
    EXPECT_GT(engine.GetClock().FrameCount(), before);
    // A login needs no earlier login, so it is tried as well: both sorts of call must report the
    // lost server with the same code.
    std::optional<BackendError> login = Await([&](auto done, auto failed) {
        client.LoginWithCustomId(
            owner, {"custom-id-1", true, "OrbitTitle"}, [done](const LoginResult&) { done(); },
            failed);
    });
    ASSERT_TRUE(login);
    EXPECT_EQ(login->code, "ServiceUnavailable");
}

// Each kind of login as the client sends it is read by the server as that kind: a login that
// may not make an account finds none, the one that may makes it, a later one finds it again,
// and the server records how the account was first logged in.
TEST_F(RealServerTest, EachLoginKindMakesFindsAndMarksItsOwnAccount) {
    ASSERT_TRUE(server.Started());
    using LogIn = std::function<void(bool createAccount, BackendSuccess<LoginResult> done,
                                     BackendFailure failed)>;
    // The logins take different request types. Wrapping each in one signature lets the loop below
    // run the same steps for all of them.
    struct Kind {
        std::string origination;
        LogIn logIn;
    };
    // The last two rows go through the same client call and differ in the service name they pass
    // and in their id, so the server has to tell them apart by that name.
    const Kind kinds[] = {
        {"CustomId",
         [&](bool create, auto done, auto failed) {
             client.LoginWithCustomId(owner, {"custom-id-2", create, "OrbitTitle"}, done, failed);
         }},
        {"AndroidDevice",
         [&](bool create, auto done, auto failed) {
             client.LoginWithAndroidDeviceId(
                 owner, {"android-device-1", "Pixel 8", "Android 14", create, "OrbitTitle"}, done,
                 failed);
         }},
        {"GameCenter",
         [&](bool create, auto done, auto failed) {
             client.LoginWithGameService(owner, {"G:1000", create, "OrbitTitle", "GameCenter"},
                                         done, failed);
         }},
        {"GooglePlay",
         [&](bool create, auto done, auto failed) {
             client.LoginWithGameService(owner, {"g-play-1000", create, "OrbitTitle", "GooglePlay"},
                                         done, failed);
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.origination);
        // Returns the error, if any, and fills `result` on success alone, so a refused login
        // leaves it empty.
        auto logIn = [&](bool create, std::optional<LoginResult>& result) {
            return Await([&](auto done, auto failed) {
                kind.logIn(
                    create,
                    [&result, done](const LoginResult& r) {
                        result = r;
                        done();
                    },
                    failed);
            });
        };
        std::optional<LoginResult> none, made, found;
        // The three logins must run in this order. The first finds nothing because this id has not
        // been used yet, the second makes the account, and the third, again not allowed to make
        // one, can succeed only by finding it.
        const std::optional<BackendError> missing = logIn(false, none);
        ASSERT_TRUE(missing);
        EXPECT_EQ(missing->code, "AccountNotFound");
        ASSERT_FALSE(logIn(true, made));
        ASSERT_FALSE(logIn(false, found));
        // Await also returns no error when its wait runs out, so the results are checked for a
        // value before they are dereferenced.
        ASSERT_TRUE(made && found);
        EXPECT_TRUE(made->newlyCreated);
        EXPECT_FALSE(found->newlyCreated);
        EXPECT_EQ(found->playerId, made->playerId);

        // A board of this kind's own, so that its one entry is this account's.
        const std::string statistic = "Score" + kind.origination;
        // The update names no account: it counts for the player logged in last, which is the
        // account just found. For the GameCenter row the statistic is \"ScoreGameCenter\".
        EXPECT_FALSE(Await([&](auto done, auto failed) {
            client.UpdateStatistics(owner, {{statistic, 7, 0}}, done, failed);
        }));
        std::vector<LeaderboardEntry> rows;
        EXPECT_FALSE(Await([&](auto done, auto failed) {
            client.GetLeaderboard(
                owner, {statistic, 0, 10, true, true},
                [&rows, done](const std::vector<LeaderboardEntry>& r) {
                    rows = r;
                    done();
                },
                failed);
        }));
        // With one statistic shared by all kinds, the second pass would already see two rows here.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].playerId, made->playerId);
        EXPECT_EQ(rows[0].origination, kind.origination);
    }
}
