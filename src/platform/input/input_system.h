#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/service.h"
#include "platform/input/input_event.h"
#include "platform/input/touch.h"
#include "platform/math/vector.h"

namespace engine {

class Engine;

// The frame's input: pointer buttons and position, the wheel, touches, keys and virtual axes.
// A source feeds raw events between frames (or during one); they take effect in the input
// stage of the next frame, so every component sees the same state for the whole frame.
// Install with engine.System<InputSystem>(); game code reads it through engine::Input.
class InputSystem final : public FrameSystem {
  public:
    static constexpr int kButtonCount = 3;

    explicit InputSystem(Engine& engine);

    // Queues a raw event. Each button, touch and key changes state at most once per frame;
    // an event that would change one a second time waits, with every event after it, for the
    // next frame. So a press and a release fed together read as down in one frame and up in
    // the next, and a tap on the screen as began, then ended.
    void Feed(InputEvent event);
    // Sees every event fed from outside a frame, before it is queued: what the run's input
    // sources (window, script, replay) hand in, and nothing that the game feeds itself.
    using FeedTap = std::function<void(const InputEvent&)>;
    void SetFeedTap(FeedTap tap) { feedTap_ = std::move(tap); }
    size_t PendingEvents() const { return queue_.size(); }
    void SetTouchSupported(bool supported) { touchSupported_ = supported; }

    // Sets a virtual axis at once, for producers inside the frame (an on-screen look pad).
    // The value holds for `seconds` of real time from the frame it is first sampled in, or
    // until set again; 0 without a duration resets the axis.
    void SetAxis(std::string_view name, float value, float seconds = InputEvent::kUntilReset);

    // The seam for the UI layer: asked, with the screen point, when the primary button goes
    // down or a touch begins; true when the UI takes that press. A taken press (its down,
    // held and up frames) and a taken touch are hidden from the game's reads below; the raw
    // reads still show them.
    using PressClaim = std::function<bool(Vector2 screenPoint)>;
    void SetPressClaim(PressClaim claim) { claim_ = std::move(claim); }

    // The game's reads, for this frame. While the app is suspended (Clock::Suspended) they
    // read as untouched, and a button, touch or key that was down in a suspended frame stays
    // hidden from them until it is released: a press the game did not see begin, or that
    // began before something covered the game, never reaches the game. Buttons: 0 primary,
    // 1 secondary, 2 middle; any other number reads as never pressed.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // Pixels from the bottom-left; the last point any pointer event named before the app was
    // suspended.
    Vector2 MousePosition() const { return gamePointer_; }
    // Wheel notches turned this frame; none while suspended.
    float ScrollDelta() const { return Suspended() ? 0 : scroll_; }
    int TouchCount() const;
    // The index-th touch not taken by the UI, in the order they began. Out of range: a
    // programmer's mistake; an ended touch at the origin.
    Touch GetTouch(int index) const;
    bool TouchSupported() const { return touchSupported_; }
    // A virtual axis by name; "Mouse ScrollWheel" adds the wheel's notches of this frame.
    // Unknown names read 0.
    float GetAxis(std::string_view name) const;
    // Keys by lower-case name ("escape", "space", "a"); any case is accepted.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    // True while the current primary press, or any live touch, belongs to the UI (or is
    // hidden from the game), and while the app is suspended.
    bool PointerClaimed() const;

    // Raw reads, nothing hidden: for the UI layer.
    struct ButtonState {
        bool held = false;
        bool down = false;  // went down this frame
        bool up = false;    // went up this frame
        bool claimed = false;
        // Down in a suspended frame: hidden from the game until its release.
        bool voided = false;
    };
    ButtonState Button(int button) const;
    std::vector<Touch> RawTouches() const;
    Vector2 RawMousePosition() const { return pointer_; }
    float RawScrollDelta() const { return scroll_; }
    bool RawKeyDown(std::string_view name) const;

    void SampleInput() override;

  private:
    struct TouchRecord {
        Touch touch;
        Vector2 frameStart;
        bool changed = false;
        bool claimed = false;
        bool voided = false;
    };
    struct KeyRecord {
        std::string name;
        bool held = false;
        bool down = false;
        bool up = false;
        bool changed = false;
        bool voided = false;
    };
    struct AxisRecord {
        std::string name;
        float value = 0;
        float duration = InputEvent::kUntilReset;
        double startedAt = 0;
        bool started = false;
    };
    struct ButtonRecord {
        ButtonState state;
        bool changed = false;
    };

    void BeginFrame();
    bool Suspended() const;
    // Hides every button, touch and key that is down now from the game until its release.
    void VoidLiveInput();
    static bool HiddenFromGame(const ButtonState& b) { return b.claimed || b.voided; }
    // False when the event must wait for the next frame.
    bool Apply(const InputEvent& event);
    bool ApplyButton(const InputEvent& event, bool down);
    bool ApplyTouch(const InputEvent& event);
    bool ApplyKey(const std::string& name, bool down);
    void StoreAxis(std::string_view name, float value, float seconds, bool startNow);
    TouchRecord* FindTouch(int fingerId);
    const KeyRecord* FindKey(std::string_view name) const;
    const TouchRecord* VisibleTouch(int index) const;

    Engine& engine_;
    std::vector<InputEvent> queue_;
    ButtonRecord buttons_[kButtonCount];
    Vector2 pointer_;
    Vector2 gamePointer_;
    float scroll_ = 0;
    std::vector<TouchRecord> touches_;
    std::vector<KeyRecord> keys_;
    std::vector<AxisRecord> axes_;
    bool touchSupported_ = false;
    PressClaim claim_;
    FeedTap feedTap_;
};

}  // namespace engine
