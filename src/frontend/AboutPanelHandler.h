#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The main menu's share panel items. Sits on the share panel root
// (MainMenuHandler::sharePannel).
class AboutPanelHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Logo;
    engine::Ref<engine::GameObject> BackButton;

    // Called by the main menu once the body has popped in. Logo pops to 1, then BackButton
    // to 0.8, on real time.
    void OpenAboutPanel();
    // Clicks; BackButton, then Logo shrink on real time; then the main menu closes the panel
    // (MainMenuHandler::shareBackButton).
    void CloseAboutButton();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
