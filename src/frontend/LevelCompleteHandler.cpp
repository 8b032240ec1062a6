/*
 * Fills the level-complete buttons in one after another and then asks for an ad, so that the
 * request comes after the buttons are in view.
 */
#include "frontend/LevelCompleteHandler.h"

#include "ads/AdRequests.h"
#include "panels/PopChain.h"
#include "platform/core/log.h"

namespace game {

using namespace engine;

using Kind = PopStep::Kind;

void LevelCompleteHandler::AppearBtns() {
    // The steps run in turn and add up to 0.2 + 0.25 + 0.3 = 0.75 s of game time before the
    // callback.
    panel::PopChain(*this,
                    {
                        {MainMenuBtn, Kind::Fill, 1, 0.2f, Ease::OutQuad, TweenClock::Game},
                        {RestartBtn, Kind::Fill, 1, 0.25f, Ease::OutQuad, TweenClock::Game},
                        {NextLevelBtn, Kind::Fill, 1, 0.3f, Ease::OutQuad, TweenClock::Game},
                    },
                    [] {
                        Log::Info("Buttons Appeared ");
                        ads::AskForInterstitial();
                    });
}

const CallTable* LevelCompleteHandler::Calls() const {
    static const CallTable table = CallTable::Of<LevelCompleteHandler>({
        {"AppearBtns", &LevelCompleteHandler::AppearBtns},
    });
    return &table;
}

}  // namespace game
