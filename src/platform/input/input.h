#pragma once

#include <string_view>

#include "platform/input/touch.h"
#include "platform/math/vector.h"

// The current engine's input for game code: what its InputSystem sampled for this frame.
// Without an InputSystem installed everything reads as untouched.
namespace engine::Input {

// Buttons: 0 primary, 1 secondary, 2 middle. A press the UI took reads as no press.
bool GetMouseButtonDown(int button);
bool GetMouseButton(int button);
bool GetMouseButtonUp(int button);
// Pixels from the bottom-left.
Vector2 MousePosition();
// (0, wheel notches this frame).
Vector2 MouseScrollDelta();
// Touches the UI did not take.
int TouchCount();
Touch GetTouch(int index);
bool TouchSupported();
// "Mouse X", "Mouse Y", "Mouse ScrollWheel" or any other virtual axis; 0 when unset.
float GetAxis(std::string_view name);
bool GetKey(std::string_view name);
bool GetKeyDown(std::string_view name);
bool GetKeyUp(std::string_view name);
// True while the primary press or a touch belongs to the UI.
bool PointerOverUI();

}  // namespace engine::Input
