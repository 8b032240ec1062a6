#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The pause panel's buttons: they pop in after the HUD has popped the panel's body, and the
// game stops once the last one is in; on resume they shrink, then the body, then the panel
// goes and the HUD root comes back. Sits on the pause panel root (UIManager::PausePannel).
class PausePannelHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Resume;
    engine::Ref<engine::GameObject> Restart;
    engine::Ref<engine::GameObject> MainMenu;

    // Called by the HUD once the body has popped in. MainMenu, Restart, Resume pop to 0.8 in
    // turn on real time; then an interstitial is asked for and, unless a resume has begun
    // meanwhile, the time scale goes to 0 (about a second after the pause press).
    void OnPausePannelOpen();
    // Called by the HUD's resume after it has set the time scale to 1. Resume, Restart,
    // MainMenu and then the body shrink on real time; the panel root is then deactivated,
    // the selected mode's HUD root activated and the big banner hidden.
    void OnPausePannelClose();

    const engine::CallTable* Calls() const override;

  private:
    engine::GameObject* PanelRoot();
    void PauseIfStillOpen();
    void FinishClosing();

    // Closing chains started and not yet ended: while one runs, the panel is going away.
    int closingChains_ = 0;
};

}  // namespace game
