#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The level-failed panel's buttons, whose images fill in one after another on game time.
// Sits on the level-failed panel root.
class levelFailedHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> MainMenuBtn;
    engine::Ref<engine::GameObject> RestartBtn;

    // Called by the HUD once the body has popped in. The two images fill over 0.2 and 0.25 s
    // of game time in turn (standing still at time scale 0); then an interstitial is asked for.
    void AppearBtns();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
