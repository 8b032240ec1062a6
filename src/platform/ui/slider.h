#pragma once

#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"

namespace engine {

class UIRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between a minimum and a maximum, set by pressing and dragging along the slider's
// rectangle (or by code). Every change of the value raises `onValueChanged` with the new one.
class Slider : public Selectable {
  public:
    EventList<float> onValueChanged;
    SliderDirection direction = SliderDirection::LeftToRight;
    // Laid out along the slider's axis to show the value when set: the fill runs from the
    // start to the value's end, the handle's centre sits on it. Across the axis both keep
    // the anchors, size and offset they were given, so a fill may be thinner than its track.
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;
    // Canvas units that the handle's centre keeps from each end of the slider, and that the
    // fill reaches past it: with the track's end radius here, a round fill starts and ends
    // inside the track's round ends at every value. Presses map back the same way.
    float endInset = 0;

    float MinValue() const { return min_; }
    float MaxValue() const { return max_; }
    bool WholeNumbers() const { return wholeNumbers_; }
    // A minimum above the maximum runs the slider the other way. The value is kept inside;
    // a change raises onValueChanged. NaN bounds are refused with an error line.
    void SetRange(float min, float max);
    // Whole numbers: the value is rounded to the nearest integer.
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    // Clamped to the range and rounded when whole; raises onValueChanged when the value
    // changes. NaN is refused with an error line.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the minimum, 1 at the maximum; 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

  protected:
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerDrag(const PointerEvent& event) override;

  private:
    float Cleaned(float value) const;
    void Store(float value, bool notify);
    void SetFromScreenPoint(Vector2 point);
    void UpdateVisuals();

    float min_ = 0;
    float max_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
