#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

namespace game {

// The main menu's information panel: company logo, social buttons whose images fill in, and
// a back button. Sits on the information panel root (MainMenuHandler::InfoPannel).
class InfoPannelHandler : public Component {
  public:
    Ref<GameObject> SharePanel;  // the panel body; its parent is the panel root
    Ref<GameObject> FaceBookBtn;
    Ref<GameObject> TwitterBtn;
    Ref<GameObject> YoutubeBtn;
    Ref<GameObject> CompanyLogo;
    Ref<GameObject> BackBtn;

    // Called by the main menu once the body has popped in. On game time: CompanyLogo pops to
    // 1.3 (0.25 s even when it is there already), then the FaceBook, Youtube and Twitter
    // images fill in turn; then BackBtn is activated.
    void InfoPannelOpening();
    // On game time: SharePanel shrinks; then the panel root is deactivated, the three images
    // start emptying together (0.1 s) and BackBtn is deactivated.
    void InfoPannelClose();

    const CallTable* Calls() const override;
};

}  // namespace game
