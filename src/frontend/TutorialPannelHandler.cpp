/*
 * Keeps one index, TutorialCheck, in step with which child of TutorialScreens is active. Both
 * arrows share one stepping routine that wraps at the end, and closing resets the index and the
 * pages before the panel shrinks away.
 */
#include "frontend/TutorialPannelHandler.h"

#include <string>

#include "panels/PopChain.h"
#include "panels/PopUp.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

using namespace engine;

namespace {

// Ignores a null `pages` and an index outside its children, so callers may pass either unchecked.
void SetPageActive(GameObject* pages, int32_t index, bool active) {
    if (pages && index >= 0 && static_cast<size_t>(index) < pages->ChildCount())
        pages->Child(static_cast<size_t>(index))->SetActive(active);
}

}  // namespace

void TutorialPannelHandler::StepPage() {
    GameObject* pages = TutorialScreens.Get();
    // From page 4 this hides 4, shows 5 and leaves the index at 5; the next step takes the other
    // branch, back to 0.
    if (TutorialCheck < kLastPage) {
        SetPageActive(pages, TutorialCheck, false);
        SetPageActive(pages, TutorialCheck + 1, true);
        ++TutorialCheck;
        Log::Info("Tutorial check if condition" + std::to_string(TutorialCheck));
    } else {
        TutorialCheck = 0;
        SetPageActive(pages, 0, true);
        if (pages && pages->ChildCount() > 0)
            SetPageActive(pages, static_cast<int32_t>(pages->ChildCount()) - 1, false);
    }
}

void TutorialPannelHandler::TutorialScreenRightBtnClick() {
    StepPage();
    Log::Info(std::to_string(TutorialCheck));
}

void TutorialPannelHandler::TutorialScreenLeftBtnClick() {
    StepPage();
}

void TutorialPannelHandler::TutorialCloseBtnClick() {
    TutorialCheck = 0;
    GameObject* pages = TutorialScreens.Get();
    // Hides the whole set instead of just the current page, so the next opening starts from page 0
    // alone.
    if (pages)
        for (GameObject* page : pages->Children()) page->SetActive(false);
    SetPageActive(pages, 0, true);
    GameObject* body = pages ? pages->Parent() : nullptr;
    // The root goes when the shrink ends, so the body stays visible while it moves; on the game
    // clock it stands still at time scale 0.
    PopScale(*this, Ref<GameObject>(body), 0, 0.35f, Ease::OutBack, TweenClock::Game,
             [&h = *this] { panel::SetActive(h.TutorialPannel, false); });
}

const CallTable* TutorialPannelHandler::Calls() const {
    static const CallTable table = CallTable::Of<TutorialPannelHandler>({
        {"TutorialScreenRightBtnClick", &TutorialPannelHandler::TutorialScreenRightBtnClick},
        {"TutorialScreenLeftBtnClick", &TutorialPannelHandler::TutorialScreenLeftBtnClick},
        {"TutorialCloseBtnClick", &TutorialPannelHandler::TutorialCloseBtnClick},
    });
    return &table;
}

}  // namespace game
