/*
 * Turns a press and its drag into a direction and draws the knob at the same value. Press and drag
 * go through Follow; release, disabling and a stopped player go through Centre, so value_ and the
 * knob change together.
 */
#include "world/foot/MoveStick.h"

#include <algorithm>

#include "level/UIManager.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui_rect.h"

namespace game {

using namespace engine;

void MoveStick::OnPointerDown(const PointerEvent& event) {
    Follow(event);
}

void MoveStick::OnPointerDrag(const PointerEvent& event) {
    Follow(event);
}

void MoveStick::OnPointerUp(const PointerEvent& /*event*/, bool /*click*/) {
    Centre();
}

void MoveStick::OnDisable() {
    Selectable::OnDisable();
    Centre();
}

void MoveStick::Follow(const PointerEvent& event) {
    if (UIManager::PlayerStopped()) {
        Centre();
        return;
    }
    auto rect = ScreenRectOf(Owner());
    float radius = rect ? 0.5f * std::min(rect->width, rect->height) : 0;
    if (radius <= 0) return;
    Vector2 offset = (event.position - event.pressPosition) / radius;
    float reach = offset.Magnitude();
    // With a radius of 50, a drag of (30, 40) reads as (0.6, 0.8); one of (60, 80) has a reach of
    // 2 and is cut back to the same value.
    value_ = reach > 1 ? offset / reach : offset;
    PlaceKnob();
}

void MoveStick::Centre() {
    value_ = {};
    PlaceKnob();
}

void MoveStick::PlaceKnob() {
    GameObject* k = knob.Get();
    auto* own = Owner().GetComponent<UIRect>();
    auto* place = k ? k->GetComponent<UIRect>() : nullptr;
    if (own && place) place->SetAnchoredPosition(value_ * (0.5f * own->sizeDelta.x));
}

}  // namespace game
