#pragma once

#include "platform/ui/selectable.h"

namespace engine {

// Takes every press on its rectangle and does nothing with it: a panel's backdrop, so that
// presses on an open panel do not reach the game behind it.
class PressBlocker : public Selectable {};

}  // namespace engine
