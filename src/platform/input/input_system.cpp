/*
 * Turns queued raw events into a per-frame picture of buttons, touches, keys and axes. Feed only
 * queues; once per frame SampleInput clears the last frame's edges and applies events in order
 * until one has to wait. A button, key or touch takes one change per frame, so a quick press and
 * release shows up in two frames instead of vanishing. Presses and touches claimed through the
 * claim callback, and input that was live during a suspension, stay recorded but are hidden from
 * the game's queries; the raw queries still show them.
 */
#include "platform/input/input_system.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>

#include "platform/core/engine.h"

namespace engine {

namespace {

constexpr std::string_view kScrollAxis = "Mouse ScrollWheel";
// Real-time tolerance, so that 30 frames of 1/60 s end a half-second axis exactly.
constexpr double kTimeTolerance = 1e-6;

// The cast matters: std::tolower is undefined for negative values, which a plain char can hold.
std::string LowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// Folds only the asked name, so the stored one must already be lower case, as ApplyKey makes it.
// This spares a string copy on each query.
bool SameKey(std::string_view stored, std::string_view asked) {
    return stored.size() == asked.size() &&
           std::equal(stored.begin(), stored.end(), asked.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

}  // namespace

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Stationary:
            return "stationary";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    return "ended";
}

InputSystem::InputSystem(Engine& engine) : engine_(engine) {}

void InputSystem::Feed(InputEvent event) {
    // The tap sees only events fed between frames; those fed during a frame are queued without it.
    // It runs before the move below empties the event.
    if (feedTap_ && !engine_.InFrame()) feedTap_(event);
    queue_.push_back(std::move(event));
}

// Skips the event queue. Set during a frame, the axis reads at once; set between frames, it starts
// at the next BeginFrame, so its duration counts from there.
void InputSystem::SetAxis(std::string_view name, float value, float seconds) {
    StoreAxis(name, value, seconds, engine_.InFrame());
}

void InputSystem::SampleInput() {
    BeginFrame();
    // A press claim may feed more events: apply from a copy, then keep what waits in order.
    std::vector<InputEvent> events;
    events.swap(queue_);
    // Applying stops at the first event that has to wait, and everything behind it waits too,
    // which keeps the order. Down, up and down of one button in a single batch take three frames.
    size_t applied = 0;
    while (applied < events.size() && Apply(events[applied])) ++applied;
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(applied));
    // Leftover events are older than those fed meanwhile, so they stay in front.
    events.insert(events.end(), std::make_move_iterator(queue_.begin()),
                  std::make_move_iterator(queue_.end()));
    queue_ = std::move(events);
    // While suspended the game's pointer keeps its last position, though pointer_ still follows
    // the events.
    if (Suspended())
        VoidLiveInput();
    else
        gamePointer_ = pointer_;
}

bool InputSystem::Suspended() const {
    return engine_.GetClock().Suspended();
}

// Marks input that is live during a suspension, so a press begun before or during it stays hidden
// after resuming, release included. A button's mark is cleared by its next press; touches and keys
// lose theirs with their records.
void InputSystem::VoidLiveInput() {
    for (ButtonRecord& b : buttons_)
        if (b.state.held || b.state.up) b.state.voided = true;
    for (TouchRecord& r : touches_) r.voided = true;
    for (KeyRecord& k : keys_) k.voided = true;
}

// Clears what lasts a single frame. It must run before events are applied, or it would wipe the
// new edges.
void InputSystem::BeginFrame() {
    for (ButtonRecord& b : buttons_) {
        b.state.down = b.state.up = false;
        b.changed = false;
    }
    scroll_ = 0;
    // An ended touch stays for the rest of the frame it ended in, so the game can see that phase,
    // and is dropped here.
    std::erase_if(touches_, [](const TouchRecord& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Cancelled;
    });
    for (TouchRecord& r : touches_) {
        r.touch.phase = TouchPhase::Stationary;
        r.touch.deltaPosition = {};
        r.frameStart = r.touch.position;
        r.changed = false;
    }
    std::erase_if(keys_, [](const KeyRecord& k) { return !k.held; });
    for (KeyRecord& k : keys_) k.down = k.up = k.changed = false;
    double now = engine_.GetClock().RealTime();
    std::erase_if(axes_, [now](AxisRecord& a) {
        // Starts the clock of an axis that was set between frames, which also makes it readable.
        if (!a.started) {
            a.started = true;
            a.startedAt = now;
            return false;
        }
        // An infinite duration never runs out; such an axis stays until StoreAxis replaces or
        // removes it.
        return std::isfinite(a.duration) && now + kTimeTolerance >= a.startedAt + a.duration;
    });
}

// False means the event has to wait for a later frame. True means it is done with, which includes
// events that are ignored.
bool InputSystem::Apply(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    switch (e.kind) {
        case Kind::PointerDown:
            return ApplyButton(e, true);
        case Kind::PointerUp:
            return ApplyButton(e, false);
        case Kind::PointerMove:
            pointer_ = e.position;
            return true;
        case Kind::Scroll:
            scroll_ += e.value;
            return true;
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd:
        case Kind::TouchCancel:
            return ApplyTouch(e);
        case Kind::KeyDown:
            return ApplyKey(e.name, true);
        case Kind::KeyUp:
            return ApplyKey(e.name, false);
        case Kind::Axis:
            StoreAxis(e.name, e.value, e.duration, true);
            return true;
    }
    return true;
}

bool InputSystem::ApplyButton(const InputEvent& e, bool down) {
    // An unknown button is dropped as handled; returning false would block the queue for good.
    if (e.id < 0 || e.id >= kButtonCount) return true;
    ButtonRecord& b = buttons_[e.id];
    // Checked before the pointer moves, so a waiting event does not shift the position early.
    if (b.changed) return false;
    pointer_ = e.position;
    // A repeat of the current state only moves the pointer and makes no new edge.
    if (b.state.held == down) return true;
    b.changed = true;
    b.state.held = down;
    if (down) {
        b.state.down = true;
        b.state.voided = false;
        // Only the primary button asks for a claim, and only on its press. The release leaves the
        // flag alone, so the whole press belongs to whoever claimed it.
        b.state.claimed = e.id == 0 && claim_ && claim_(e.position);
    } else {
        b.state.up = true;
    }
    return true;
}

bool InputSystem::ApplyTouch(const InputEvent& e) {
    using Kind = InputEvent::Kind;
    TouchRecord* r = FindTouch(e.id);
    auto ends = [](const TouchRecord& t) {
        return t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Cancelled;
    };
    auto moveTo = [](TouchRecord& t, Vector2 to) {
        // Several moves in one frame add up; any other change this frame makes it wait.
        if (t.changed && t.touch.phase != TouchPhase::Moved) return false;
        // A move to the same place leaves the phase as it is, so a resting finger stays
        // stationary.
        if (to == t.touch.position) return true;
        t.touch.position = to;
        // Measured from the frame's start, not from the previous move: from x 10, moves to 12 and
        // then 15 give a delta of 5.
        t.touch.deltaPosition = to - t.frameStart;
        t.touch.phase = TouchPhase::Moved;
        t.changed = true;
        return true;
    };
    switch (e.kind) {
        case Kind::TouchBegin: {
            // The finger's ended record is still being shown this frame. Waiting until BeginFrame
            // drops it keeps one record per finger id.
            if (r && ends(*r)) return false;
            // A begin for a finger already down only moves it.
            if (r) return moveTo(*r, e.position);
            TouchRecord fresh;
            fresh.touch = {e.id, e.position, {}, TouchPhase::Began};
            fresh.frameStart = e.position;
            fresh.changed = true;
            touches_.push_back(fresh);
            // The claim may feed or read input; set the flag on the stored record afterwards.
            bool claimed = claim_ && claim_(e.position);
            if (TouchRecord* stored = FindTouch(e.id)) stored->claimed = claimed;
            return true;
        }
        case Kind::TouchMove:
            return r ? moveTo(*r, e.position) : true;
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            if (!r) return true;
            // A touch that began or moved this frame ends in a later one, so a tap fed in one
            // batch reads as began, then ended.
            if (r->changed) return false;
            // A cancel event carries no position, so the last known one stays.
            if (e.kind == Kind::TouchEnd) r->touch.position = e.position;
            r->touch.deltaPosition = r->touch.position - r->frameStart;
            r->touch.phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Cancelled;
            r->changed = true;
            return true;
        }
        default:
            return true;
    }
}

