#pragma once

#include <functional>
#include <vector>

#include "panels/PopUp.h"
#include "platform/core/handle.h"

// What the panel handlers share: chains of pop-up steps and the small acts of their last steps.
namespace game::panel {

// Runs the steps one after another as tweens of `owner`, each started when the one before
// ends; `then` runs in the frame the last one ends (at once for no steps). The owner or a
// target destroyed while a step plays ends the chain there, silently; an unset target is
// skipped with a warning (see Pop).
void PopChain(engine::Component& owner, std::vector<PopStep> steps,
              std::function<void()> then = {});

// Activates or deactivates the object, if set.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active);

}  // namespace game::panel
