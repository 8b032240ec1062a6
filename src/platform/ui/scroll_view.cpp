/*
 * Scrolls by measuring the view and the content as screen rectangles, working out a move in pixels
 * and handing it to MoveContent, which turns it into the content's anchored position. Drags and
 * wheel notches both go through ScrollByPixels; setting a normalized position works out its own
 * move. No scroll position is stored: it is read back from the two rectangles each time.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

// Where the content's low edge may go along one axis: from the view's low edge less the
// content's overhang, up to the view's low edge.
float Clamped(float contentLow, float viewLow, float overhang) {
    // std::clamp needs its low bound at or below its high one, so callers pass only a positive
    // overhang. With the view at 100 and an overhang of 300, the content's low edge stays within
    // -200 to 100.
    return std::clamp(contentLow, viewLow - overhang, viewLow);
}

}  // namespace

bool ScrollView::Ranges(ScreenRect& view, ScreenRect& contentRect) const {
    UIRect* moving = content.Get();
    if (!moving) return false;
    std::optional<ScreenRect> v = ScreenRectOf(Owner());
    std::optional<ScreenRect> c = ScreenRectOf(moving->Owner());
    if (!v || !c) return false;
    view = *v;
    contentRect = *c;
    return true;
}

Vector2 ScrollView::NormalizedPosition() const {
    ScreenRect view, c;
    if (!Ranges(view, c)) return {0, 0};
    auto along = [](float contentLow, float viewLow, float overhang) {
        // A view at 100, content at -50 and an overhang of 300 give 150 / 300 = 0.5.
        return overhang > 0 ? std::clamp((viewLow - contentLow) / overhang, 0.0f, 1.0f) : 0.0f;
    };
    return {along(c.x, view.x, c.width - view.width), along(c.y, view.y, c.height - view.height)};
}

void ScrollView::SetNormalizedPosition(Vector2 position) {
    ScreenRect view, c;
    // NaN is turned away here because clamping would let it through into the anchored position.
    if (!Ranges(view, c) || std::isnan(position.x) || std::isnan(position.y)) return;
    auto delta = [](float t, float contentLow, float viewLow, float overhang) {
        if (!(overhang > 0)) return 0.0f;
        return viewLow - std::clamp(t, 0.0f, 1.0f) * overhang - contentLow;
    };
    MoveContent({delta(position.x, c.x, view.x, c.width - view.width),
                 delta(position.y, c.y, view.y, c.height - view.height)});
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollView::ScrollByPixels(Vector2 pixels) {
    ScreenRect view, c;
    if (!Ranges(view, c)) return;
    Vector2 move;
    float overX = c.width - view.width, overY = c.height - view.height;
    if (horizontal && overX > 0) move.x = Clamped(c.x + pixels.x, view.x, overX) - c.x;
    if (vertical && overY > 0) move.y = Clamped(c.y + pixels.y, view.y, overY) - c.y;
    MoveContent(move);
}

void ScrollView::ScrollByNotches(float notches) {
    std::optional<UIFrame> frame = FrameOf(Owner());
    if (!frame || std::isnan(notches)) return;
    // The minus sign moves the content down on positive notches, which uncovers what lies above.
    // One notch at sensitivity 20 and scale 2 moves it 40 pixels.
    if (vertical)
        ScrollByPixels({0, -notches * scrollSensitivity * std::abs(frame->scale.y)});
    else if (horizontal)
        ScrollByPixels({notches * scrollSensitivity * std::abs(frame->scale.x), 0});
}

void ScrollView::OnPointerDrag(const PointerEvent& event) {
    if (interactable) ScrollByPixels(event.delta);
}

void ScrollView::MoveContent(Vector2 pixels) {
    UIRect* moving = content.Get();
    if (!moving || (pixels.x == 0 && pixels.y == 0)) return;
    GameObject* parent = moving->Owner().Parent();
    std::optional<UIFrame> frame = parent ? FrameOf(*parent) : std::nullopt;
    if (!frame) return;
    Vector2 at = moving->AnchoredPosition();
    // The anchored position is in the parent's units, so 40 pixels at a parent scale of 2 add 20.
    // An axis scaled to zero is left alone, as it would divide by zero.
    if (frame->scale.x != 0) at.x += pixels.x / frame->scale.x;
    if (frame->scale.y != 0) at.y += pixels.y / frame->scale.y;
    moving->SetAnchoredPosition(at);
}

}  // namespace engine
