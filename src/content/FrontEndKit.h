#pragma once

#include <string>

#include "content/SceneCommon.h"
#include "content/Scenes.h"
#include "content/UiKit.h"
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

// A button that stores a choice in the game manager (a mode or level above 0) and changes the
// scene.
engine::Button& ChoiceButton(engine::GameObject& parent, const std::string& name, ui::Place place,
                             const std::string& caption, int mode, int level, const char* scene);

}  // namespace content
