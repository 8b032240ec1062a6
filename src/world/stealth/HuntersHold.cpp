/*
 * Disables the held components on creation and enables them together when the wait is over, then
 * disables itself.
 */
#include "world/stealth/HuntersHold.h"

#include "level/UIManager.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"

namespace game {

void HuntersHold::OnCreate() {
    for (const auto& held : Held)
        if (engine::Component* component = held.Get()) component->SetEnabled(false);
}

void HuntersHold::OnFrame() {
    game::UIManager* hud = game::UIManager::Instance.Get();
    engine::GameObject* panel = hud ? hud->ObjectivePannel.Get() : nullptr;
    const bool open = panel && panel->ActiveInHierarchy();
    panelSeen_ = panelSeen_ || open;
    waited_ += engine::Time::RealDelta();
    // An open panel holds without limit. Once it has been seen, its closing releases at once; if
    // never seen, the default limit releases when waited_ reaches 1.
    if (open || (!panelSeen_ && waited_ < LongestWaitForPanel)) return;
    Release();
}

void HuntersHold::Release() {
    for (const auto& held : Held)
        if (engine::Component* component = held.Get()) component->SetEnabled(true);
    Released = true;
    SetEnabled(false);
}

}  // namespace game
