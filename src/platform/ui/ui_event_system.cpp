/*
 * Turns each frame's raw touches, mouse button, wheel and typed text into calls on widgets. The
 * input system first asks OnClaim whether the UI takes a press; the answer is queued, and
 * SampleInput later pairs it with the press itself. Begin then records a Pointer, Move updates it
 * and End removes it, each calling the target widget on the way. Widgets are held through Ref and
 * looked up again after callbacks, since listeners may destroy them.
 */
#include "platform/ui/ui_event_system.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/touch_pad.h"
#include "platform/ui/ui_elements.h"

namespace engine {

namespace {

// An object without a Graphic does not pass presses on: only a graphic that is no raycast target
// does.
bool PassesPresses(const GameObject& object) {
    const Graphic* graphic = object.GetComponent<Graphic>();
    return graphic && !graphic->raycastTarget;
}

// The first component found by `pick` on the top-most element under the point.
template <class Pick>
auto TopMost(const Engine& engine, Vector2 point, Pick pick)
    -> decltype(pick(std::declval<GameObject&>())) {
    // The list is in draw order, so walking it backwards meets the top-most element first. When
    // `pick` returns null the search goes on to the element beneath.
    std::vector<UIElement> elements = CollectUIElements(engine);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->rect.Contains(point) || !it->clip.Contains(point)) continue;
        if (auto* found = pick(*it->object)) return found;
    }
    return nullptr;
}

}  // namespace

UIEventSystem::UIEventSystem(Engine& engine)
    : engine_(engine), self_(std::make_shared<UIEventSystem*>(this)) {
    InstallClaim(engine.System<InputSystem>());
}

UIEventSystem::~UIEventSystem() = default;

void UIEventSystem::InstallClaim(InputSystem& input) {
    std::weak_ptr<UIEventSystem*> weak = self_;
    input.SetPressClaim([weak](Vector2 point) {
        std::shared_ptr<UIEventSystem*> self = weak.lock();
        return self && (*self)->OnClaim(point);
    });
    claimedOn_ = &input;
}

bool UIEventSystem::OnClaim(Vector2 point) {
    Selectable* target = PressTargetAt(point);
    // A miss is queued as well, with a null target. Keeping the target chosen here means the
    // widget that gets the press agrees with the answer given to the input system, even if the
    // layout changes before SampleInput.
    claims_.push_back({point, target});
    return target != nullptr;
}

Selectable* UIEventSystem::PressTargetAt(Vector2 screenPoint) const {
    return TopMost(engine_, screenPoint, [](GameObject& object) -> Selectable* {
        if (PassesPresses(object)) return nullptr;
        for (Selectable* s : object.GetComponents<Selectable>())
            if (s->Clickable()) return s;
        return nullptr;
    });
}

TouchPad* UIEventSystem::TouchPadAt(Vector2 screenPoint) const {
    return TopMost(engine_, screenPoint, [](GameObject& object) -> TouchPad* {
        // The raycast flag is not consulted, and elements without a pad are skipped, so a pad is
        // found even beneath other graphics.
        TouchPad* pad = object.GetComponent<TouchPad>();
        return pad && pad->IsActiveAndEnabled() ? pad : nullptr;
    });
}

ScrollView* UIEventSystem::ScrollViewAt(Vector2 screenPoint) const {
    return TopMost(engine_, screenPoint, [](GameObject& object) -> ScrollView* {
        if (PassesPresses(object)) return nullptr;
        ScrollView* view = object.GetComponent<ScrollView>();
        return view && view->Clickable() ? view : nullptr;
    });
}

void UIEventSystem::TypeText(std::string utf8) {
    if (typeTap_ && !engine_.InFrame()) typeTap_(utf8);
    typed_.push_back(std::move(utf8));
}

InputField* UIEventSystem::FocusedField() const {
    // A field that lost its object's activity has dropped the focus on its own.
    InputField* field = focused_.Get();
    return field && field->focused_ ? field : nullptr;
}

