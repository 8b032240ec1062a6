#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The main menu's settings panel items. Sits on the settings panel root
// (MainMenuHandler::SettingPannel).
class SettingPanelHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Sound;
    engine::Ref<engine::GameObject> Music;
    engine::Ref<engine::GameObject> Vibration;
    engine::Ref<engine::GameObject> BackButton;

    // Called by the main menu once the body has popped in. Sound, Music and Vibration pop to
    // 1, then BackButton to 0.8, in turn on real time.
    void OpenSettingPanel();
    // Clicks; BackButton, Vibration, Music and Sound shrink in turn on real time; then the
    // main menu shrinks and deactivates the panel (MainMenuHandler::SettingBackButtn).
    void CloseSettingPanel();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
