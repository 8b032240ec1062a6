/*
 * Checks how the local record and the copy held by the backend are brought together after a login,
 * and what the manager logs for the answers it gets. Tests prepare the record, log in to an
 * existing account and take up the pull that is still open, then answer it with data or an error.
 * A copy under the GameData key can raise the record, which is then saved to the preferences and
 * pushed back. Without such a copy, both sides stay as they were.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "online_fixture.h"
#include "platform/json/json.h"

using namespace online::testing;

namespace {

// A manager of an existing account, logged in by custom id, whose pull of the cloud copy
// waits for its answer.
class CloudSyncTest : public OnlineTest {
  protected:
    FakeBackendClient::Request& LoggedInWithPullPending() {
        Start({.pc = true});
        LogIn("login/custom-id", false);
        // Drops the lines of the login, so a test counts only what its own answers cause.
        log.Clear();
        return backend->Last("user-data/get");
    }
};

}  // namespace

TEST_F(CloudSyncTest, PullWithoutACopyUnderTheKeyChangesNothing) {
    struct Case {
        const char* what;
        bool fails;
        UserData data;
        std::vector<std::string> lines;
    };
    // Keys are compared with their case: "gamedata" is not "GameData", so its nine coins must not
    // replace the local four. An empty list of lines expects no particular message; the checks
    // after the loop still apply.
    const std::vector<Case> cases = {
        {"no user data at all", false, {}, {"Null/NO Data Fetching from Server..."}},
        {"other keys only", false, {{"Settings", "{}"}, {"gamedata", "{\"Coins\":9}"}}, {}},
        {"an error", true, {}, {"Failed to Fetch Data From Server"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        data->Coins = 4;
        Prefs::SetString("GameData", json::ToJson(*data));
        FakeBackendClient::Request& pull = LoggedInWithPullPending();
        // Counted before the answer, so the comparison at the end shows only pushes that the
        // answer caused.
        const size_t pushes = backend->Count("user-data/update");
        if (c.fails)
            backend->Fail(pull, {"InternalError", "oops", "report"});
        else
            backend->Data(pull, c.data);
        Step();
        for (const std::string& line : c.lines) EXPECT_EQ(log.Count(line), 1) << line;
        EXPECT_FALSE(log.Contains("Updating Data From Server"));
        EXPECT_EQ(data->Coins, 4);
        EXPECT_EQ(backend->Count("user-data/update"), pushes) << "nothing written back";
    }
}

TEST_F(CloudSyncTest, CloudCopyWithHigherCountersRaisesTheRecordAndGoesBackBothWays) {
    std::vector<std::string> namesArrived;
    // Collecting the names in a list shows a name that arrives twice, which keeping the last one
    // would hide.
    PlayFabManager::PlayerNameArrived = [&](const std::string& name) {
        namesArrived.push_back(name);
    };
    // The values cover each direction: levels 4 and 1 rise to the cloud's 7 and 5, the score of 90
    // stands against 40, and the coins are equal at 8.
    data->LevelCompleted = 4;
    data->LevelMode2 = 1;
    data->TotalScores = 90;
    data->Coins = 8;
    FakeBackendClient::Request& pull = LoggedInWithPullPending();
    // The first entry with the key wins; the entries before it are other keys.
    backend->Data(
        pull,
        {{"Other", "x"},
         {"GameData", R"({"LevelCompleted":7,"LevelMode2":5,"TotalScores":40,"Coins":8,)"
                      R"("Cash":300,"PlayerName":"Eve","SetPlayerName":true,"name":"GameData"})"},
         {"GameData", R"({"LevelCompleted":9})"}});
    Step();
    EXPECT_EQ(log.Count("Updating Data From Server"), 1);
    EXPECT_EQ(data->LevelCompleted, 7);
    EXPECT_EQ(data->LevelMode2, 5);
    EXPECT_EQ(data->TotalScores, 90) << "a lower cloud score never lowers the record";
    EXPECT_EQ(data->Cash, 300);
    EXPECT_EQ(data->PlayerName, "Eve");
    EXPECT_EQ(namesArrived, std::vector<std::string>{"Eve"});
    // Taken after the merge, so one text serves to check both the preferences and the push.
    const std::string merged = json::ToJson(*data);
    EXPECT_EQ(Prefs::GetString("GameData"), merged);
    // More than one push is allowed, and the last one has to carry the merged record.
    ASSERT_GE(backend->Count("user-data/update"), 1u);
    EXPECT_EQ(backend->Last("user-data/update").data, (UserData{{"GameData", merged}}));
}

TEST_F(CloudSyncTest, AnswersToTheRecordStatisticAndNameAreLoggedWithTheirTexts) {
    data->PlayerName = "Flo";
    LoggedInWithPullPending();
    // Also pushes the record, since a name update does that itself; the login of an existing
    // account sent no push. This is the update answered first below.
    manager->UpdatePlayerDisplayName();
    manager->UpdatePlayerStat("TotalScore", 5);
    backend->Done(backend->Last("user-data/update"));
    backend->Named(backend->Last("display-name"));
    backend->Done(backend->Last("statistics"));
    Step();
    EXPECT_EQ(log.Count("Game data sent to the server"), 1);
    EXPECT_EQ(log.Count("DisPlay Name Updated SucessfullyFlo"), 1);
    EXPECT_EQ(log.Count("Stats Updated Succesfully"), 1);

    log.Clear();
    // The same requests go out again, this time to be refused; Last picks the new ones, not those
    // already answered.
    manager->UpdatePlayerDisplayName();
    manager->UpdatePlayerStat("TotalScore", 5);
    backend->Fail(backend->Last("user-data/update"), {"InvalidValue", "too long", "push report"});
    backend->Fail(backend->Last("display-name"), {"InvalidDisplayName", "bad", "name report"});
    backend->Fail(backend->Last("statistics"), {"InvalidStatistic", "bad", "stat report"});
    Step();
    // The line for the name ends in the error code and the one for the statistic in the report,
    // each joined without a space.
    EXPECT_EQ(log.Count("Update Player Name ErrorInvalidDisplayName"), 1);
    EXPECT_EQ(log.Count("Sending Stat Failedstat report"), 1);
    // Every refused push says so, with the backend's report (its code inside).
    EXPECT_EQ(log.Count(LogLevel::Warning, "push report"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "name report"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "stat report"), 1);
}
