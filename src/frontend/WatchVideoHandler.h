#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The reward-video offer of the gameplay scene: the watch button pops in, the no-thanks
// button two seconds later; refusing shrinks the offer and turns it into the failure panel.
class WatchVideoHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> WatchVideoBtn;
    engine::Ref<engine::GameObject> NoThanksBtn;
    engine::Ref<engine::GameObject>
        WatchVideoPannel;  // the offer panel root; its first child is the body

    // A timed sequence on real time: WatchVideoBtn is activated and pops to 1, and 2 s later
    // NoThanksBtn is activated and pops to 0.8. Ends early if this object is deactivated.
    void RewardVideoOpener();
    // NoThanksBtn, WatchVideoBtn and the offer's body shrink in turn on real time; then the
    // time scale goes back to 1, the offer is deactivated and the HUD opens the failure panel.
    void NoThanksBtnClicked();

    const engine::CallTable* Calls() const override;

  private:
    engine::Sequence Opening();
};

}  // namespace game
