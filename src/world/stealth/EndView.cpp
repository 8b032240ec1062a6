/*
 * Switches off every object in Hidden that still exists when the view is enabled.
 */
#include "world/stealth/EndView.h"

#include "platform/core/game_object.h"

namespace game {

void EndView::OnEnable() {
    for (const engine::Ref<engine::GameObject>& object : Hidden)
        if (engine::GameObject* shown = object.Get()) shown->SetActive(false);
}

}  // namespace game