bool InputSystem::ApplyKey(const std::string& name, bool down) {
    std::string key = LowerCase(name);
    auto it =
        std::find_if(keys_.begin(), keys_.end(), [&](const KeyRecord& k) { return k.name == key; });
    if (it == keys_.end()) {
        // A release of a key that is not down has nothing to end and is dropped.
        if (!down) return true;
        keys_.push_back({key, false, false, false, false});
        it = keys_.end() - 1;
    }
    if (it->changed) return false;
    // Repeated key-down events while the key is held change nothing.
    if (it->held == down) return true;
    it->held = down;
    it->changed = true;
    (down ? it->down : it->up) = true;
    return true;
}

// Replaces any earlier value of the same name, compared with case. A value of 0 without an end is
// how an axis is reset: the old record goes and none is added.
void InputSystem::StoreAxis(std::string_view name, float value, float seconds, bool startNow) {
    std::erase_if(axes_, [&](const AxisRecord& a) { return a.name == name; });
    if (value == 0 && !std::isfinite(seconds)) return;
    AxisRecord a;
    a.name = std::string(name);
    a.value = value;
    // Zero or negative seconds become 0, so the axis reads during the frame it starts in and goes
    // at the next BeginFrame.
    a.duration = seconds > 0 ? seconds : 0;
    a.started = startNow;
    a.startedAt = engine_.GetClock().RealTime();
    axes_.push_back(std::move(a));
}