void UIEventSystem::SetFocus(InputField* field) {
    InputField* old = FocusedField();
    if (old == field) return;
    if (field && !field->IsActiveAndEnabled()) {
        Log::Warning("input field \"" + field->Owner().Name() +
                     "\" cannot take the focus while it is inactive");
        return;
    }
    // The new focus is in place before the old field's listeners run, so a listener that calls
    // SetFocus starts from the finished state and its choice stands.
    focused_ = Ref<InputField>(field);
    if (field) {
        field->focused_ = true;
        field->SetCaretPosition(field->Length());
    }
    if (old) {
        old->focused_ = false;
        std::string text = old->GetText();
        old->onEndEdit.Invoke(text);
    }
}

void UIEventSystem::SampleInput() {
    InputSystem* input = engine_.FindService<InputSystem>();
    if (!input) {
        claims_.clear();
        return;
    }
    // A replaced input system does not carry the claim yet, so it is installed again on the new
    // one.
    if (input != claimedOn_) InstallClaim(*input);
    std::vector<Claim> claims;
    // Swapping empties the queue, so a claim that matches no press this frame cannot be taken for
    // a later one.
    claims.swap(claims_);

    // Old presses end before new ones are read, and typing is applied before this frame's presses
    // can move the focus, so it reaches the field that was focused until now.
    EndPressesFromBeforeSuspension();
    ApplyTyping(*input);

    // A touch that began this frame is still where it began, so its claim is found by point.
    std::vector<Touch> touches = input->RawTouches();
    for (const Touch& touch : touches) {
        switch (touch.phase) {
            case TouchPhase::Began: {
                auto claim = std::find_if(claims.begin(), claims.end(), [&](const Claim& c) {
                    return c.point == touch.position;
                });
                Ref<Selectable> target;
                if (claim != claims.end()) {
                    target = claim->target;
                    // Each claim serves one press: two touches at the same point take one each,
                    // and what remains is left for the mouse.
                    claims.erase(claim);
                }
                Begin(touch.fingerId, touch.position, target);
                break;
            }
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Move(touch.fingerId, touch.position);
                break;
            case TouchPhase::Ended:
                End(touch.fingerId, touch.position, true);
                break;
            case TouchPhase::Cancelled:
                End(touch.fingerId, touch.position, false);
                break;
        }
    }

    InputSystem::ButtonState primary = input->Button(0);
    Vector2 mouse = input->RawMousePosition();
    if (primary.down) {
        // What is left of the claims is the button's.
        if (!claims.empty())
            Begin(kMouseKey, claims.front().point, claims.front().target);
        else
            Begin(kMouseKey, mouse, PressTargetAt(mouse));
    } else if (primary.held) {
        Move(kMouseKey, mouse);
    }
    // Tested apart from `down`, so a button pressed and released within one frame gets both its
    // Begin and its End here.
    if (primary.up) End(kMouseKey, mouse, true);

    // Presses whose end this system never saw (a replaced input system) end without a click.
    std::vector<PointerKey> lost;
    // Keys are gathered first because End erases from the list being walked. Begin keeps keys
    // unique, so each lost key still has its pointer when its turn comes.
    for (const Pointer& p : pointers_) {
        bool live = p.key == kMouseKey
                        ? primary.held
                        : std::any_of(touches.begin(), touches.end(),
                                      [&](const Touch& t) { return t.fingerId == p.key; });
        if (!live) lost.push_back(p.key);
    }
    for (PointerKey key : lost) End(key, FindPointer(key)->last, false);

    if (float notches = input->RawScrollDelta(); notches != 0)
        if (ScrollView* view = ScrollViewAt(mouse)) view->ScrollByNotches(notches);

    // A zero axis is not written, so an idle pad does not overwrite a value set elsewhere. The
    // sums are cleared afterwards because they cover one frame's movement.
    if (lookAxes_.x != 0) input->SetAxis(TouchPad::kHorizontalAxis, lookAxes_.x, 0);
    if (lookAxes_.y != 0) input->SetAxis(TouchPad::kVerticalAxis, lookAxes_.y, 0);
    lookAxes_ = {};

    UpdatePressedLooks();
}

