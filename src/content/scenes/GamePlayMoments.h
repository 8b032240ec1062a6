#pragma once

#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"

namespace content {

// The hint arrow: a marker pose and a point for each level, the arrow bobbing between them,
// pointing at the level's first target in either mode. After the levels are built.
void PlaceHintArrow(engine::Engine& engine, const game::GamePlayHandler& level);

// The opening eye over the start of every level, and a red flash when time runs out.
void PlaceScriptedMoments(engine::GameObject& canvas, game::UIManager& hud);

}  // namespace content
