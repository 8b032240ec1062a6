#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"
#include "state/GameNamespace.h"

namespace game {

// A full-screen image faded in, held and faded out, started by a designer-bound call.
class FadeIn : public Component {
  public:
    Ref<Image> FadeImage;  // its render opacity is faded, not its colour

    // Logs "Fade Image Start", fades the image in over 2 game seconds, and after `t` real
    // seconds fades it out, then deactivates its object 2.5 real seconds later. A second
    // call runs beside the first; each deactivates the image at its own time.
    void StartFading(float t);
    // Opacity 1 at once, then to 0 over 2 game seconds.
    void FadeOut();

    const CallTable* Calls() const override;

  private:
    Sequence HoldThenFadeOut(float t);
};

}  // namespace game
