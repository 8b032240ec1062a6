#pragma once

#include <functional>

#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

// The on/off buttons of the settings panels (the main menu's and the level HUD's).
namespace game::panel {

// Flips `flag`. With neither face set that is all; otherwise the image (if any) shows the
// face of the new state as its override sprite, `apply` gets the new state and the log line
// is `logPrefix` followed by "True" or "False".
void FlipToggle(bool& flag, engine::Image* image, const engine::SpriteHandle& onFace,
                const engine::SpriteHandle& offFace, const char* logPrefix,
                const std::function<void(bool)>& apply);

// Shows the face of `on` on the image (if any and if that face is set).
void ShowToggleFace(engine::Image* image, bool on, const engine::SpriteHandle& onFace,
                    const engine::SpriteHandle& offFace);

}  // namespace game::panel
