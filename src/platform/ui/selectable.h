#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace engine {

class Graphic;

// One pointer's press as the UI event system hands it to the widget that took it.
struct PointerEvent {
    // The mouse's primary button, or a touch's finger id.
    static constexpr int kMouse = -1;

    int pointerId = kMouse;
    Vector2 position;
    Vector2 pressPosition;
    // Movement since the last event for this press.
    Vector2 delta;
};

// A widget that takes presses: the top-most clickable one under a press gets it, and the
// game's input reads do not see that press (UIEventSystem).
class Selectable : public Component {
  public:
    bool interactable = true;
    // The graphic whose look shows the state; empty: the Graphic on this object.
    Ref<Graphic> targetGraphic;
    // Tints of the target graphic by state, multiplied with its colour when drawn.
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Active, enabled and interactable: it takes presses.
    bool Clickable() const { return IsActiveAndEnabled() && interactable; }
    // True while a press holds it and the pointer is over it: the pressed look.
    bool Pressed() const { return pressed_; }
    // The tint for the current state.
    Color Tint() const;
    Graphic* TargetGraphic() const;

  protected:
    friend class UIEventSystem;

    // The press began on this widget. Listeners called from here and below may destroy
    // anything; the event system re-checks its handles after each call.
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    // The pointer of a press held on this widget moved (also outside the widget).
    virtual void OnPointerDrag(const PointerEvent& /*event*/) {}
    // The press ended; `click` when it was released over this widget while it was clickable.
    virtual void OnPointerUp(const PointerEvent& /*event*/, bool /*click*/) {}

    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace engine