// The pointer leads into the vector, so it holds only until touches are added or removed.
InputSystem::TouchRecord* InputSystem::FindTouch(int fingerId) {
    for (TouchRecord& r : touches_)
        if (r.touch.fingerId == fingerId) return &r;
    return nullptr;
}

const InputSystem::KeyRecord* InputSystem::FindKey(std::string_view name) const {
    for (const KeyRecord& k : keys_)
        if (SameKey(k.name, name)) return &k;
    return nullptr;
}

// The index counts only touches the game may see: with the first of three claimed, index 0 is the
// second. The filter must match TouchCount's, or indices below the count could find nothing.
const InputSystem::TouchRecord* InputSystem::VisibleTouch(int index) const {
    if (index < 0 || Suspended()) return nullptr;
    for (const TouchRecord& r : touches_) {
        if (r.claimed || r.voided) continue;
        if (index-- == 0) return &r;
    }
    return nullptr;
}

bool InputSystem::GetMouseButtonDown(int button) const {
    ButtonState b = Button(button);
    return b.down && !HiddenFromGame(b) && !Suspended();
}

bool InputSystem::GetMouseButton(int button) const {
    ButtonState b = Button(button);
    return b.held && !HiddenFromGame(b) && !Suspended();
}

bool InputSystem::GetMouseButtonUp(int button) const {
    ButtonState b = Button(button);
    return b.up && !HiddenFromGame(b) && !Suspended();
}

int InputSystem::TouchCount() const {
    if (Suspended()) return 0;
    return static_cast<int>(std::count_if(touches_.begin(), touches_.end(),
                                          [](const auto& r) { return !r.claimed && !r.voided; }));
}

// An index out of range asserts in debug builds and gives a default Touch otherwise.
Touch InputSystem::GetTouch(int index) const {
    const TouchRecord* r = VisibleTouch(index);
    assert(r && "GetTouch: index out of range");
    return r ? r->touch : Touch{};
}

// Sums what goes by the name: two wheel notches plus a scroll axis set to 0.5 read as 2.5. Axes
// that have not started yet add nothing.
float InputSystem::GetAxis(std::string_view name) const {
    if (Suspended()) return 0;
    float value = name == kScrollAxis ? scroll_ : 0;
    for (const AxisRecord& a : axes_)
        if (a.name == name && a.started) value += a.value;
    return value;
}

bool InputSystem::GetKey(std::string_view name) const {
    const KeyRecord* k = FindKey(name);
    return k && k->held && !k->voided && !Suspended();
}

bool InputSystem::GetKeyDown(std::string_view name) const {
    const KeyRecord* k = FindKey(name);
    return k && k->down && !k->voided && !Suspended();
}

bool InputSystem::GetKeyUp(std::string_view name) const {
    const KeyRecord* k = FindKey(name);
    return k && k->up && !k->voided && !Suspended();
}

// Ignores suspension and voiding, so a key press can still be noticed while the game is suspended.
bool InputSystem::RawKeyDown(std::string_view name) const {
    const KeyRecord* k = FindKey(name);
    return k && k->down;
}

// A suspension counts as claimed. The frame of the release counts too, so a claimed press does not
// turn into a free pointer at the moment it ends.
bool InputSystem::PointerClaimed() const {
    if (Suspended()) return true;
    const ButtonState& primary = buttons_[0].state;
    if (HiddenFromGame(primary) && (primary.held || primary.up)) return true;
    return std::any_of(touches_.begin(), touches_.end(),
                       [](const auto& r) { return r.claimed || r.voided; });
}

InputSystem::ButtonState InputSystem::Button(int button) const {
    if (button < 0 || button >= kButtonCount) return {};
    return buttons_[button].state;
}

// Includes claimed and voided touches and those that ended this frame, in the order they began.
std::vector<Touch> InputSystem::RawTouches() const {
    std::vector<Touch> all;
    all.reserve(touches_.size());
    for (const TouchRecord& r : touches_) all.push_back(r.touch);
    return all;
}

}  // namespace engine
