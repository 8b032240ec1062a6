/*
 * Times the two buttons of the reward-video offer and what follows a refusal. Its pops and waits
 * use real time, so they go on even when the time scale is 0; a refusal sets the scale back to 1
 * and passes control to the HUD.
 */
#include "frontend/WatchVideoHandler.h"

#include "level/UIManager.h"
#include "panels/PopChain.h"
#include "platform/core/clock.h"

namespace game {

using namespace engine;

using Kind = PopStep::Kind;

void WatchVideoHandler::RewardVideoOpener() {
    StartSequence(Opening());
}

Sequence WatchVideoHandler::Opening() {
    panel::SetActive(WatchVideoBtn, true);
    PopScale(*this, WatchVideoBtn, 1, 0.25f, Ease::OutBounce, TweenClock::Real);
    // The first pop is not awaited, so the 2 s count from its start: the second button comes about
    // 1.75 s after the first has settled.
    co_await RealSeconds(2);
    panel::SetActive(NoThanksBtn, true);
    PopScale(*this, NoThanksBtn, 0.8f, 0.25f, Ease::OutBounce, TweenClock::Real);
}

void WatchVideoHandler::NoThanksBtnClicked() {
    panel::PopChain(*this,
                    {
                        {NoThanksBtn, Kind::Scale, 0, 0.25f, Ease::OutBounce, TweenClock::Real},
                        {WatchVideoBtn, Kind::Scale, 0, 0.25f, Ease::OutBounce, TweenClock::Real},
                        {Ref<GameObject>(PanelBody(WatchVideoPannel.Get())), Kind::Scale, 0, 0.25f,
                         Ease::InBounce, TweenClock::Real},
                    },
                    [&h = *this] {
                        // Game time has to run before the failure panel opens, since that panel's
                        // button images fill on the game clock and would stand still at scale 0.
                        Time::SetScale(1);
                        panel::SetActive(h.WatchVideoPannel, false);
                        if (UIManager* hud = UIManager::Instance.Get())
                            hud->OnLevelFailedPannelShow();
                    });
}

const CallTable* WatchVideoHandler::Calls() const {
    static const CallTable table = CallTable::Of<WatchVideoHandler>({
        {"RewardVideoOpener", &WatchVideoHandler::RewardVideoOpener},
        {"NoThanksBtnClicked", &WatchVideoHandler::NoThanksBtnClicked},
    });
    return &table;
}

}  // namespace game
