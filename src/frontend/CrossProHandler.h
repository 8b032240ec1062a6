#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

namespace game {

// A cross-promotion tile whose parts, hidden in the layout, appear a while after its scene
// starts.
class CrossProHandler : public Component {
  public:
    Ref<GameObject> IconImage;
    Ref<GameObject> PlayButton;
    Ref<GameObject> ADBtn;
    Ref<GameObject> Text;

  protected:
    // Waits 4.5 s of real time, then activates IconImage, PlayButton, ADBtn and Text.
    void OnStart() override;

  private:
    Sequence Reveal();
};

}  // namespace game
