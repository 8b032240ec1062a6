#pragma once

#include "platform/core/component.h"

namespace game {

// A simple pick-up: its bound button or event hides it with the grab effect.
class PicableScript : public engine::Component {
  public:
    bool Picked = false;  // when set (by the designer), the pick-up does nothing

    // Hides its object and plays the grab effect, unless Picked; it never sets Picked, so a
    // second call plays the effect again.
    void PickUpDrowUp();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
