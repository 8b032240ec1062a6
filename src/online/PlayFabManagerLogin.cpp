// The backend manager's logins and what follows them: the cloud copy, the score statistic
// and the leaderboard query.
#include <algorithm>
#include <functional>
#include <utility>

#include "online/LeaderboardManager.h"
#include "online/PlayFabManager.h"
#include "platform/backend/offline_backend_client.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"

namespace game {

using namespace engine;

namespace {

// Asked for in each query; OnLeaderboard does not rely on it and sizes its rows by the entries
// that arrive.
constexpr int32_t kLeaderboardSize = 100;

}  // namespace

// The answer comes back through one of the two callbacks: OnCustomIdLogin on success, the inline
// error handler otherwise.
void PlayFabManager::StartCustomIdLogin() {
    customIDRequest = {CustomId, true, TitleID};
    Backend::Client().LoginWithCustomId(
        *this, customIDRequest, [this](const LoginResult& result) { OnCustomIdLogin(result); },
        [this](const BackendError& error) {
            Log::Info("Custom Login Error" + error.code);
            Log::Warning(error.report);
            // IsLogin may still be true from an earlier login; once it is cleared, GetLeaderboard
            // does nothing until a login succeeds again.
            IsLogin = false;
        });
}

void PlayFabManager::ReadDeviceValues() {
    DeviceId = Device::UniqueIdentifier();
    DeviceName = Device::Name();
    OS = Device::OperatingSystem();
}

// ReadDeviceValues has to come first, because the request is built from the fields it fills.
// Success and failure go to the same two handlers as the game-service login.
void PlayFabManager::StartAndroidLogin() {
    ReadDeviceValues();
    AndriodDeviceRequest = {DeviceId, DeviceName, OS, true, TitleID};
    Backend::Client().LoginWithAndroidDeviceId(
        *this, AndriodDeviceRequest, [this](const LoginResult& result) { OnDeviceLogin(result); },
        [this](const BackendError& error) { OnDeviceLoginError(error); });
}

// Two steps in a row: the platform authenticates the local user, and only then does the backend
// login start, with that user's id rather than the device id.
void PlayFabManager::StartGameServiceLogin() {
    ReadDeviceValues();
    iOSDeviceRequest = {DeviceId, DeviceName, OS, true, TitleID};
    Device::LocalUser().Authenticate(*this, [this](bool success) {
        GameServiceUser& user = Device::LocalUser();
        // Both signs must be negative to stop here: a call that reports failure for a user who is
        // already authenticated still goes on to the backend. When it does stop, no backend
        // request is made and IsLogin keeps its value.
        if (!success && !user.IsAuthenticated()) {
            Log::Info("Login failed");
            return;
        }
        Backend::Client().LoginWithGameService(
            *this, {user.Id(), true, TitleID, "GameCenter"},
            [this](const LoginResult& result) { OnDeviceLogin(result); },
            [this](const BackendError& error) { OnDeviceLoginError(error); });
    });
}

// The shared failure end of the Android and game-service logins.
void PlayFabManager::OnDeviceLoginError(const BackendError& error) {
    Log::Info("Andriod Login Failed");
    Log::Info("Error is " + error.message);
    Log::Warning(error.report);
    IsLogin = false;
}

// Only a stored 1 counts; a key that was never written reads as 0, so the name counts as not set.
bool PlayFabManager::NameSetOnThisDevice() const {
    return Prefs::GetInt(kNameSetKey, 0) == 1;
}

// `answered` is called even when there is no game data to send, at once and inside this call, so a
// step chained to it is not lost. Otherwise it is handed on to SendStatistic.
void PlayFabManager::SendTotalScore(std::function<void()> answered) {
    if (!Gdata) {
        if (answered) answered();
        return;
    }
    SendStatistic(Name(PlayFabStats::TotalScore), Gdata->TotalScores, std::move(answered));
}

// IsLogin must be true before this is called: without game data the query runs inside this call,
// and GetLeaderboard drops it while IsLogin is false.
void PlayFabManager::SendTotalScoreThenGetLeaderboard() {
    // The statistic and the query would otherwise overlap, and a board read before the score
    // is stored lacks this player's row.
    SendTotalScore([this] { GetLeaderboard(std::string(Name(PlayFabStats::TotalScore))); });
}

// The direction of the cloud copy depends on the account: a new one gets this device's game data,
// an existing one has its stored data fetched and applied locally by OnUserData.
void PlayFabManager::OnCustomIdLogin(const LoginResult& result) {
    if (result.newlyCreated) {
        Log::Info("User Created First Time");
        _playFabUserIdentifier = result.playerId;
        if (NameSetOnThisDevice()) UpdatePlayerDisplayName();
        SendGameData();
    } else {
        Log::Info("User was Already Created");
        GetUserCustomData(std::string(Name(PlayFabStats::GameData)));
    }
    // Set before the score and query below, since GetLeaderboard checks it.
    IsLogin = true;
    SendTotalScoreThenGetLeaderboard();
}

// Handles the Android and the game-service login alike. As with the custom id, a new account sends
// its game data and an existing one fetches it; in both branches IsLogin turns true before the
// leaderboard is asked for.
void PlayFabManager::OnDeviceLogin(const LoginResult& result) {
    // Sent while IsLogin may still be false, so dropped unless an earlier login of this
    // manager succeeded.
    auto nameAndScore = [this] {
        if (NameSetOnThisDevice()) {
            UpdatePlayerDisplayName();
            SendTotalScore();
        } else {
            Log::Info("Poping Out Naming Pannel");
        }
    };
    if (result.newlyCreated) {
        Log::Info("User Created First Time");
        _playFabUserIdentifier = result.playerId;
        nameAndScore();
        SendGameData();
        IsLogin = true;
        GetLeaderboard(std::string(Name(PlayFabStats::TotalScore)));
    } else {
        Log::Info("User was Already Created");
        GetUserCustomData(std::string(Name(PlayFabStats::GameData)));
        nameAndScore();
        IsLogin = true;
        SendTotalScoreThenGetLeaderboard();
    }
}

// A failure can arrive in two ways, as an exception thrown by the call itself or later through the
// error callback, and both end in the same log line. `key` is captured by value because callers
// pass a temporary string that is gone when the answer comes.
void PlayFabManager::GetUserCustomData(const std::string& key) {
    auto failed = [] { Log::Info("Failed to Fetch Data From Server"); };
    try {
        Backend::Client().GetUserData(
            *this, _playFabUserIdentifier,
            [this, key](const UserData& data) { OnUserData(key, data); },
            [failed](const BackendError&) { failed(); });
    } catch (const BackendRefused&) {
        failed();
    }
}

void PlayFabManager::OnUserData(const std::string& key, const UserData& data) {
    if (data.empty()) {
        Log::Info("The server holds no user data for this player");
        Log::Info("Null/NO Data Fetching from Server...");
        return;
    }
    // Only the entry under the requested key is applied; other entries are ignored, and when the
    // key is absent the local data stays as it is.
    auto entry = std::find_if(data.begin(), data.end(),
                              [&key](const auto& keyAndValue) { return keyAndValue.first == key; });
    if (entry != data.end()) UpdateDataLocally(entry->second, key);
}

void PlayFabManager::GetLeaderboard(const std::string& stat) {
    if (!IsLogin) return;
    // The board counts as not ready from here until OnLeaderboard has delivered new rows, so a
    // failed query leaves it not ready.
    _isLeaderboardReady = false;
    auto failed = [](const BackendError& error) {
        Log::Info("LeaderBoard Failed");
        Log::Info(error.report);
    };
    try {
        Backend::Client().GetLeaderboard(
            *this, {stat, 0, kLeaderboardSize, true, true},
            [this, stat](const std::vector<LeaderboardEntry>& entries) {
                OnLeaderboard(stat, entries);
            },
            failed);
    } catch (const BackendRefused& refused) {
        // A refusal carries a BackendError of its own, so it can share the handler of the
        // asynchronous failure.
        failed(refused.Error());
    }
}

// Turns the entries into rows in the order received and hands them to the board.
void PlayFabManager::OnLeaderboard(const std::string& stat,
                                   const std::vector<LeaderboardEntry>& entries) {
    std::vector<PlayerData> rows;
    rows.reserve(entries.size());
    for (const LeaderboardEntry& entry : entries)
        rows.push_back(
            {entry.displayName, entry.playerId, entry.position, entry.value, entry.origination});
    // Without a registered board the rows have nowhere to go; the board stays not ready.
    LeaderboardManager* board = LeaderboardManager::Instance.Get();
    if (!board) return;
    board->OnLeaderboardReadyEvent(stat, rows);
    // Set after the hand-over, so code that runs inside the event still sees the board as not
    // ready.
    _isLeaderboardReady = true;
}

}  // namespace game
