#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

namespace game {

// The main menu's controller. Its panels' handlers call back into it through `Instance`.
class MainMenuHandler : public Component {
  public:
    // The scene's main menu (first live one wins).
    static inline Ref<MainMenuHandler> Instance;

    // The settings panel has closed.
    void SettingBackButtn();
    // The share panel has closed.
    void shareBackButton();
    // Shows and stores the player's name.
    void UpdatePlayerName(const std::string& name);

  protected:
    void OnCreate() override;
};

}  // namespace game
