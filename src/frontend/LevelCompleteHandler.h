#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The level-complete panel's buttons, whose images fill in one after another on game time.
// Sits on the level-complete panel root.
class LevelCompleteHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> MainMenuBtn;
    engine::Ref<engine::GameObject> RestartBtn;
    engine::Ref<engine::GameObject> NextLevelBtn;

    // Called by the HUD once the body has popped in. The three images fill over 0.2, 0.25 and
    // 0.3 s of game time in turn (standing still at time scale 0); then "Buttons Appeared "
    // goes to the log and an interstitial is asked for.
    void AppearBtns();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
