#include "online/PlayFabManager.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "platform/backend/offline_backend_client.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/prefs.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

constexpr std::string_view kGameDataKey = "GameData";

void TakeLarger(int32_t& live, int32_t loaded) {
    live = std::max(live, loaded);
}

}  // namespace

std::string_view PlayFabManager::Name(PlayFabStats stat) {
    switch (stat) {
        case PlayFabStats::GameData:
            return "GameData";
        case PlayFabStats::TotalScore:
            return "TotalScore";
    }
    return {};
}

void PlayFabManager::OnCreate() {
    SharedInstanceRule::RegisterIfEmptyElseSurvive(Instance, *this);
}

void PlayFabManager::OnStart() {
    GetSavedSettings();
    if (PC) StartCustomIdLogin();
    if (Andriod) StartAndroidLogin();
    if (iOS) StartGameServiceLogin();
}

void PlayFabManager::GetSavedSettings() {
    const std::string key(Name(PlayFabStats::GameData));
    if (!Prefs::HasKey(key)) return;
    UpdateDataLocally(Prefs::GetString(key), key);
}

void PlayFabManager::UpdateDataLocally(const std::string& json, const std::string& key) {
    Log::Info("Updating Data From Server");
    if (key == kGameDataKey && Gdata) {
        GameData loaded;
        try {
            engine::json::FromJson(json, loaded);
            MergeStoredCopy(loaded);
        } catch (const engine::json::JsonError& error) {
            KeepUnreadable(json, error.what());
        }
    }
    SendGameData();
}

void PlayFabManager::MergeStoredCopy(const GameData& loaded) {
    GameData& live = *Gdata;
    TakeLarger(live.LevelCompleted, loaded.LevelCompleted);
    TakeLarger(live.LevelMode2, loaded.LevelMode2);
    TakeLarger(live.TotalScores, loaded.TotalScores);
    TakeLarger(live.Coins, loaded.Coins);
    TakeLarger(live.Cash, loaded.Cash);
    if (loaded.SetPlayerName) live.SetPlayerName = true;
    if (!loaded.PlayerName) return;
    live.PlayerName = loaded.PlayerName;
    // The menu shows the name, stores it and sends it to the backend.
    if (PlayerNameArrived) PlayerNameArrived(*loaded.PlayerName);
}

void PlayFabManager::KeepUnreadable(const std::string& json, const std::string& reason) {
    // The live record is about to replace this text: keep what the player had.
    if (!Prefs::SetString(kUnreadableKey, json)) return;
    Log::Warning("saved progress under \"GameData\" could not be read (" + reason +
                 "); kept it under \"" + kUnreadableKey + "\" and went on with the live record");
}

void PlayFabManager::SendGameData() {
    const std::string key(Name(PlayFabStats::GameData));
    try {
        if (!Gdata) throw std::runtime_error("no progress record is linked to the backend manager");
        const std::string text = engine::json::ToJson(*Gdata);
        if (!Prefs::SetString(key, text))
            throw std::runtime_error("the preference store could not keep \"GameData\"");
        Log::Info(text);
        SaveUserCustomDatatoServer(key, text);
    } catch (const std::exception& error) {
        Log::Info(error.what());
    }
}

void PlayFabManager::SaveUserCustomDatatoServer(const std::string& key, const std::string& value) {
    Backend::Client().UpdateUserData(
        *this, {{key, value}}, [] { Log::Info("Game data sent to the server"); },
        [](const BackendError&) {});
}

void PlayFabManager::UpdatePlayerStat(std::string_view nameOfStat, int32_t value) {
    SendStatistic(nameOfStat, value, {});
}

void PlayFabManager::SendStatistic(std::string_view name, int32_t value,
                                   std::function<void()> answered) {
    auto then = [answered] {
        if (answered) answered();
    };
    if (!IsLogin) return then();
    try {
        Backend::Client().UpdateStatistics(
            *this, {{std::string(name), value, 0}},
            [then] {
                Log::Info("Stats Updated Succesfully");
                then();
            },
            [then](const BackendError& error) {
                Log::Info("Sending Stat Failed" + error.report);
                then();
            });
    } catch (const BackendRefused& refused) {
        Log::Info("Sending Stat Failed" + refused.Error().report);
        then();
    }
}

void PlayFabManager::UpdatePlayerDisplayName() {
    SetPlayerDisplayName();
    try {
        Backend::Client().UpdateDisplayName(
            *this, UpdateTitleNameRequest,
            [](const std::string& result) {
                Log::Info("DisPlay Name Updated Sucessfully" + result);
            },
            [](const BackendError& error) { Log::Info("Update Player Name Error" + error.code); });
    } catch (const BackendRefused&) {
        // Before a login: the name is stored on the device; nothing is retried.
    }
}

void PlayFabManager::SetPlayerDisplayName() {
    Log::Info("Setting player display name");
    UpdateTitleNameRequest = Gdata ? Gdata->PlayerName.value_or("") : "";
    SendGameData();
}

}  // namespace game
