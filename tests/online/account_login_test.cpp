/*
 * Runs PlayFabManager against a fake backend and checks which requests a login sends, in which
 * order, and what the answers lead to. A test fills the record and the preferences, calls Start
 * with the kinds of login to switch on, and then supplies the answers through LogIn, Done or Fail,
 * with Step giving the manager time to act on them. A new account gets the record pushed and an
 * existing one has its copy pulled; the score goes out as a statistic, and the leaderboard is
 * requested once a statistic that was sent has been answered. Tests that loop over cases call
 * Reset first, so that counts and log lines start afresh.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/AccountSettings.h"
#include "online_fixture.h"
#include "platform/json/json.h"

using namespace online::testing;

namespace {

// Writes to the record only. The SetPlayerName entry in the preferences is a separate flag, which
// the tests set themselves, so the two can differ.
void SetRecord(GameData& data, int32_t score, const char* name) {
    data.TotalScores = score;
    data.PlayerName = name;
    data.SetPlayerName = true;
}

}  // namespace

TEST_F(OnlineTest, CustomIdLoginFollowsTheAccountAndTheDevicesNameFlag) {
    struct Case {
        bool newAccount;
        int nameFlag;
        const char* line;
        size_t names, pushes, pulls;
    };
    // The flag matters only for a new account here: it adds one name update and, with it, a second
    // push. An existing account sends no name and pulls once, whichever way the flag stands.
    const Case cases[] = {
        {true, 0, "User Created First Time", 0, 1, 0},
        // The name update saves and pushes the record itself, then the new account's push.
        {true, 1, "User Created First Time", 1, 2, 0},
        {false, 0, "User was Already Created", 0, 0, 1},
        {false, 1, "User was Already Created", 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "new " << c.newAccount << ", flag " << c.nameFlag);
        Reset();
        // Flag and record are set after Reset, which prepares the case, and before Start, which
        // sends the login.
        Prefs::SetInt("SetPlayerName", c.nameFlag);
        SetRecord(*data, 70, "Ada");
        Start({.pc = true});
        // ASSERT, because Last below needs a request to return.
        ASSERT_EQ(backend->Count("login/custom-id"), 1u);
        const CustomIdLogin& sent = backend->Last("login/custom-id").customId;
        EXPECT_EQ(sent.customId, "custom-id-1");
        EXPECT_TRUE(sent.createAccount);
        EXPECT_EQ(sent.titleId, "orbit-test");
        // A request on its way is not a login yet; the flag turns true with the answer.
        EXPECT_FALSE(manager->IsLogin);

        LogIn("login/custom-id", c.newAccount, "new-player");
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_FALSE(log.Contains("Poping Out Naming Pannel"));
        EXPECT_TRUE(manager->IsLogin);
        // ASSERT again, because a missing request would leave index 0 below out of range.
        ASSERT_EQ(backend->Count("display-name"), c.names);
        if (c.names) {
            EXPECT_EQ(backend->Sent("display-name")[0]->displayName, "Ada");
        }
        EXPECT_EQ(backend->Count("user-data/update"), c.pushes);
        // Two pushes must carry the same text, since the record does not change between the name
        // step and the account step.
        for (auto* push : backend->Sent("user-data/update"))
            EXPECT_EQ(push->data, (UserData{{"GameData", json::ToJson(*data)}}));
        ASSERT_EQ(backend->Count("user-data/get"), c.pulls);
        if (c.pulls) {
            // No earlier login of this manager has created an account, so the pull names no
            // player. SecondLoginOfOneManagerPullsTheAccountTheFirstCreated shows the case with an
            // id.
            EXPECT_EQ(backend->Sent("user-data/get")[0]->playerId, std::nullopt);
        }
        ASSERT_EQ(backend->Count("statistics"), 1u);
        // at throws on an empty list, so an update without entries fails the test instead of
        // reading past the end.
        const StatisticUpdate stat = backend->Sent("statistics")[0]->statistics.at(0);
        EXPECT_EQ(stat.name, "TotalScore");
        EXPECT_EQ(stat.value, 70);
        EXPECT_EQ(stat.version, 0);
        // A board read while the score is on its way would lack this player's row.
        EXPECT_EQ(backend->Count("leaderboard"), 0u) << "before the statistic has landed";
        // The answer to the statistic releases the leaderboard request. That request is still
        // unanswered itself, which is why the board isn't ready at the end.
        backend->Done(backend->Last("statistics"));
        Step();
        EXPECT_EQ(backend->Count("leaderboard"), 1u);
        EXPECT_FALSE(manager->IsLeaderboardReady());
    }
}

TEST_F(OnlineTest, DeviceLoginDropsTheStatisticOfANewAccountAndSendsItForAnExistingOne) {
    struct Case {
        bool newAccount;
        int nameFlag;
        const char* line;
        bool asksForAName;
        size_t names, pushes, pulls, statistics;
    };
    // Unlike with the custom id, the flag counts for existing accounts too. Flag 0 asks for a
    // name; flag 1 sends it, and each name brings one more push: from 1 to 2 for a new account,
    // from 0 to 1 for an existing one.
    const Case cases[] = {
        // The statistic of the name step goes out before IsLogin is set: dropped.
        {true, 0, "User Created First Time", true, 0, 1, 0, 0},
        {true, 1, "User Created First Time", false, 1, 2, 0, 0},
        {false, 0, "User was Already Created", true, 0, 0, 1, 1},
        {false, 1, "User was Already Created", false, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "new " << c.newAccount << ", flag " << c.nameFlag);
        Reset();
        Prefs::SetInt("SetPlayerName", c.nameFlag);
        SetRecord(*data, 40, "Bea");
        Start({.android = true});
        const AndroidDeviceLogin& sent = backend->Last("login/device").device;
        EXPECT_EQ(sent.androidDeviceId, Device::UniqueIdentifier());
        // Two empty ids would be equal as well, so the comparison above needs this check beside
        // it.
        EXPECT_FALSE(sent.androidDeviceId.empty());
        EXPECT_EQ(sent.androidDevice, "Test Phone");
        EXPECT_EQ(sent.os, "TestOS 1");
        EXPECT_TRUE(sent.createAccount);
        EXPECT_EQ(sent.titleId, "orbit-test");

        LogIn("login/device", c.newAccount);
        EXPECT_EQ(log.Count(c.line), 1);
        EXPECT_EQ(log.Contains("Poping Out Naming Pannel"), c.asksForAName);
        EXPECT_TRUE(manager->IsLogin);
        EXPECT_EQ(backend->Count("display-name"), c.names);
        EXPECT_EQ(backend->Count("user-data/update"), c.pushes);
        EXPECT_EQ(backend->Count("user-data/get"), c.pulls);
        EXPECT_EQ(backend->Count("statistics"), c.statistics);
        // Only a statistic that went out holds the board back. For a new account it was dropped,
        // so the board is requested without any wait, and both ways end with one request.
        if (c.statistics) {
            EXPECT_EQ(backend->Count("leaderboard"), 0u) << "before the statistic has landed";
            backend->Done(backend->Last("statistics"));
            Step();
        }
        EXPECT_EQ(backend->Count("leaderboard"), 1u);
    }
}

TEST_F(OnlineTest, RefusedStatisticStillLetsTheLoginFetchTheBoard) {
    Start({.pc = true});
    LogIn("login/custom-id", false);
    // An error ends the wait just as a success does: the board waits for an answer, whatever it
    // says.
    backend->Fail(backend->Last("statistics"), {"InternalError", "oops", "stat report"});
    Step();
    // The message and the report are joined without a space, so the expected text runs together.
    EXPECT_EQ(log.Count("Sending Stat Failedstat report"), 1);
    EXPECT_EQ(backend->Count("leaderboard"), 1u);
}

TEST_F(OnlineTest, GameServiceLoginStartsOnlyOnceThePlatformHasSignedTheUserIn) {
    struct Case {
        bool authenticates;
        size_t logins;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.authenticates);
        Reset();
        // The platform's answer is laid down before Start, because signing in begins there.
        phone->Settings().gameService = {c.authenticates, "gc-user-7", "Cy", 2};
        Start({.ios = true});
        EXPECT_EQ(backend->Count("login/game-service"), 0u) << "before the platform answers";
        // The answer arrives only in these steps, so no backend login can be out before them.
        Step(2);
        EXPECT_EQ(log.Contains("Login failed"), !c.authenticates);
        ASSERT_EQ(backend->Count("login/game-service"), c.logins);
        // Without a sign-in there is no request, and Last below would have nothing to return.
        if (!c.logins) continue;
        const GameServiceLogin& sent = backend->Last("login/game-service").gameService;
        EXPECT_EQ(sent.playerId, "gc-user-7");
        EXPECT_EQ(sent.service, "GameCenter");
        EXPECT_TRUE(sent.createAccount);
        EXPECT_EQ(sent.titleId, "orbit-test");
        LogIn("login/game-service", false);
        EXPECT_TRUE(log.Contains("User was Already Created"));
        EXPECT_TRUE(manager->IsLogin);
    }
}

TEST_F(OnlineTest, LoginErrorLeavesTheGameOfflineWithoutStatisticsOrLeaderboard) {
    struct Case {
        const char* operation;
        Logins logins;
        std::vector<std::string> lines;
    };
    // The wording differs by login: the custom id line ends in the error code, while the device
    // login writes two lines, the second ending in the message, "Error is " plus "the backend is
    // down".
    const Case cases[] = {
        {"login/custom-id", {.pc = true}, {"Custom Login ErrorServiceUnavailable"}},
        {"login/device",
         {.android = true},
         {"Andriod Login Failed", "Error is the backend is down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        Reset();
        data->TotalScores = 12;
        Start(c.logins);
        backend->Fail(backend->Last(c.operation),
                      {"ServiceUnavailable", "the backend is down", "report: down"});
        Step();
        for (const std::string& line : c.lines) EXPECT_EQ(log.Count(line), 1) << line;
        // The game's own line as it always was, and the backend's report on a line of its own.
        EXPECT_EQ(log.Count(LogLevel::Warning, "report: down"), 1);
        EXPECT_FALSE(manager->IsLogin);

        // While IsLogin is false, neither the statistic nor the leaderboard request reaches the
        // backend.
        manager->UpdatePlayerStat("TotalScore", 12);
        manager->GetLeaderboard("TotalScore");
        // Changed after the failed login, so the stored text matches only if SendGameData itself
        // has saved the record.
        data->LevelCompleted = 2;
        manager->SendGameData();
        EXPECT_EQ(backend->Count("statistics"), 0u);
        EXPECT_EQ(backend->Count("leaderboard"), 0u);
        EXPECT_EQ(Prefs::GetString("GameData"), json::ToJson(*data)) << "still saved locally";
    }
}

TEST_F(OnlineTest, LevelCompletedBeforeTheLoginIsSavedLocallyAndItsPushIsRefused) {
    Start({.pc = true});
    data->LevelCompleted = 3;
    data->TotalScores = 30;
    manager->UpdatePlayerStat("TotalScore", 30);
    // Has to come before SendGameData, whose refused push does write a line.
    EXPECT_TRUE(log.Lines().empty()) << "the statistic is dropped silently";
    manager->SendGameData();
    EXPECT_EQ(Prefs::GetString("GameData"), json::ToJson(*data));
    // The push gets as far as the client and is turned down there: Refusals goes up to 1, while
    // the count of updates sent stays 0.
    EXPECT_EQ(backend->Refusals(), 1u);
    EXPECT_EQ(log.Count("user-data/update refused (NotLoggedIn): no login has succeeded"), 1);
    EXPECT_EQ(backend->Count("user-data/update"), 0u);

    // The login that follows carries the record and the score.
    LogIn("login/custom-id", true);
    ASSERT_EQ(backend->Count("user-data/update"), 1u);
    EXPECT_EQ(backend->Sent("user-data/update")[0]->data[0].second, json::ToJson(*data));
    EXPECT_EQ(backend->Sent("statistics").at(0)->statistics.at(0).value, 30);
}

TEST_F(OnlineTest, SecondLoginOfOneManagerPullsTheAccountTheFirstCreated) {
    Prefs::SetInt("SetPlayerName", 1);
    SetRecord(*data, 55, "Dee");
    Start({.pc = true, .android = true});
    EXPECT_EQ(backend->Count("login/custom-id"), 1u);
    EXPECT_EQ(backend->Count("login/device"), 1u);
    // The answer gives the manager the id created-7. The second login finds an existing account,
    // and its pull then asks for that id.
    LogIn("login/custom-id", true, "created-7");
    // Taken between the logins, so that the difference below holds the second login's statistics
    // alone.
    const size_t statisticsAfterFirst = backend->Count("statistics");
    LogIn("login/device", false);
    ASSERT_EQ(backend->Count("user-data/get"), 1u);
    EXPECT_EQ(backend->Sent("user-data/get")[0]->playerId, "created-7");
    // IsLogin is already true: the name step's statistic goes out too, then the final one.
    EXPECT_EQ(backend->Count("statistics") - statisticsAfterFirst, 2u);
    // The first login's statistic is answered as well, since each login holds its board back until
    // its own has landed. Three statistics thus lead to two board requests, one per login.
    for (FakeBackendClient::Request* stat : backend->Sent("statistics")) backend->Done(*stat);
    Step();
    EXPECT_EQ(backend->Count("leaderboard"), 2u);
}

TEST_F(OnlineTest, AccountSettingsComeFromThePreferencesAndStayOutOfTheLog) {
    Prefs::SetString(AccountSettings::kTitleIdKey, "title-from-settings");
    Prefs::SetString(AccountSettings::kCustomIdKey, "custom-from-settings");
    Prefs::SetString(AccountSettings::kUserNameKey, "pilot");
    Prefs::SetString(AccountSettings::kUserPasswordKey, "hunter2-secret");
    auto& configured = engine.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
    // Has to run before the first Step, because the login goes out with the values the manager
    // holds by then.
    AccountSettings::Apply(configured);
    EXPECT_EQ(configured.TitleID, "title-from-settings");
    EXPECT_EQ(configured.CustomId, "custom-from-settings");
    EXPECT_EQ(configured.UserName, "pilot");
    EXPECT_EQ(configured.UserPassword, "hunter2-secret");
    configured.Gdata = data;
    // Selects the custom id login, the one whose request is examined below.
    configured.PC = true;
    Step();
    EXPECT_EQ(backend->Last("login/custom-id").customId.customId, "custom-from-settings");
    LogIn("login/custom-id", true);
    // find looks inside each line, so a value joined into a longer message is noticed too.
    for (const LogLine& line : log.Lines()) {
        EXPECT_EQ(line.text.find("hunter2-secret"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("custom-from-settings"), std::string::npos) << line.text;
    }

    // Unset, the title is the game's and the custom id this installation's own: two
    // installations (two stores) never share an account.
    Prefs::DeleteKey(AccountSettings::kTitleIdKey);
    Prefs::DeleteKey(AccountSettings::kCustomIdKey);
    AccountSettings::Apply(configured);
    EXPECT_EQ(configured.TitleID, "orbit-sweep");
    EXPECT_EQ(configured.CustomId, Device::UniqueIdentifier());
    const std::string first = configured.CustomId;
    // A second engine with an empty store plays the other installation, so its id cannot come from
    // the first store.
    Engine other;
    other.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
    auto& elsewhere = other.CreateObject("PlayFabManager").AddComponent<PlayFabManager>();
    AccountSettings::Apply(elsewhere);
    // An empty id would also differ from the first, so the inequality alone would prove little.
    EXPECT_FALSE(elsewhere.CustomId.empty());
    EXPECT_NE(elsewhere.CustomId, first);
}
