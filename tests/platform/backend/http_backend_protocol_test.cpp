/*
 * Checks both directions of the HTTP backend client's work: the request each game call turns into,
 * and the result or error that an HTTP answer turns into. The tests make a call, run engine frames
 * until a callback fires, and then look at what the fake server saw or what the callback received.
 * Calls other than logins need a successful login first, because the client takes the ticket and
 * title they carry from it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "http_backend_fixture.h"
#include "platform/backend/http_backend_client.h"
#include "platform/core/log.h"

using namespace engine;
using test::FakeBackendServer;
using test::FramesUntil;
using test::HttpBackendClientTest;

namespace {

// One call the game makes, the path it must go to and the body it must carry.
struct ProtocolCall {
    const char* what;
    // `answered` has to run on success and on failure alike, so that a wait on it ends whichever
    // answer comes.
    std::function<void(BackendClient&, Component&, std::function<void()> answered)> call;
    const char* path;
    // Compared after parsing, so key order and spacing in this text are free, while a missing or
    // additional field fails the test.
    const char* body;
};

// None of these calls passes a title, yet the expected bodies name "title-1": the client has to
// add it from the login.
std::vector<ProtocolCall> CallsAfterLogin() {
    auto failed = [](std::function<void()> answered) {
        return [answered](const BackendError&) { answered(); };
    };
    // The rows copy what they capture, since `failed` is a local that is gone by the time a test
    // calls them.
    return {
        {"display name",
         [=](BackendClient& c, Component& o, auto answered) {
             c.UpdateDisplayName(
                 o, "Ann", [answered](const std::string&) { answered(); }, failed(answered));
         },
         "/v1/player/display-name", R"({"titleId":"title-1","displayName":"Ann"})"},
        {"user data update",
         [=](BackendClient& c, Component& o, auto answered) {
             // The value is a string that happens to hold JSON. It must travel as an escaped
             // string, not as a nested object.
             c.UpdateUserData(o, {{"GameData", "{\"Coins\":5}"}}, answered, failed(answered));
         },
         "/v1/player/data/update", R"({"titleId":"title-1","data":{"GameData":"{\"Coins\":5}"}})"},
        {"user data get",
         [=](BackendClient& c, Component& o, auto answered) {
             c.GetUserData(
                 o, std::nullopt, [answered](const UserData&) { answered(); }, failed(answered));
         },
         "/v1/player/data/get", R"({"titleId":"title-1"})"},
        {"statistics",
         [=](BackendClient& c, Component& o, auto answered) {
             c.UpdateStatistics(o, {{"TotalScore", 120, 0}}, answered, failed(answered));
         },
         "/v1/player/statistics/update",
         R"({"titleId":"title-1","statistics":[{"name":"TotalScore","value":120}]})"},
        {"leaderboard",
         [=](BackendClient& c, Component& o, auto answered) {
             // The two flags have no field in the expected body. ResultsAreReadFromTheAnswers
             // shows their effect on the entries the game gets.
             c.GetLeaderboard(
                 o, {"TotalScore", 0, 100, true, true},
                 [answered](const std::vector<LeaderboardEntry>&) { answered(); },
                 failed(answered));
         },
         "/v1/leaderboard/get",
         R"({"titleId":"title-1","statistic":"TotalScore","startPosition":0,"maxResults":100})"},
    };
}

}  // namespace

// Starts from a login that failed, not from a fresh client, so that a client which takes a mere
// login attempt as enough would be caught.
TEST_F(HttpBackendClientTest, EveryCallButALoginIsRefusedOnTheSpotUntilALoginHasSucceeded) {
    server.Answer("/v1/login/custom-id",
                  {404, R"({"error":{"code":"AccountNotFound","message":"no such account"}})"});
    bool failedLogin = false;
    client.LoginWithCustomId(owner, {"custom-1", false, "title-1"}, {},
                             [&](const BackendError&) { failedLogin = true; });
    ASSERT_TRUE(FramesUntil(engine, [&] { return failedLogin; }));
    const size_t sentBefore = server.Requests().size();
    bool answered = false;
    for (const ProtocolCall& c : CallsAfterLogin()) {
        SCOPED_TRACE(c.what);
        // A refusal is an exception thrown by the call itself, so getting past the call means that
        // it was accepted.
        try {
            c.call(client, owner, [&] { answered = true; });
            ADD_FAILURE() << "not refused";
        } catch (const BackendRefused& refused) {
            EXPECT_EQ(refused.Error().code, "NotLoggedIn");
        }
    }
    // Gives an answer that was queued by mistake a frame in which to arrive. Without it,
    // `answered` could be false merely because no frame had run.
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(answered);
    EXPECT_EQ(server.Requests().size(), sentBefore) << "a refused call was sent";
}

TEST_F(HttpBackendClientTest, CallsCarryTheLoginsTicketAndTitleAndTheProtocolsFields) {
    // Has to exist before the login, so that what the login writes to the log is captured too.
    LogCapture log;
    LogIn();
    for (const ProtocolCall& c : CallsAfterLogin()) {
        SCOPED_TRACE(c.what);
        // Fresh for each row; a flag left true by the row before would end the wait at once.
        bool answered = false;
        c.call(client, owner, [&] { answered = true; });
        ASSERT_TRUE(FramesUntil(engine, [&] { return answered; }));
        const FakeBackendServer::Seen seen = server.Requests().back();
        EXPECT_EQ(seen.path, c.path);
        EXPECT_EQ(seen.authorization, std::string("Bearer ") + FakeBackendServer::kTicket);
        EXPECT_EQ(nlohmann::json::parse(seen.body), nlohmann::json::parse(c.body));
    }
    EXPECT_FALSE(log.Contains(FakeBackendServer::kTicket)) << "the ticket went into the log";
    EXPECT_FALSE(log.Contains("custom-1")) << "the login's id went into the log";
}

// Each row logs in to a different title, which lets the end of the test tell whose title a later
// call carries.
TEST_F(HttpBackendClientTest, LoginsSendTheirOwnFieldsWithoutATicket) {
    struct Row {
        const char* what;
        std::function<void(std::function<void()>)> call;
        const char* path;
        const char* body;
    };
    auto failed = [](std::function<void()> answered) {
        return [answered](const BackendError&) { answered(); };
    };
    auto done = [](std::function<void()> answered) {
        return [answered](const LoginResult&) { answered(); };
    };
    const std::vector<Row> rows = {
        {"custom id",
         [&](auto answered) {
             client.LoginWithCustomId(owner, {"custom-1", true, "title-1"}, done(answered),
                                      failed(answered));
         },
         "/v1/login/custom-id",
         R"({"titleId":"title-1","customId":"custom-1","createAccount":true})"},
        {"android device",
         [&](auto answered) {
             client.LoginWithAndroidDeviceId(owner,
                                             {"device-1", "Pixel", "Android 14", true, "title-2"},
                                             done(answered), failed(answered));
         },
         "/v1/login/device",
         R"({"titleId":"title-2","deviceId":"device-1","deviceName":"Pixel","os":"Android 14",)"
         R"("createAccount":true})"},
        {"game service",
         [&](auto answered) {
             client.LoginWithGameService(owner, {"gamer-1", false, "title-3", "GooglePlay"},
                                         done(answered), failed(answered));
         },
         "/v1/login/game-service",
         R"({"titleId":"title-3","gameServiceId":"gamer-1","service":"GooglePlay",)"
         R"("createAccount":false})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        bool answered = false;
        row.call([&] { answered = true; });
        ASSERT_TRUE(FramesUntil(engine, [&] { return answered; }));
        const FakeBackendServer::Seen seen = server.Requests().back();
        EXPECT_EQ(seen.path, row.path);
        // From the second row on, the client already holds a ticket from an earlier login, so this
        // also shows that a login leaves out a ticket it has.
        EXPECT_EQ(seen.authorization, "") << "a login carries no ticket";
        EXPECT_EQ(nlohmann::json::parse(seen.body), nlohmann::json::parse(row.body));
    }
    // Later calls name the title of the last login.
    bool stored = false;
    client.UpdateStatistics(owner, {{"TotalScore", 1, 0}}, [&] { stored = true; }, {});
    ASSERT_TRUE(FramesUntil(engine, [&] { return stored; }));
    EXPECT_EQ(nlohmann::json::parse(server.Requests().back().body)["titleId"], "title-3");
}

TEST_F(HttpBackendClientTest, ResultsAreReadFromTheAnswers) {
    std::optional<LoginResult> login;
    client.LoginWithCustomId(owner, {"custom-1", true, "title-1"},
                             [&](const LoginResult& r) { login = r; }, {});
    ASSERT_TRUE(FramesUntil(engine, [&] { return login.has_value(); }));
    EXPECT_TRUE(login->newlyCreated);
    EXPECT_EQ(login->playerId, "PLAYER1");

    // The four calls from here on are sent without waiting in between, so each has its own result
    // variable and the test assumes no order among the answers.
    std::optional<UserData> data;
    client.GetUserData(owner, std::nullopt, [&](const UserData& d) { data = d; }, {});
    std::optional<std::string> name;
    client.UpdateDisplayName(owner, "Ann", [&](const std::string& n) { name = n; }, {});
    std::optional<std::vector<LeaderboardEntry>> full, bare;
    client.GetLeaderboard(owner, {"TotalScore", 0, 100, true, true},
                          [&](const std::vector<LeaderboardEntry>& e) { full = e; }, {});
    // Differs from the request before in the two flags alone, so the empty fields checked below
    // come from the flags and not from other arguments.
    client.GetLeaderboard(owner, {"TotalScore", 0, 100, false, false},
                          [&](const std::vector<LeaderboardEntry>& e) { bare = e; }, {});
    ASSERT_TRUE(FramesUntil(engine, [&] { return data && name && full && bare; }));

    EXPECT_EQ(*data, (UserData{{"GameData", "{\"Coins\":5}"}, {"b", ""}}));
    EXPECT_EQ(*name, "Ann");
    ASSERT_EQ(full->size(), 2u);
    EXPECT_EQ((*full)[0].position, 0);
    EXPECT_EQ((*full)[0].value, 90);
    EXPECT_EQ((*full)[0].playerId, "P2");
    EXPECT_EQ((*full)[0].displayName, "Bea");
    EXPECT_EQ((*full)[0].origination, "GooglePlay");
    EXPECT_EQ((*full)[1].displayName, "");
    EXPECT_EQ((*full)[1].origination, "CustomId");
    ASSERT_EQ(bare->size(), 2u);
    EXPECT_EQ((*bare)[0].playerId, "P2");
    EXPECT_EQ((*bare)[0].displayName, "") << "a profile part that was not asked for";
    EXPECT_EQ((*bare)[0].origination, "");
}

namespace {

// A server's answer to a login, and the error the game must get from it.
struct ErrorCase {
    const char* what;
    FakeBackendServer::Canned answer;
    const char* code;
    const char* messagePart;
};

// The status alone does not decide the code. An error object's own code wins, as with 429; without
// one, 500 and 302 give BadResponse but 503 gives ServiceUnavailable. A 200 can fail too: its body
// must have the expected fields and types, and a ticket with a line break would end its header
// line early.
const std::vector<ErrorCase>& ErrorCases() {
    static const std::vector<ErrorCase> cases = {
        {"the server's error object",
         {429, R"({"error":{"code":"TooManyRequests","message":"slow down"}})"},
         "TooManyRequests",
         "slow down"},
        {"not JSON", {200, "<html>hello</html>"}, "BadResponse", "not a JSON object"},
        {"a success without its ticket",
         {200, R"({"playerId":"P1","newlyCreated":true})"},
         "BadResponse",
         "sessionTicket"},
        {"a field of the wrong type",
         {200, R"({"playerId":7,"newlyCreated":true,"sessionTicket":"abc"})"},
         "BadResponse",
         "playerId"},
        {"a ticket that cannot go into a header",
         {200, R"({"playerId":"P1","newlyCreated":true,"sessionTicket":"a\r\nb"})"},
         "BadResponse",
         "sessionTicket"},
        {"a failure status without an error object",
         {500, "<html>oops</html>"},
         "BadResponse",
         "HTTP 500"},
        {"an unexpected status", {302, ""}, "BadResponse", "HTTP 302"},
        {"a proxy without its server", {503, "busy"}, "ServiceUnavailable", "HTTP 503"},
        {"slower than the read timeout",
         {200, "{}", std::chrono::milliseconds(3000)},
         "ServiceUnavailable",
         "cannot reach the game backend"},
    };
    return cases;
}

// Timeouts short enough for a test to see one.
class HttpBackendErrorTest : public HttpBackendClientTest {
  protected:
    // The slow row answers after 3000 ms, far beyond both 500 ms and 300 ms, so it times out while
    // the test's own ten second wait still has plenty of room.
    HttpBackendErrorTest()
        : HttpBackendClientTest(
              {std::chrono::milliseconds(500), std::chrono::milliseconds(300), 2}) {}

    // Makes a login that has to fail and returns its error, or nothing if none came in time. A
    // fatal gtest assertion cannot be used in a function that returns a value, so callers must
    // check the optional themselves.
    std::optional<BackendError> LoginError() {
        std::optional<BackendError> error;
        client.LoginWithCustomId(
            owner, {"custom-1", true, "title-1"},
            [&](const LoginResult&) { ADD_FAILURE() << "succeeded"; },
            [&](const BackendError& e) { error = e; });
        EXPECT_TRUE(FramesUntil(engine, [&] { return error.has_value(); }));
        return error;
    }
};

}  // namespace

TEST_F(HttpBackendErrorTest, EachFaultOfTheServerBecomesOneClearError) {
    for (const ErrorCase& c : ErrorCases()) {
        SCOPED_TRACE(c.what);
        server.Answer("/v1/login/custom-id", c.answer);
        std::optional<BackendError> error = LoginError();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code, c.code);
        EXPECT_NE(error->message.find(c.messagePart), std::string::npos) << error->message;
        EXPECT_NE(error->report.find(c.code), std::string::npos) << error->report;
        EXPECT_NE(error->report.find(error->message), std::string::npos) << error->report;
        // Matters most for the rows with status 200: an answer rejected for its content must not
        // leave the client in a state that lets other calls through.
        EXPECT_THROW(client.GetUserData(owner, std::nullopt, {}, {}), BackendRefused)
            << "a failed login logged in";
    }
}

TEST_F(HttpBackendErrorTest, AServerThatIsGoneIsServiceUnavailableAndTheGameFramesOn) {
    // Logging in first gets the later call past the NotLoggedIn refusal, so that it meets the
    // closed server.
    LogIn();
    server.Close();
    std::optional<BackendError> error;
    client.GetUserData(owner, std::nullopt, {}, [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(FramesUntil(engine, [&] { return error.has_value(); }));
    EXPECT_EQ(error->code, "ServiceUnavailable");
    EXPECT_EQ(error->report.find(FakeBackendServer::kTicket), std::string::npos);
    std::optional<BackendError> loginError = LoginError();
    ASSERT_TRUE(loginError);
    EXPECT_EQ(loginError->code, "ServiceUnavailable");
}
