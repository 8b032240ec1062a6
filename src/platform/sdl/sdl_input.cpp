/*
 * Turns SDL events into the game's input events, with positions in drawable pixels counted from
 * the bottom-left. Translate handles one SDL event at a time, appending to the caller's event list
 * and to its typed text, and scales positions by the sizes last given to SetSizes. Held buttons,
 * held keys and live fingers are remembered between calls, so a repeated press or an unmatched
 * release adds nothing. ReleaseAll closes whatever is still held and empties that memory.
 */
#include "platform/sdl/sdl_input.h"

#include <algorithm>
#include <cctype>

namespace engine::sdl {

void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight) {
    // At least 1 each, since MousePoint divides by the window sides.
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

// Window units and drawable pixels differ on high-density displays. With a 720-high window on a
// 1440-high drawable, row 719 gives y = 0 and row 0 gives 719 * 2 = 1438.
Vector2 SdlInputTranslator::MousePoint(int x, int y) const {
    float sx = float(drawableWidth_) / float(windowWidth_);
    float sy = float(drawableHeight_) / float(windowHeight_);
    // SDL counts rows from the top; the game counts pixels from the bottom.
    return {float(x) * sx, float(windowHeight_ - 1 - y) * sy};
}

// SDL gives finger positions as fractions of the window from the top-left, so only the drawable
// size matters here; y = 0.25 on 1440 pixels gives 1080.
Vector2 SdlInputTranslator::FingerPoint(float x, float y) const {
    return {std::clamp(x, 0.f, 1.f) * float(drawableWidth_),
            (1 - std::clamp(y, 0.f, 1.f)) * float(drawableHeight_)};
}

// Returns the finger's id, or -1 for an unknown one unless `create` is set. With ids 0 and 1 live,
// lifting 0 makes the next finger 0 again.
int SdlInputTranslator::FingerSlot(SDL_FingerID finger, bool create) {
    for (const Finger& f : fingers_)
        if (f.sdl == finger) return f.id;
    if (!create) return -1;
    // The smallest id no live finger uses, as phones number them.
    int id = 0;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }))
        ++id;
    // Added at the back, where Translate then fills in the position.
    fingers_.push_back({finger, id, {}});
    return id;
}

std::string SdlInputTranslator::KeyName(SDL_Scancode code) {
    std::string name = SDL_GetScancodeName(code);
    // The cast matters: std::tolower is undefined for negative char values.
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void SdlInputTranslator::Translate(const SDL_Event& event, std::vector<InputEvent>& out,
                                   std::string& typed) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report touches as mouse events; the finger cases already cover those,
            // so they would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
            if (button < 0) return;
            pointer_ = MousePoint(event.button.x, event.button.y);
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // The pointer has already moved by now, even when the press or release is dropped as a
            // repeat.
            if (heldButtons_[button] == down) return;
            heldButtons_[button] = down;
            out.push_back(down ? InputEvent::PointerDown(pointer_, button)
                               : InputEvent::PointerUp(pointer_, button));
            return;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            pointer_ = MousePoint(event.motion.x, event.motion.y);
            out.push_back(InputEvent::PointerMove(pointer_));
            return;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            float notches = event.wheel.preciseY;
            // A flipped wheel reports the opposite sign, so negating it gives both kinds the same
            // direction.
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) out.push_back(InputEvent::Scroll(notches));
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            Vector2 at = FingerPoint(event.tfinger.x, event.tfinger.y);
            if (event.type == SDL_FINGERDOWN) {
                if (FingerSlot(event.tfinger.fingerId, false) >= 0) return;
                int id = FingerSlot(event.tfinger.fingerId, true);
                fingers_.back().last = at;
                out.push_back(InputEvent::TouchBegin(id, at));
                return;
            }
            int id = FingerSlot(event.tfinger.fingerId, false);
            // A finger not being tracked, such as one cancelled by ReleaseAll while still down,
            // stays silent until it touches again.
            if (id < 0) return;
            if (event.type == SDL_FINGERMOTION) {
                out.push_back(InputEvent::TouchMove(id, at));
                for (Finger& f : fingers_)
                    if (f.id == id) f.last = at;
                return;
            }
            out.push_back(InputEvent::TouchEnd(id, at));
            // Frees the id for the next finger.
            std::erase_if(fingers_, [id](const Finger& f) { return f.id == id; });
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return;
            std::string name = KeyName(event.key.keysym.scancode);
            if (name.empty()) return;
            auto held = std::find(heldKeys_.begin(), heldKeys_.end(), name);
            if (event.type == SDL_KEYDOWN) {
                if (held != heldKeys_.end()) return;
                // Stored as a copy before the name is moved into the event.
                heldKeys_.push_back(name);
                out.push_back(InputEvent::KeyDown(std::move(name)));
            } else {
                if (held == heldKeys_.end()) return;
                heldKeys_.erase(held);
                out.push_back(InputEvent::KeyUp(std::move(name)));
            }
            return;
        }
        case SDL_TEXTINPUT:
            typed += event.text.text;
            return;
        default:
            return;
    }
}

// Later SDL releases of these keys, buttons and fingers find nothing held and are dropped, so each
// press ends once.
void SdlInputTranslator::ReleaseAll(std::vector<InputEvent>& out) {
    for (std::string& key : heldKeys_) out.push_back(InputEvent::KeyUp(std::move(key)));
    heldKeys_.clear();
    for (int button = 0; button < 3; ++button)
        if (heldButtons_[button]) {
            heldButtons_[button] = false;
            out.push_back(InputEvent::PointerUp(pointer_, button));
        }
    for (const Finger& f : fingers_) out.push_back(InputEvent::TouchCancel(f.id));
    fingers_.clear();
}

}  // namespace engine::sdl
