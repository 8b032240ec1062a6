#pragma once

#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The baby character: drinks when asked.
class BabyController : public engine::Component {
  public:
    engine::Ref<engine::Animator>
        anim;  // the animator on its own object, looked up before the first frame

    // Sets the animator trigger "drink"; nothing without an animator.
    void OnDrink();

    const engine::CallTable* Calls() const override;

  protected:
    void OnStart() override;
};

}  // namespace game
