#pragma once

#include "platform/core/component.h"

namespace game {

// The opening eye: its object grows to 2.5, shrinks back to 1 and opens wide to 15 over ten
// real seconds (any time scale), then deactivates itself.
class eyeOpener : public engine::Component {
  protected:
    // Starts the three scale steps, each when the previous one ends.
    void OnStart() override;
};

}  // namespace game
