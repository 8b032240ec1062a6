#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The main menu's information panel: company logo, social buttons whose images fill in, and
// a back button. Sits on the information panel root (MainMenuHandler::InfoPannel).
class InfoPannelHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> SharePanel;  // the panel body; its parent is the panel root
    engine::Ref<engine::GameObject> FaceBookBtn;
    engine::Ref<engine::GameObject> TwitterBtn;
    engine::Ref<engine::GameObject> YoutubeBtn;
    engine::Ref<engine::GameObject> CompanyLogo;
    engine::Ref<engine::GameObject> BackBtn;

    // Called by the main menu once the body has popped in. On game time: CompanyLogo pops to
    // 1.3 (0.25 s even when it is there already), then the FaceBook, Youtube and Twitter
    // images fill in turn; then BackBtn is activated.
    void InfoPannelOpening();
    // On game time: SharePanel shrinks; then the panel root is deactivated, the three images
    // start emptying together (0.1 s) and BackBtn is deactivated.
    void InfoPannelClose();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
