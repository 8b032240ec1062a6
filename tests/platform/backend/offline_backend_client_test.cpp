/*
 * Checks the backend client that an engine offers when the test has set no other: no call to it
 * can succeed. Logins are accepted and fail through their error callback in a later frame, while
 * the other calls are refused at once with an exception. Both tests run frames after the calls, to
 * see which answers arrive and that no unwanted one follows.
 */
#include "platform/backend/offline_backend_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace engine;

namespace {

class Owner : public Component {};

// Each call other than a login, made the way the game makes it.
struct RefusedCall {
    const char* what;
    std::function<void(BackendClient&, Component&)> call;
};

}  // namespace

TEST(OfflineBackendClient, LoginsFailThroughTheirCallbackInALaterFrameAndNeverSucceed) {
    Engine engine;
    BackendClient& client = Backend::Client();
    Component& owner = engine.CreateObject("Manager").AddComponent<Owner>();
    // Its object is destroyed between the call and the next frame, so the answer to its login has
    // to be dropped.
    Component& gone = engine.CreateObject("Gone").AddComponent<Owner>();
    std::vector<std::string> answers;
    // Success and failure write to one list, so a success would spoil the comparison with the
    // expected codes.
    auto succeeded = [&](const LoginResult&) { answers.push_back("success"); };
    auto failed = [&](const BackendError& e) { answers.push_back(e.code); };
    client.LoginWithCustomId(owner, {"id", true, "title"}, succeeded, failed);
    client.LoginWithAndroidDeviceId(owner, {"device", "name", "os", true, "title"}, succeeded,
                                    failed);
    client.LoginWithGameService(owner, {"player", true, "title"}, succeeded, failed);
    client.LoginWithCustomId(gone, {}, succeeded, failed);
    engine.DestroyImmediate(gone.Owner());
    EXPECT_TRUE(answers.empty()) << "answered inside the call";

    engine.Frame(1.0 / 60);
    // Four logins were made, but the one for the destroyed owner goes unanswered, which leaves
    // three codes.
    EXPECT_EQ(answers, std::vector<std::string>(3, OfflineBackendClient::kLoginCode));
    // A second frame would show an answer that is delivered twice or late.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(answers.size(), 3u);
}

TEST(OfflineBackendClient, EveryOtherCallIsRefusedOnTheSpot) {
    Engine engine;
    BackendClient& client = Backend::Client();
    Component& owner = engine.CreateObject("Manager").AddComponent<Owner>();
    bool answered = false;
    // Success and error share one flag, since a refused call must reach neither callback.
    auto done = [&] { answered = true; };
    auto failed = [&](const BackendError&) { answered = true; };
    const std::vector<RefusedCall> calls = {
        {"display name",
         [&](BackendClient& c, Component& o) {
             c.UpdateDisplayName(
                 o, "Ann", [&](const std::string&) { done(); }, failed);
         }},
        {"user data update",
         [&](BackendClient& c, Component& o) {
             c.UpdateUserData(o, {{"k", "v"}}, done, failed);
         }},
        {"user data get",
         [&](BackendClient& c, Component& o) {
             c.GetUserData(
                 o, std::nullopt, [&](const UserData&) { done(); }, failed);
         }},
        {"statistics",
         [&](BackendClient& c, Component& o) {
             c.UpdateStatistics(o, {{"TotalScore", 10, 0}}, done, failed);
         }},
        {"leaderboard",
         [&](BackendClient& c, Component& o) {
             c.GetLeaderboard(
                 o, {"TotalScore", 0, 10}, [&](const std::vector<LeaderboardEntry>&) { done(); },
                 failed);
         }},
    };
    for (const RefusedCall& c : calls) {
        SCOPED_TRACE(c.what);
        try {
            c.call(client, owner);
            ADD_FAILURE() << "not refused";
        } catch (const BackendRefused& refused) {
            EXPECT_EQ(refused.Error().code, OfflineBackendClient::kRefusedCode);
            EXPECT_NE(std::string(refused.what()).find("no login has succeeded"),
                      std::string::npos);
        }
    }
    // An answer queued by mistake would arrive in this frame.
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(answered);
}
