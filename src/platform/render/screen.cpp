/*
 * Gives access to the engine's screen and guards changes to its size.
 */
#include "platform/render/screen.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

Screen& Screen::Of(Engine& engine) {
    return engine.System<Screen>();
}

void Screen::SetSize(int width, int height) {
    // Checked before either side is written, so a refusal leaves both unchanged and Aspect never
    // divides by zero.
    if (width < 1 || height < 1) {
        Log::Error("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                   " refused: both sides must be at least 1 pixel");
        return;
    }
    width_ = width;
    height_ = height;
}

}  // namespace engine
