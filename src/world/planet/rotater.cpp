/*
 * Turns its object by Rotate each frame; 1 degree at 60 frames a second makes 60 degrees a second.
 */
#include "world/planet/rotater.h"

#include "platform/core/game_object.h"

namespace game {

using namespace engine;

void rotater::OnFrame() {
    Owner().Rotate(Rotate, Space::Self);
}

}  // namespace game
