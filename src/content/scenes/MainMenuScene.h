#pragma once

#include "content/scenes/Scenes.h"
#include "platform/core/engine.h"

namespace content {

// The main menu with its panels.
void BuildMainMenuScene(engine::Engine& engine, const StartSelection& start);

}  // namespace content
