#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

namespace game {

// The main menu's settings panel items. Sits on the settings panel root
// (MainMenuHandler::SettingPannel).
class SettingPanelHandler : public Component {
  public:
    Ref<GameObject> Sound;
    Ref<GameObject> Music;
    Ref<GameObject> Vibration;
    Ref<GameObject> BackButton;

    // Called by the main menu once the body has popped in. Sound, Music and Vibration pop to
    // 1, then BackButton to 0.8, in turn on real time.
    void OpenSettingPanel();
    // Clicks; BackButton, Vibration, Music and Sound shrink in turn on real time; then the
    // main menu shrinks and deactivates the panel (MainMenuHandler::SettingBackButtn).
    void CloseSettingPanel();

    const CallTable* Calls() const override;
};

}  // namespace game
