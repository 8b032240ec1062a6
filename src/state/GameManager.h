#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameData.h"

namespace game {

// The one object that lives through every scene change: it carries the player's choice of
// mode and level into the gameplay scene, the vibration switch, and makes every scene change.
class GameManager : public engine::Component {
  public:
    // The one live game manager.
    static inline engine::Ref<GameManager> Instance;

    std::shared_ptr<GameData> GData;
    int32_t SelectedLevel = 1;  // 1..9; 10 after leaving level 9 through the next-level button
    int32_t SelectedMode = 1;   // 1 or 2
    bool Vibration = true;      // restored from the player's last choice when registering

    // Replaces the current scene with the named one, loaded whole, at the end of the frame.
    void ChangeScene(std::string_view SceneName);

  protected:
    // The first game manager registers, survives loads and restores the vibration switch; a
    // later copy destroys its object.
    void OnCreate() override;
};

}  // namespace game
