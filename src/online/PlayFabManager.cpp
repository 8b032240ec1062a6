/*
 * Keeps the progress record in step between memory, the preference store and the backend. At start
 * the stored copy is merged into the live record and saved before a login begins. Start-up loads,
 * copies from the backend and name changes all end in SendGameData, which writes the store first
 * and the backend second, so a refusal cannot cost the local save. Statistics are held back by
 * `IsLogin`, while user data and the display name are handed over regardless and depend on the
 * client to refuse them.
 */
#include "online/PlayFabManager.h"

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

// Must match Name(PlayFabStats::GameData): the store is keyed by that name, while
// UpdateDataLocally compares with this constant.
constexpr std::string_view kGameDataKey = "GameData";

// What a save of `live` (as `liveText`) leaves under "GameData" when the store holds `stored`:
// a readable copy is merged in, so a win saved meanwhile by another game on this data directory
// stays; anything unreadable is kept aside unchanged before the record replaces it.
engine::TextUpdate SaveOver(const engine::StoredValue& stored, GameData live,
                            const std::string& liveText) {
    using Type = engine::StoredValue::Type;
    // Nothing to merge or to keep aside.
    if (stored.type == Type::Missing) return {liveText, {}};
    if (stored.type == Type::Text) {
        GameData copy;
        try {
            engine::json::FromJson(stored.bytes, copy);
            // `live` is a by-value copy, so this merge shapes the text written to the store and
            // leaves the record in memory alone.
            live.KeepStoredProgress(copy);
            return {engine::json::ToJson(live), {}};
        } catch (const engine::json::JsonError&) {
        }
    }
    // Reached by text that fails to parse and by values of another type. `liveText` was made
    // before the attempt, so nothing of a half-read copy gets into it.
    return {liveText, PlayFabManager::kUnreadableKey};
}

}  // namespace

std::string_view PlayFabManager::Name(PlayFabStats stat) {
    switch (stat) {
        case PlayFabStats::GameData:
            return "GameData";
        case PlayFabStats::TotalScore:
            return "TotalScore";
    }
    // Only a value outside the enum gets here and yields an empty name.
    return {};
}

void PlayFabManager::OnCreate() {
    SharedInstanceRule::RegisterIfEmptyElseSurvive(Instance, *this);
}

// The load comes first so that the logins start with the merged record. The switches are
// independent: with two of them on, two logins start.
void PlayFabManager::OnStart() {
    GetSavedSettings();
    if (PC) StartCustomIdLogin();
    if (Andriod) StartAndroidLogin();
    if (iOS) StartGameServiceLogin();
}

void PlayFabManager::GetSavedSettings() {
    const std::string key(Name(PlayFabStats::GameData));
    const engine::StoredValue stored = Prefs::GetStored(key);
    if (stored.type == engine::StoredValue::Type::Missing) return;
    Log::Info("Updating Data From Server");
    // Without a linked record there is nothing to merge into; SendGameData then logs that and
    // writes nothing.
    if (Gdata) {
        // The save below keeps an unreadable value aside, in its type, before replacing it.
        std::optional<std::string> unreadable =
            stored.type == engine::StoredValue::Type::Text
                ? MergeStoredCopy(stored.bytes)
                : "stored as " + std::string(engine::TypeName(stored.type)) + ", not as text";
        if (unreadable) WarnUnreadable(*unreadable);
    }
    SendGameData();
}

void PlayFabManager::UpdateDataLocally(const std::string& json, const std::string& key) {
    Log::Info("Updating Data From Server");
    // An entry under another key is not merged, but the save below still runs.
    if (key == kGameDataKey && Gdata) {
        if (std::optional<std::string> unreadable = MergeStoredCopy(json)) {
            // A copy from elsewhere: the store never held it, so it is kept aside here.
            if (Prefs::SetString(kUnreadableKey, json)) WarnUnreadable(*unreadable);
        }
    }
    SendGameData();
}

