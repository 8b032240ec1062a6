#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/service.h"
#include "platform/math/vector.h"
#include "platform/ui/selectable.h"

namespace engine {

class Engine;
class InputField;
class InputSystem;
class ScrollView;
class TouchPad;

// Routes the pointer between the UI and the game. Install once per engine with
// engine.System<UIEventSystem>(); it installs the InputSystem first if there is none and
// takes the InputSystem's press claim, so it must come after the InputSystem in the frame.
//
// A press (primary button or a touch) over a clickable widget goes to the top-most one
// (active, enabled, interactable, its graphic a raycast target, the point inside its
// rectangle and every scroll view above it); the game's input reads do not see that press.
// Releasing it over the same widget clicks it. A press over no clickable widget reaches the
// game; if it began over a touch pad it also drags the pad. The wheel scrolls the scroll
// view under the pointer (the game still reads the wheel). Typed text and editing keys go to
// the focused input field. All of it happens in the input stage of the frame, before any
// OnFrame, so widget events and listeners run there. When the app is suspended, the presses
// that began before it end without a click (they neither click what covers the game nor
// anything beneath it), and typed text is dropped: the game's fields take none. Install it outside
// the frame's system stages (at start-up, or from a component): creating it may install the
// InputSystem.
class UIEventSystem final : public FrameSystem {
  public:
    // Movement in pixels after which a press on a button inside a scroll view drags the view.
    static constexpr float kDragThreshold = 10;

    explicit UIEventSystem(Engine& engine);
    ~UIEventSystem() override;
    UIEventSystem(const UIEventSystem&) = delete;
    UIEventSystem& operator=(const UIEventSystem&) = delete;

    // The widget that a press at the point would go to now, or nullptr.
    Selectable* PressTargetAt(Vector2 screenPoint) const;
    // The top-most enabled touch pad under the point, or nullptr.
    TouchPad* TouchPadAt(Vector2 screenPoint) const;
    // The top-most clickable scroll view under the point, or nullptr.
    ScrollView* ScrollViewAt(Vector2 screenPoint) const;

    // Typed text (UTF-8) from the desktop's text input or a control script, for the focused
    // field; applied in the next input stage, in order. Dropped when no field is focused.
    // The editing keys ("backspace", "delete", "left", "right", "home", "end", and "return"
    // or "enter" to end the edit) are read from the InputSystem; several in one frame apply
    // in that order.
    void TypeText(std::string utf8);
    // Sees every text typed from outside a frame, as InputSystem::SetFeedTap sees events.
    using TypeTap = std::function<void(const std::string&)>;
    void SetTypeTap(TypeTap tap) { typeTap_ = std::move(tap); }
    // The field that typing goes to, or nullptr.
    InputField* FocusedField() const;
    // Moves the focus (nullptr: none). The field that loses it raises onEndEdit; its
    // listeners may change the focus again.
    void SetFocus(InputField* field);

    void SampleInput() override;

  private:
    struct Claim {
        Vector2 point;
        Ref<Selectable> target;
    };
    // A touch's finger id, or kMouseKey: no finger id can collide with the mouse.
    using PointerKey = int64_t;
    static constexpr PointerKey kMouseKey = INT64_MIN;

    struct Pointer {
        PointerKey key = 0;
        Vector2 pressPosition;
        Vector2 last;
        Ref<Selectable> target;
        Ref<TouchPad> pad;
        bool dragged = false;
        // Clock::SuspensionsBegun when the press began.
        uint64_t suspensions = 0;
    };

    void InstallClaim(InputSystem& input);
    bool OnClaim(Vector2 point);
    void Begin(PointerKey key, Vector2 point, Ref<Selectable> target);
    void Move(PointerKey key, Vector2 point);
    void End(PointerKey key, Vector2 point, bool mayClick);
    void EndPressesFromBeforeSuspension();
    Pointer* FindPointer(PointerKey key);
    static PointerEvent Event(const Pointer& pointer, Vector2 point, Vector2 delta);
    void ApplyTyping(InputSystem& input);
    void UpdatePressedLooks();

    Engine& engine_;
    TypeTap typeTap_;
    InputSystem* claimedOn_ = nullptr;
    // The press claim holds only a weak view of this: a claim that outlives the system
    // answers that the UI takes nothing.
    std::shared_ptr<UIEventSystem*> self_;
    std::vector<Claim> claims_;
    std::vector<Pointer> pointers_;
    std::vector<Ref<Selectable>> pressedLooks_;
    std::vector<std::string> typed_;
    Ref<InputField> focused_;
    Vector2 lookAxes_;
};

}  // namespace engine
