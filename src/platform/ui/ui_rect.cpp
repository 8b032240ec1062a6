/*
 * Resolves where a UI element lies on the screen. FrameOf climbs from the object to its outermost
 * enabled canvas, starts from that canvas's frame and applies ChildFrame once per level on the way
 * back down; the rectangle and centre queries build on its result. SetScreenPosition runs the last
 * of those steps backwards to find the anchored position for a screen point. Frames are recomputed
 * on each call, so a result describes the layout only at that moment.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace engine {

namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

struct Placement {
    Vector2 anchorMin{0, 0}, anchorMax{1, 1}, sizeDelta{0, 0}, pivot{0.5f, 0.5f}, position{0, 0};
};

// Without a UIRect the defaults stay: the object stretches over its parent, and its local position
// has no effect on the layout.
Placement PlacementOf(const GameObject& object) {
    Placement p;
    if (const UIRect* rect = object.GetComponent<UIRect>()) {
        p.anchorMin = rect->anchorMin;
        p.anchorMax = rect->anchorMax;
        p.sizeDelta = rect->sizeDelta;
        p.pivot = rect->pivot;
        p.position = rect->AnchoredPosition();
    }
    return p;
}

// The anchors' reference point and the element's size, in the parent's local units.
void AnchorsIn(const UIFrame& parent, const Placement& p, Vector2& reference, Vector2& size) {
    // Along x, a parent starting at -100 and 200 wide, with anchors 0.25 and 0.75, sizeDelta 20
    // and pivot 0.5, gives low -50, high 50, size 120 and reference 0.
    Vector2 low = parent.rectMin + Mul(p.anchorMin, parent.rectSize);
    Vector2 high = parent.rectMin + Mul(p.anchorMax, parent.rectSize);
    size = high - low + p.sizeDelta;
    // A negative sizeDelta can exceed the anchors' span; the clamp keeps the rectangle from
    // turning inside out.
    size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
    reference = low + Mul(high - low, p.pivot);
}

}  // namespace

Vector2 UIRect::AnchoredPosition() const {
    Vector3 p = Owner().LocalPosition();
    return {p.x, p.y};
}

void UIRect::SetAnchoredPosition(Vector2 position) {
    Vector3 p = Owner().LocalPosition();
    Owner().SetLocalPosition({position.x, position.y, p.z});
}

void UIRect::FillParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

std::optional<ScreenRect> UIRect::ScreenRectangle() const {
    return ScreenRectOf(Owner());
}

bool UIRect::SetScreenPosition(Vector2 screenPoint) {
    GameObject* parent = Owner().Parent();
    // The outermost canvas takes its frame from the screen and not from its position, so moving it
    // would change nothing.
    if (!parent || CanvasOf(Owner()) == Owner().GetComponent<Canvas>()) return false;
    std::optional<UIFrame> frame = FrameOf(*parent);
    if (!frame || frame->scale.x == 0 || frame->scale.y == 0) return false;
    Vector2 reference, size;
    AnchorsIn(*frame, PlacementOf(Owner()), reference, size);
    // Solves ChildFrame's origin formula for the position. With parent origin 0, scale 2 and
    // reference 400, screen x 1000 gives 1000 / 2 - 400 = 100.
    Vector2 local = screenPoint - frame->origin;
    SetAnchoredPosition(
        {local.x / frame->scale.x - reference.x, local.y / frame->scale.y - reference.y});
    return true;
}

ScreenRect UIFrame::Screen() const {
    return ScreenRect::FromCorners(origin + Mul(scale, rectMin),
                                   origin + Mul(scale, rectMin + rectSize));
}

UIFrame CanvasFrame(const Canvas& canvas, Vector2 screenSize) {
    float factor = canvas.ScaleFactorFor(screenSize);
    // The size is in canvas units: at factor 2 a 1920x1080 screen is 960x540, and Screen()
    // multiplies it back.
    return {{0, 0}, {factor, factor}, {0, 0}, screenSize / factor};
}

UIFrame ChildFrame(const UIFrame& parent, const GameObject& child) {
    Placement p = PlacementOf(child);
    Vector2 reference, size;
    AnchorsIn(parent, p, reference, size);
    Vector3 scale = child.LocalScale();
    UIFrame frame;
    // The offset uses the parent's scale alone, so the element's own scale leaves its pivot in
    // place.
    frame.origin = parent.origin + Mul(parent.scale, reference + p.position);
    frame.scale = Mul(parent.scale, {scale.x, scale.y});
    frame.rectMin = Mul(p.pivot, size) * -1.0f;
    frame.rectSize = size;
    return frame;
}

Canvas* CanvasOf(const GameObject& object) {
    Canvas* outermost = nullptr;
    // The climb goes on past the first canvas found, so a nested one is laid out like an ordinary
    // child.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* canvas = o->GetComponent<Canvas>(); canvas && canvas->Enabled())
            outermost = canvas;
    return outermost;
}

std::optional<UIFrame> FrameOf(const GameObject& object) {
    const Canvas* canvas = CanvasOf(object);
    if (!canvas) return std::nullopt;
    std::vector<const GameObject*> chain;
    // The canvas is at or above the object, so the loop meets it before running out of parents;
    // for the canvas itself the chain is empty.
    for (const GameObject* o = &object; o != &canvas->Owner(); o = o->Parent()) chain.push_back(o);
    UIFrame frame = CanvasFrame(*canvas, UIScreenSize(object.GetEngine()));
    // Reversed, because each frame needs its parent's frame first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = ChildFrame(frame, **it);
    return frame;
}

std::optional<ScreenRect> ScreenRectOf(const GameObject& object) {
    std::optional<UIFrame> frame = FrameOf(object);
    if (!frame) return std::nullopt;
    return frame->Screen();
}

std::optional<Vector2> ScreenCenterOf(const GameObject& object) {
    std::optional<ScreenRect> rect = ScreenRectOf(object);
    if (!rect) return std::nullopt;
    return rect->Center();
}

}  // namespace engine
