#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"

namespace game {

// The splash screen: fills its bar for five seconds, then opens the main menu.
class SplashLoading : public engine::Component {
  public:
    engine::Ref<engine::GameObject> LoadingBar;  // carries the fill image

  protected:
    // Starts the bar's fill (game time) and the hand-over after 5 real seconds.
    void OnStart() override;

  private:
    engine::Sequence LoadToScene();
};

}  // namespace game
