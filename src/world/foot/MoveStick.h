#pragma once

#include "platform/core/handle.h"
#include "platform/math/vector.h"
#include "platform/ui/selectable.h"

namespace game {

// The on-screen walking stick: a drag that begins on it reads as a direction, up to the
// stick's own radius from where the press began. It takes the press, so a drag on it neither
// looks around nor fires. A lost level leaves it centred.
class MoveStick : public engine::Selectable {
  public:
    engine::Ref<engine::GameObject> knob;  // follows the finger, within the stick's rim

    // (-1..1, -1..1), within the unit circle: right and up are positive; zero while not held.
    engine::Vector2 Value() const { return value_; }

  protected:
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnPointerDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event, bool click) override;
    void OnDisable() override;

  private:
    void Follow(const engine::PointerEvent& event);
    void Centre();
    void PlaceKnob();

    engine::Vector2 value_;
};

}  // namespace game
