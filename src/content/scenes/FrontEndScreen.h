#pragma once

#include <string>

#include "content/scenes/SceneCommon.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiLayout.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace content {

// A screen outside the levels: the scene's essentials, a backdrop camera and a canvas with
// the screen's title at the top (narrow enough for a portrait screen). Returns the canvas.
engine::GameObject& FrontEndScreen(engine::Engine& engine, const StartSelection& start,
                                   const std::string& title,
                                   SceneLogin login = SceneLogin::LoadOnly);

// A fill bar: a track and the filling image on top, starting at `fill`.
engine::Image& FillBar(engine::GameObject& canvas, const std::string& name, float fill);

}  // namespace content
