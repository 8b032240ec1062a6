/*
 * Fills the failure panel's two buttons in turn and asks for an interstitial when the chain ends.
 */
#include "frontend/levelFailedHandler.h"

#include "ads/AdRequests.h"
#include "panels/PopChain.h"

namespace game {

using namespace engine;

using Kind = PopStep::Kind;

// The request comes about 0.45 s of game time after the call (0.2 + 0.25), so it waits while the
// time scale is 0.
void levelFailedHandler::AppearBtns() {
    panel::PopChain(*this,
                    {
                        {MainMenuBtn, Kind::Fill, 1, 0.2f, Ease::OutQuad, TweenClock::Game},
                        {RestartBtn, Kind::Fill, 1, 0.25f, Ease::OutQuad, TweenClock::Game},
                    },
                    [] { ads::AskForInterstitial(); });
}

const CallTable* levelFailedHandler::Calls() const {
    static const CallTable table = CallTable::Of<levelFailedHandler>({
        {"AppearBtns", &levelFailedHandler::AppearBtns},
    });
    return &table;
}

}  // namespace game
