#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// Turns the main menu's six tutorial pages (the laser mode, the rocket mode, on foot) and
// closes the tutorial panel.
class TutorialPannelHandler : public engine::Component {
  public:
    static constexpr int32_t kLastPage = 5;

    engine::Ref<engine::GameObject> TutorialPannel;  // the panel root
    engine::Ref<engine::GameObject>
        TutorialScreens;        // its children are the pages; its parent is the body
    int32_t TutorialCheck = 0;  // the page on show, from 0

    // The next page; from the last one back to page 0. Both arrows go forward.
    void TutorialScreenRightBtnClick();
    void TutorialScreenLeftBtnClick();
    // Back to page 0 at once; the body shrinks over 0.35 s of game time, then the root goes.
    void TutorialCloseBtnClick();

    const engine::CallTable* Calls() const override;

  private:
    // Steps forward; logs "Tutorial check if condition<page>" when it did not wrap.
    void StepPage();
};

}  // namespace game
