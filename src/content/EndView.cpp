/*
 * Switches off the listed objects that still exist; nothing here switches them back on.
 */
#include "content/EndView.h"

#include "platform/core/game_object.h"

namespace content {

void EndView::OnEnable() {
    for (const engine::Ref<engine::GameObject>& object : Hidden)
        if (engine::GameObject* shown = object.Get()) shown->SetActive(false);
}

}  // namespace content
