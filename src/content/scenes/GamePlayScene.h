#pragma once

#include "content/levels/LevelRig.h"
#include "content/scenes/Scenes.h"
#include "level/GamePlayHandler.h"
#include "platform/core/engine.h"

namespace content {

// The gameplay scene: the level controller with every level of both modes, the world and
// the HUD; built a level a step.
void BuildGamePlayScene(engine::SceneBuild& build, const StartSelection& start);

// The name of the level HUD's canvas.
inline constexpr const char* kHudCanvasName = "HUD";
// The HUD canvas of the gameplay scene; fills the controller's HUD fields.
void BuildGamePlayHud(engine::Engine& engine, game::GamePlayHandler& controller);

// A mode's level environment and rig, named "Mode<m>Level<l>Planet" and "...Player", inactive.
LevelRig BuildLevel(engine::Engine& engine, int mode, int level);

}  // namespace content
