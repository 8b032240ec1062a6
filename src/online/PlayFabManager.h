#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameData.h"

namespace game {

// The backend manager: the place where the progress record is saved on the device and
// mirrored to the game backend, and where the score statistic is published. Neither saving
// nor the backend exists yet, so its operations do nothing and progress lasts for the run
// only. Callers reach it through `Instance` and skip the call while none is registered.
class PlayFabManager : public Component {
  public:
    static inline Ref<PlayFabManager> Instance;

    std::shared_ptr<GameData> Gdata;

    // To send `value` as the statistic `name` to the backend; does nothing yet.
    void UpdatePlayerStat(std::string_view name, int32_t value);
    // To save the live record on the device and to the backend; does nothing yet, so nothing
    // is saved.
    void SendGameData();
    // To set the player's display name on the backend; does nothing yet.
    void UpdatePlayerDisplayName(const std::string& playerName);

  protected:
    // Registers if empty; otherwise the newcomer stays unregistered and survives loads.
    void OnCreate() override;
};

}  // namespace game
