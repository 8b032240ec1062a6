#pragma once

#include "content/scenes/Scenes.h"
#include "platform/core/engine.h"

namespace content {

// The mode selection and level selection screens.
void BuildModeSelectionScene(engine::Engine& engine, const StartSelection& start);
void BuildLevelSelectionScene(engine::Engine& engine, const StartSelection& start);

}  // namespace content
