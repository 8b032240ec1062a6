#pragma once

#include "platform/math/vector.h"

namespace engine {

// Where a touch is in its life this frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// "began", "moved", "stationary", "ended" or "cancelled".
const char* TouchPhaseName(TouchPhase phase);

// One finger on the screen, as seen in the current frame.
struct Touch {
    // Stable for the life of the touch; a later touch may reuse it.
    int fingerId = 0;
    // Pixels from the bottom-left.
    Vector2 position;
    // Movement since the last frame; its previous position is position - deltaPosition.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Ended;
};

}  // namespace engine
