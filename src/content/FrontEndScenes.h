/*
 * Declares one builder per front-end scene; each fills the given engine with its screen's objects
 * and passes the start selection to the scene essentials.
 */
#pragma once

#include "content/Scenes.h"
#include "platform/core/engine.h"

namespace content {

void BuildSplashScene(engine::Engine& engine, const StartSelection& start);
void BuildMainMenuScene(engine::Engine& engine, const StartSelection& start);
void BuildModeSelectionScene(engine::Engine& engine, const StartSelection& start);
void BuildLevelSelectionScene(engine::Engine& engine, const StartSelection& start);
void BuildLoadingScene(engine::Engine& engine, const StartSelection& start);

}  // namespace content
