#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/image.h"

namespace game {

// A full-screen image faded in, held and faded out, started by a designer-bound call.
class FadeIn : public engine::Component {
  public:
    engine::Ref<engine::Image> FadeImage;  // its render opacity is faded, not its colour

    // Logs "Fade Image Start", fades the image in over 2 game seconds, and after `t` real
    // seconds fades it out, then deactivates its object 2.5 real seconds later. A second
    // call runs beside the first; each deactivates the image at its own time.
    void StartFading(float t);
    // Opacity 1 at once, then to 0 over 2 game seconds.
    void FadeOut();

    const engine::CallTable* Calls() const override;

  private:
    engine::Sequence HoldThenFadeOut(float t);
};

}  // namespace game
