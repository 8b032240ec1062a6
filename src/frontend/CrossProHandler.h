#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// A cross-promotion tile whose parts, hidden in the layout, appear a while after its scene
// starts.
class CrossProHandler : public engine::Component {
  public:
    engine::Ref<engine::GameObject> IconImage;
    engine::Ref<engine::GameObject> PlayButton;
    engine::Ref<engine::GameObject> ADBtn;
    engine::Ref<engine::GameObject> Text;

  protected:
    // Waits 4.5 s of real time, then activates IconImage, PlayButton, ADBtn and Text.
    void OnStart() override;

  private:
    engine::Sequence Reveal();
};

}  // namespace game
