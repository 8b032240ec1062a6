#pragma once

#include <limits>
#include <string>

#include "platform/math/vector.h"

namespace engine {

// One raw event from an input source (the control script, the desktop front end). Queued by
// InputSystem::Feed and applied in the frame's input stage.
struct InputEvent {
    enum class Kind {
        PointerDown,  // `button` goes down at `position`
        PointerUp,    // `button` goes up at `position`
        PointerMove,  // the pointer moves to `position`
        Scroll,       // the wheel turns by `value` notches (positive: away from the user)
        TouchBegin,   // finger `id` touches at `position`
        TouchMove,    // finger `id` moves to `position`
        TouchEnd,     // finger `id` lifts at `position`
        TouchCancel,  // finger `id` is lost (the system took it)
        KeyDown,      // key `name` goes down
        KeyUp,        // key `name` goes up
        Axis,         // virtual axis `name` reads `value` for `duration` real seconds
    };
    static constexpr float kUntilReset = std::numeric_limits<float>::infinity();

    Kind kind = Kind::PointerMove;
    int id = 0;
    Vector2 position;
    float value = 0;
    float duration = kUntilReset;
    std::string name;

    static InputEvent PointerDown(Vector2 at, int button = 0) {
        return {Kind::PointerDown, button, at, 0, kUntilReset, {}};
    }
    static InputEvent PointerUp(Vector2 at, int button = 0) {
        return {Kind::PointerUp, button, at, 0, kUntilReset, {}};
    }
    static InputEvent PointerMove(Vector2 to) {
        return {Kind::PointerMove, 0, to, 0, kUntilReset, {}};
    }
    static InputEvent Scroll(float notches) {
        return {Kind::Scroll, 0, {}, notches, kUntilReset, {}};
    }
    static InputEvent TouchBegin(int finger, Vector2 at) {
        return {Kind::TouchBegin, finger, at, 0, kUntilReset, {}};
    }
    static InputEvent TouchMove(int finger, Vector2 to) {
        return {Kind::TouchMove, finger, to, 0, kUntilReset, {}};
    }
    static InputEvent TouchEnd(int finger, Vector2 at) {
        return {Kind::TouchEnd, finger, at, 0, kUntilReset, {}};
    }
    static InputEvent TouchCancel(int finger) {
        return {Kind::TouchCancel, finger, {}, 0, kUntilReset, {}};
    }
    static InputEvent KeyDown(std::string key) {
        return {Kind::KeyDown, 0, {}, 0, kUntilReset, std::move(key)};
    }
    static InputEvent KeyUp(std::string key) {
        return {Kind::KeyUp, 0, {}, 0, kUntilReset, std::move(key)};
    }
    static InputEvent Axis(std::string axis, float value, float seconds = kUntilReset) {
        return {Kind::Axis, 0, {}, value, seconds, std::move(axis)};
    }
};

}  // namespace engine
