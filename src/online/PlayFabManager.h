#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameData.h"

namespace game {

// The backend manager: keeps the progress record across runs as one JSON text in the
// preference store, merges stored copies into the live record, and mirrors the record, the
// score statistic and the display name to the game backend. Callers reach it through
// `Instance` and skip the call while none is registered.
class PlayFabManager : public Component {
  public:
    // Names used as preference key, backend user-data key and statistic name.
    enum class PlayFabStats { GameData, TotalScore };
    static std::string_view Name(PlayFabStats stat);
    // Where an unreadable stored record is kept before the live one replaces it.
    static constexpr const char* kUnreadableKey = "GameData.unreadable";

    static inline Ref<PlayFabManager> Instance;

    bool IsLogin = false;  // a backend login has succeeded; gates statistics
    std::shared_ptr<GameData> Gdata;

    // Merges the stored "GameData" entry into the live record and writes it back; without
    // an entry nothing is read or written.
    void GetSavedSettings();
    // Writes the live record to the preference store, logs its JSON text and hands it to the
    // backend. A failing step ends it with one line naming the failure; the store write, once
    // done, stays whatever the backend answers.
    void SendGameData();
    // Sends `value` as the statistic `nameOfStat`; nothing while not logged in.
    void UpdatePlayerStat(std::string_view nameOfStat, int32_t value);
    // Saves the record, then sends its player name as the display name. Before a login the
    // backend refuses the name; the record is saved all the same and nothing is retried.
    void UpdatePlayerDisplayName();
    // Hands one user-data entry to the backend. Throws BackendRefused before a login.
    void SaveUserCustomDatatoServer(const std::string& key, const std::string& value);

  protected:
    // Registers if empty; otherwise the newcomer stays unregistered and survives loads.
    void OnCreate() override;
    // Loads the local copy of the record, before anything else of the backend manager.
    void OnStart() override;

  private:
    // Merges a stored copy (`key` "GameData") into the live record, counters by the larger
    // value, then calls SendGameData. An unreadable copy merges nothing and is kept under
    // kUnreadableKey first, with one warning.
    void UpdateDataLocally(const std::string& json, const std::string& key);
    void MergeStoredCopy(const GameData& loaded);
    void KeepUnreadable(const std::string& json, const std::string& reason);
    void SetPlayerDisplayName();

    std::string UpdateTitleNameRequest;  // the display name sent by the latest update
};

}  // namespace game
