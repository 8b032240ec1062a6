#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace game {

// The mode selection screen: a mode button stores the mode in the game manager and opens the
// level selection screen. Modes are never locked.
class ModeSelectionHandler : public engine::Component {
  public:
    std::string NextScene;      // the level selection scene
    std::string PreviousScene;  // where the back button goes

    // Stores `ModeNo` (1 or 2) as the selected mode, opens NextScene, clicks and asks for an
    // interstitial. The scene changes at the end of the frame.
    void OnModeButtonClick(int32_t ModeNo);
    // Opens PreviousScene and clicks.
    void BackButtonClick();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
