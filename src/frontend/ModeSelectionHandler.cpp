/*
 * Hands the chosen mode to the game manager and leaves the screen, forwards or back, through the
 * manager's scene change.
 */
#include "frontend/ModeSelectionHandler.h"

#include "ads/MonetizationManager.h"
#include "audio/PlayEffect.h"
#include "state/GameManager.h"

namespace game {

using namespace engine;

void ModeSelectionHandler::OnModeButtonClick(int32_t ModeNo) {
    // With no live manager nothing is stored and no scene is asked for, but the click and the ad
    // request still follow.
    if (GameManager* manager = GameManager::Instance.Get()) {
        manager->SelectedMode = ModeNo;
        manager->ChangeScene(NextScene);
    }
    PlayClick();
    if (MonetizationManager* ads = MonetizationManager::instance.Get())
        ads->ShowUnityInstertialMediation();
}

void ModeSelectionHandler::BackButtonClick() {
    if (GameManager* manager = GameManager::Instance.Get()) manager->ChangeScene(PreviousScene);
    PlayClick();
}

const CallTable* ModeSelectionHandler::Calls() const {
    static const CallTable table = CallTable::Of<ModeSelectionHandler>({
        {"BackButtonClick", &ModeSelectionHandler::BackButtonClick},
    });
    return &table;
}

}  // namespace game
