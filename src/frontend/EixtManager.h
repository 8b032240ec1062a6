#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The exit confirmation: a backdrop, a box that pops, and its yes and no buttons.
class EixtManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> BackGround;
    engine::Ref<engine::GameObject> ExitPanel;
    engine::Ref<engine::GameObject> YesBtn;
    engine::Ref<engine::GameObject> NoBtn;

    // Activates BackGround at once; ExitPanel pops to 1 over 0.5 s of real time; then YesBtn
    // and NoBtn are activated.
    void showExitPanel();
    // ExitPanel shrinks over 0.5 s of real time; then BackGround, YesBtn and NoBtn go.
    void hideExitPanel();
    // Quits the application at once.
    void ExitYesBtn();
    // Hides the confirmation.
    void ExitNoBtn();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
