#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend_client.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameData.h"

namespace game {

// The backend manager: keeps the progress record across runs as one JSON text in the
// preference store, merges stored copies into the live record, logs the player in to the
// game backend and mirrors the record, the score statistic and the display name there, and
// fetches the leaderboard. Callers reach it through `Instance` and skip the call while none
// is registered.
class PlayFabManager : public engine::Component {
  public:
    // Names used as preference key, backend user-data key and statistic name.
    enum class PlayFabStats { GameData, TotalScore };
    static std::string_view Name(PlayFabStats stat);
    // Where an unreadable stored record is kept before the live one replaces it.
    static constexpr const char* kUnreadableKey = "GameData.unreadable";
    // The preference integer that is 1 once the player has set a name on this device.
    static constexpr const char* kNameSetKey = "SetPlayerName";

    // The login the iOS path prepares from the device values; nothing sends it.
    struct IOSDeviceLogin {
        std::string deviceId;
        std::string deviceModel;
        std::string os;
        bool createAccount = false;
        std::string titleId;
    };

    // Account settings (AccountSettings.h fills them). Neither name nor password is read by
    // any step here; both are kept out of every log line.
    std::string UserName;
    std::string UserPassword;
    std::string TitleID;  // put into every login request
    // Which logins the start-up begins, in this order.
    bool PC = false;
    bool Andriod = false;
    bool iOS = false;
    bool IsLogin = false;  // a login of this manager has succeeded; gates statistics and board
    // The id the custom-id login presents: this installation's own, unless a setting says.
    std::string CustomId;

    engine::CustomIdLogin customIDRequest;
    engine::AndroidDeviceLogin AndriodDeviceRequest;
    IOSDeviceLogin iOSDeviceRequest;

    static inline engine::Ref<PlayFabManager> Instance;
    // Where a merged copy's player name goes: the main menu's name update, which the scenes
    // set here (the menu sits above this folder). Unset, the name only enters the record.
    static inline std::function<void(const std::string&)> PlayerNameArrived;

    std::shared_ptr<GameData> Gdata;

    // Merges the stored "GameData" entry into the live record and writes it back; without
    // an entry nothing is read or written. An entry that is no readable record (of any type)
    // merges nothing, and the save keeps it aside under kUnreadableKey with one warning.
    void GetSavedSettings();
    // Writes the live record to the preference store, merged with the stored copy in the same
    // transaction (the larger counters), logs its JSON text and hands it to the backend. A failing
    // step ends it with one line naming the failure; the store write, once done, stays whatever the
    // backend answers.
    void SendGameData();
    // Sends `value` as the statistic `nameOfStat`; nothing while not logged in. A refusal logs
    // "Sending Stat Failed" with the report, and the report again as a warning.
    void UpdatePlayerStat(std::string_view nameOfStat, int32_t value);
    // Saves the record, then sends its player name as the display name. Before a login the
    // backend refuses the name; the record is saved all the same and nothing is retried. A
    // refusal by the server leaves a warning with its report.
    void UpdatePlayerDisplayName();
    // Hands one user-data entry to the backend. Throws BackendRefused before a login; a refusal
    // by the server leaves a warning with its report (its error code inside).
    void SaveUserCustomDatatoServer(const std::string& key, const std::string& value);
    // Asks for the player's cloud copy and merges the entry under `key` when it comes.
    void GetUserCustomData(const std::string& key);
    // Asks for the first 100 entries of `stat` and hands them to the leaderboard; nothing
    // while not logged in.
    void GetLeaderboard(const std::string& stat);

    // False from the moment a leaderboard query goes out until its rows have been handed over.
    bool IsLeaderboardReady() const { return _isLeaderboardReady; }

  protected:
    // Registers if empty; otherwise the newcomer stays unregistered and survives loads.
    void OnCreate() override;
    // Loads the local copy of the record, then starts the logins that are switched on.
    void OnStart() override;

  private:
    // Merges a copy from the backend (`key` "GameData") into the live record, counters by the
    // larger value, then calls SendGameData. An unreadable copy merges nothing and is kept
    // under kUnreadableKey first, with one warning.
    void UpdateDataLocally(const std::string& json, const std::string& key);
    // Merges the copy into the live record; the reason it cannot be read, if so (then nothing
    // of it is merged).
    std::optional<std::string> MergeStoredCopy(const std::string& json);
    void WarnUnreadable(const std::string& reason);
    void SetPlayerDisplayName();

    void StartCustomIdLogin();
    void StartAndroidLogin();
    void StartGameServiceLogin();
    void ReadDeviceValues();
    void OnCustomIdLogin(const engine::LoginResult& result);
    void OnDeviceLogin(const engine::LoginResult& result);
    void OnDeviceLoginError(const engine::BackendError& error);
    // The login steps' name test: a name set on this device goes to the backend.
    bool NameSetOnThisDevice() const;
    // Sends the record's score; `answered` runs once the backend has answered it (either way),
    // or at once when nothing went out.
    void SendTotalScore(std::function<void()> answered = {});
    void SendStatistic(std::string_view name, int32_t value, std::function<void()> answered);
    // Asks for the board once this login's score has landed, so the board shows it.
    void SendTotalScoreThenGetLeaderboard();
    void OnUserData(const std::string& key, const engine::UserData& data);
    void OnLeaderboard(const std::string& stat,
                       const std::vector<engine::LeaderboardEntry>& entries);

    std::string DeviceId;
    std::string DeviceName;
    std::string OS;
    std::string _playerName;
    std::optional<std::string> _playFabUserIdentifier;  // set by a newly created account only
    bool _isLeaderboardReady = false;
    std::string UpdateTitleNameRequest;  // the display name sent by the latest update
};

}  // namespace game
