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

}  // namespace

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) {
        Log::Error("slider \"" + Owner().Name() + "\": a NaN range is refused");
        return;
    }
    min_ = min;
    max_ = max;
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
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    SetValue(Lerp(min_, max_, std::clamp(normalized, 0.0f, 1.0f)));
}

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
    std::optional<ScreenRect> rect = ScreenRectOf(Owner());
    if (!rect) return;
    bool horizontal = Horizontal(direction);
    float length = horizontal ? rect->width : rect->height;
    if (!(length > 0)) return;
    float t = horizontal ? (point.x - rect->x) / length : (point.y - rect->y) / length;
    t = std::clamp(t, 0.0f, 1.0f);
    SetNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    bool horizontal = Horizontal(direction);
    bool reversed = Reversed(direction);
    if (UIRect* fill = fillRect.Get()) {
        float from = reversed ? 1 - n : 0, to = reversed ? 1 : n;
        if (horizontal)
            fill->SetAnchors({from, 0}, {to, 1});
        else
            fill->SetAnchors({0, from}, {1, to});
    }
    if (UIRect* handle = handleRect.Get()) {
        float at = reversed ? 1 - n : n;
        if (horizontal)
            handle->SetAnchors({at, 0}, {at, 1});
        else
            handle->SetAnchors({0, at}, {1, at});
    }
}

}  // namespace engine
