/*
 * Keeps a number inside a range and lays out a fill and a handle to match it. Setters and pointer
 * events all end in Store, which cleans the value, redoes the layout and only then notifies. NaN
 * is turned away before Store, because clamping would let it through. Nothing but Store refreshes
 * the layout, so a new direction, inset or rectangle shows at the next store.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui_rect.h"

namespace engine {

namespace {

bool Horizontal(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// The part of a point, size or scale along the slider's axis.
float& Along(Vector2& v, bool horizontal) {
    return horizontal ? v.x : v.y;
}

}  // namespace

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) {
        Log::Error("slider \"" + Owner().Name() + "\": a NaN range is refused");
        return;
    }
    min_ = min;
    max_ = max;
    // Storing the current value again pulls it into the new range: 5 in 0..10 becomes 3 when the
    // range turns to 0..3, and listeners hear of it.
    Store(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Store(value_, true);
}

void Slider::SetValue(float value) {
    if (std::isnan(value)) {
        Log::Error("slider \"" + Owner().Name() + "\": a NaN value is refused");
        return;
    }
    Store(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    if (std::isnan(value)) {
        Log::Error("slider \"" + Owner().Name() + "\": a NaN value is refused");
        return;
    }
    Store(value, false);
}

float Slider::NormalizedValue() const {
    // Equal bounds would divide by zero. Crossed bounds need no special case: from 10 down to 0, a
    // value of 2.5 gives -7.5 / -10 = 0.75.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    SetValue(Lerp(min_, max_, std::clamp(normalized, 0.0f, 1.0f)));
}

// Sorts the bounds first, since std::clamp needs low <= high and the range may run backwards. With
// whole numbers in 1.2..3.7, 1.2 rounds to 1 and is raised to 2, while 3.7 rounds to 4 and is
// lowered to 3.
float Slider::Cleaned(float value) const {
    float low = std::min(min_, max_), high = std::max(min_, max_);
    float v = std::clamp(value, low, high);
    if (wholeNumbers_) {
        v = std::round(v);
        // Rounding may step outside a range with fractional bounds.
        if (v < low) v = std::ceil(low);
        if (v > high) v = std::floor(high);
    }
    return v;
}

void Slider::Store(float value, bool notify) {
    float v = Cleaned(value);
    bool changed = v != value_;
    value_ = v;
    // Runs even when the value is unchanged, because a new range moves the handle too. The event
    // comes last, so a listener that reads or sets the slider finds it up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    SetFromScreenPoint(event.position);
}

void Slider::OnPointerDrag(const PointerEvent& event) {
    SetFromScreenPoint(event.position);
}

void Slider::SetFromScreenPoint(Vector2 point) {
    if (!interactable) return;
    std::optional<UIFrame> frame = FrameOf(Owner());
    if (!frame) return;
    bool horizontal = Horizontal(direction);
    ScreenRect rect = frame->Screen();
    // The inset is in canvas units and the rectangle in pixels, hence the scale. A 220-pixel track
    // starting at x = 100 with a 10-pixel inset has 200 usable pixels from 110, so a press at 160
    // gives 0.25, or 0.75 when reversed.
    float inset = std::max(endInset, 0.0f) * Along(frame->scale, horizontal);
    float length = (horizontal ? rect.width : rect.height) - 2 * inset;
    if (!(length > 0)) return;
    float start = (horizontal ? rect.x : rect.y) + inset;
    float t = std::clamp((Along(point, horizontal) - start) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool horizontal = Horizontal(direction);
    bool reversed = Reversed(direction);
    float inset = std::max(endInset, 0.0f);
    // Sets the axis's part of a rectangle (see UIRect for how the parts add up).
    auto place = [horizontal](UIRect& rect, float anchorMin, float anchorMax, float grow,
                              float offset) {
        Along(rect.anchorMin, horizontal) = anchorMin;
        Along(rect.anchorMax, horizontal) = anchorMax;
        Along(rect.sizeDelta, horizontal) = grow;
        Vector2 position = rect.AnchoredPosition();
        Along(position, horizontal) = offset;
        rect.SetAnchoredPosition(position);
    };
    if (UIRect* fill = fillRect.Get()) {
        // Anchored over n of the length and 2 × inset × (1 - n) longer, from the start: its
        // end lands `inset` past the handle's centre.
        float grow = 2 * inset * (1 - n);
        // The pivot's share of the growth is the offset that keeps the starting edge in place. At
        // n = 0.25 and inset 10 the fill grows by 15 while the handle is shifted by 5, which
        // leaves the fill 10 past the handle's centre.
        float pivot = Along(fill->pivot, horizontal);
        if (reversed)
            place(*fill, 1 - n, 1, grow, (pivot - 1) * grow);
        else
            place(*fill, 0, n, grow, pivot * grow);
    }
    if (UIRect* handle = handleRect.Get()) {
        // Its pivot runs from `inset` after the start to `inset` before the end.
        float at = reversed ? 1 - n : n;
        // The handle's own size is handed back unchanged; only its anchors and offset move.
        place(*handle, at, at, Along(handle->sizeDelta, horizontal), inset * (1 - 2 * at));
    }
}

}  // namespace engine
