#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameData.h"

namespace game {

// The backend manager: saves the progress record on the device and mirrors it to the game
// backend, and publishes the score statistic. Callers reach it through `Instance` and skip
// the call while none is registered.
class PlayFabManager : public Component {
  public:
    static inline Ref<PlayFabManager> Instance;

    std::shared_ptr<GameData> Gdata;

    // Sends `value` as the statistic `name` to the backend.
    void UpdatePlayerStat(std::string_view name, int32_t value);
    // Saves the live record on the device (and to the backend once logged in).
    void SendGameData();

  protected:
    // Registers if empty; otherwise the newcomer stays unregistered and survives loads.
    void OnCreate() override;
};

}  // namespace game