// Needs `Gdata` to be set; both callers check it first.
std::optional<std::string> PlayFabManager::MergeStoredCopy(const std::string& json) {
    // Parsed into a separate record, so a copy that fails halfway leaves the live one untouched.
    GameData loaded;
    try {
        engine::json::FromJson(json, loaded);
    } catch (const engine::json::JsonError& error) {
        return error.what();
    }
    GameData& live = *Gdata;
    // Counters only rise: a live 5 against a loaded 7 becomes 7, and a live 9 stays 9.
    live.RaiseCountersTo(loaded);
    // A copy without a name leaves the live name standing.
    if (!loaded.PlayerName) return std::nullopt;
    // The cut has to come before the name is stored and announced, so that both use the shortened
    // form.
    if (CutToCharacters(*loaded.PlayerName, GameData::kPlayerNameLimit))
        Log::Warning("the saved player name is longer than the name entry allows (" +
                     std::to_string(GameData::kPlayerNameLimit) + " characters); cut to \"" +
                     *loaded.PlayerName + "\"");
    // Set before the callback, so a save made from there already carries the new name.
    live.PlayerName = loaded.PlayerName;
    // The menu shows the name, stores it and sends it to the backend.
    if (PlayerNameArrived) PlayerNameArrived(*loaded.PlayerName);
    return std::nullopt;
}

void PlayFabManager::WarnUnreadable(const std::string& reason) {
    Log::Warning("saved progress under \"GameData\" could not be read (" + reason +
                 "); kept it under \"" + kUnreadableKey + "\" and went on with the live record");
}

void PlayFabManager::SendGameData() {
    const std::string key(Name(PlayFabStats::GameData));
    try {
        if (!Gdata) throw std::runtime_error("no progress record is linked to the backend manager");
        const std::string text = engine::json::ToJson(*Gdata);
        // Captures the record and its text by value, both from the same moment, for the store to
        // combine with what it holds.
        auto save = [live = *Gdata, text](const engine::StoredValue& stored) {
            return SaveOver(stored, live, text);
        };
        // A failed write throws, which skips the backend call below.
        if (!Prefs::UpdateText(key, save))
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
        [](const BackendError& error) { Log::Warning(error.report); });
}

void PlayFabManager::UpdatePlayerStat(std::string_view nameOfStat, int32_t value) {
    SendStatistic(nameOfStat, value, {});
}

// Each path runs `answered`: at once when not logged in, from either callback, or after a refusal
// thrown by the client. A next step chained on it therefore does not hang on a failed send.
void PlayFabManager::SendStatistic(std::string_view name, int32_t value,
                                   std::function<void()> answered) {
    // Calling an empty std::function throws, so the test is made once here for all the paths.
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
                Log::Warning(error.report);
                then();
            });
    } catch (const BackendRefused& refused) {
        Log::Info("Sending Stat Failed" + refused.Error().report);
        Log::Warning(refused.Error().report);
        then();
    }
}

void PlayFabManager::UpdatePlayerDisplayName() {
    // Must come first: it fills the request text that is sent below and saves the record.
    SetPlayerDisplayName();
    try {
        Backend::Client().UpdateDisplayName(
            *this, UpdateTitleNameRequest,
            [](const std::string& result) {
                Log::Info("DisPlay Name Updated Sucessfully" + result);
            },
            [](const BackendError& error) {
                Log::Info("Update Player Name Error" + error.code);
                Log::Warning(error.report);
            });
    } catch (const BackendRefused&) {
        // Before a login: the name is stored on the device; nothing is retried.
    }
}

void PlayFabManager::SetPlayerDisplayName() {
    Log::Info("Setting player display name");
    // No record, or a record without a name, gives an empty string.
    UpdateTitleNameRequest = Gdata ? Gdata->PlayerName.value_or("") : "";
    SendGameData();
}

}  // namespace game
