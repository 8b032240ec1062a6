#pragma once

#include "content/scenes/Scenes.h"
#include "platform/core/engine.h"

namespace content {

// The two screens between the others: the splash (first scene) and the loading screen.
void BuildSplashScene(engine::Engine& engine, const StartSelection& start);
void BuildLoadingScene(engine::Engine& engine, const StartSelection& start);

}  // namespace content
