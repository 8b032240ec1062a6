#pragma once

#include "level/UIManager.h"
#include "platform/core/engine.h"

namespace content {

// The hint arrow: a marker pose and a point for each level, the arrow bobbing between them.
void PlaceHintArrow(engine::Engine& engine);

// The opening eye over the start of every level, and a red flash when time runs out.
void PlaceScriptedMoments(engine::GameObject& canvas, game::UIManager& hud);

}  // namespace content