void UIEventSystem::Begin(PointerKey key, Vector2 point, Ref<Selectable> target) {
    // A key has at most one pointer; a repeated start ends the earlier press without a click.
    if (FindPointer(key)) End(key, point, false);
    InputField* field = dynamic_cast<InputField*>(target.Get());
    // A press anywhere but on the focused field ends its edit.
    if (field != FocusedField()) SetFocus(field);
    Pointer pointer;
    pointer.key = key;
    pointer.pressPosition = pointer.last = point;
    pointer.target = target;
    // Compared with the clock's count later, to tell presses begun before a suspension from those
    // begun during it.
    pointer.suspensions = engine_.GetClock().SuspensionsBegun();
    if (!target) {
        pointer.pad = TouchPadAt(point);
        if (TouchPad* pad = pointer.pad.Get()) ++pad->drags_;
    }
    pointers_.push_back(pointer);
    // The target is read afresh, as the focus change above may have run listeners that destroyed
    // it.
    if (Selectable* s = target.Get()) s->OnPointerDown(Event(pointer, point, {}));
}

void UIEventSystem::Move(PointerKey key, Vector2 point) {
    Pointer* p = FindPointer(key);
    if (!p) return;
    Vector2 delta = point - p->last;
    if (delta.x == 0 && delta.y == 0) return;
    p->last = point;
    if (TouchPad* pad = p->pad.Get(); pad && pad->IsActiveAndEnabled()) {
        // Both axes divide by the height, so a diagonal drag keeps its direction. A move of 54
        // pixels on a 1080-pixel screen at sensitivity 100 adds 5. Several fingers on pads add up.
        float height = UIScreenSize(engine_).y;
        lookAxes_.x += delta.x / height * pad->horizontalSensitivity;
        lookAxes_.y += delta.y / height * pad->verticalSensitivity;
    }
    Selectable* s = p->target.Get();
    if (!s) return;
    PointerEvent event = Event(*p, point, delta);
    // Distance is measured from where the press began, not from the last event: an offset of (6,
    // 8) has length 10 and just reaches the threshold. `dragged` is set whatever follows, so a
    // handover is tried once per press.
    if (!p->dragged && (point - p->pressPosition).Magnitude() >= kDragThreshold) {
        p->dragged = true;
        GameObject* parent = s->Owner().Parent();
        ScrollView* view = parent ? parent->GetComponentInParent<ScrollView>() : nullptr;
        // Only buttons give up their press; other widgets, such as a slider in a list, keep their
        // drag.
        if (dynamic_cast<Button*>(s) && view && view->Clickable()) {
            Ref<Selectable> keep(static_cast<Selectable*>(view));
            p->target = keep;
            // Callbacks below cannot add or end pointers, so `p` stays valid.
            s->OnPointerUp(event, false);
            // The view gets a press and then this same movement, so the step that crossed the
            // threshold scrolls too. The movement before it is not replayed. `keep` is read before
            // each call because the previous one may have destroyed the view.
            if (Selectable* v = keep.Get()) v->OnPointerDown(event);
            if (Selectable* v = keep.Get()) v->OnPointerDrag(event);
            return;
        }
    }
    s->OnPointerDrag(event);
}

