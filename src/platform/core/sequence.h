#pragma once

#include <exception>
#include <utility>

#include "platform/core/coroutine_compat.h"

namespace engine {

// A timed sequence: a coroutine started on a component that waits between its steps with
// `co_await NextFrame()`, `co_await Seconds(s)` (game time) or `co_await RealSeconds(s)`.
// Start it with Component::StartSequence; it ends with its component and when the
// component's object is deactivated.
class Sequence {
  public:
    struct promise_type {
        uint32_t job = 0;  // the scheduler's job that owns this coroutine
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Sequence() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Sequence(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame at which `seconds` of game time have passed.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

// Resumes in the first frame at which `seconds` of real time have passed, at any time scale.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle handle) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