void UIEventSystem::End(PointerKey key, Vector2 point, bool mayClick) {
    // The last stretch is delivered as a drag first. It may cross the threshold and hand the press
    // to a scroll view, so the pointer is looked up only afterwards, and a quick swipe released on
    // a button does not click it.
    Move(key, point);
    auto it = std::find_if(pointers_.begin(), pointers_.end(),
                           [key](const Pointer& p) { return p.key == key; });
    if (it == pointers_.end()) return;
    // Copied and erased before the widget is called, so listeners run with the press already gone
    // from the list.
    Pointer pointer = *it;
    pointers_.erase(it);
    // Disabling a pad resets its count while the press is still held, so the count may already be
    // zero.
    if (TouchPad* pad = pointer.pad.Get(); pad && pad->drags_ > 0) --pad->drags_;
    Selectable* s = pointer.target.Get();
    if (!s) return;
    // The release must find the same widget on top: one that is now covered, clipped or no longer
    // clickable gets the end of the press but no click.
    bool click = mayClick && s->Clickable() && PressTargetAt(point) == s;
    s->OnPointerUp(Event(pointer, point, {}), click);
}

void UIEventSystem::EndPressesFromBeforeSuspension() {
    const Clock& clock = engine_.GetClock();
    if (!clock.Suspended()) return;
    std::vector<PointerKey> before;
    // If the count was 0 when a press began and is 1 now, the press ends; one begun during this
    // suspension carries 1 and goes on.
    for (const Pointer& p : pointers_)
        if (p.suspensions != clock.SuspensionsBegun()) before.push_back(p.key);
    for (PointerKey key : before)
        if (Pointer* p = FindPointer(key)) End(key, p->last, false);
}

UIEventSystem::Pointer* UIEventSystem::FindPointer(PointerKey key) {
    for (Pointer& p : pointers_)
        if (p.key == key) return &p;
    return nullptr;
}

PointerEvent UIEventSystem::Event(const Pointer& pointer, Vector2 point, Vector2 delta) {
    int id = pointer.key == kMouseKey ? PointerEvent::kMouse : static_cast<int>(pointer.key);
    return {id, point, pointer.pressPosition, delta};
}

void UIEventSystem::ApplyTyping(InputSystem& input) {
    std::vector<std::string> typed;
    // Taken out before the focus is checked, so text without a field is dropped instead of waiting
    // for the next one focused. Text that listeners add meanwhile waits for the next frame.
    typed.swap(typed_);
    if (!FocusedField() || engine_.GetClock().Suspended()) return;
    // Each edit may run listeners that move the focus, so it is looked up again every time.
    for (const std::string& text : typed)
        if (InputField* field = FocusedField()) field->Insert(text);
    struct KeyEdit {
        const char* key;
        void (*edit)(InputField&);
    };
    static constexpr KeyEdit kEdits[] = {
        {"backspace", [](InputField& f) { f.Backspace(); }},
        {"delete", [](InputField& f) { f.DeleteForward(); }},
        {"left", [](InputField& f) { f.MoveCaret(-1); }},
        {"right", [](InputField& f) { f.MoveCaret(1); }},
        {"home", [](InputField& f) { f.SetCaretPosition(0); }},
        {"end", [](InputField& f) { f.SetCaretPosition(f.Length()); }},
    };
    // Keys apply in table order after the text, so a letter and a backspace arriving in one frame
    // cancel out. Ending the edit comes last, so onEndEdit sees all of these changes.
    for (const KeyEdit& k : kEdits)
        if (input.GetKeyDown(k.key))
            if (InputField* field = FocusedField()) k.edit(*field);
    if (input.GetKeyDown("return") || input.GetKeyDown("enter") || input.GetKeyDown("keypad enter"))
        SetFocus(nullptr);
}

void UIEventSystem::UpdatePressedLooks() {
    // Last frame's looks are cleared from their own list, since a widget may no longer be the
    // target of any pointer. Working them out anew lets the look go when the pointer slides off
    // and return when it comes back.
    for (const Ref<Selectable>& r : pressedLooks_)
        if (Selectable* s = r.Get()) s->pressed_ = false;
    pressedLooks_.clear();
    for (const Pointer& p : pointers_) {
        Selectable* s = p.target.Get();
        if (s && s->Clickable() && PressTargetAt(p.last) == s) {
            s->pressed_ = true;
            pressedLooks_.push_back(s);
        }
    }
}

}  // namespace engine
