#pragma once

#include <cstdint>
#include <functional>

#include "platform/tween/easing.h"

namespace engine {

class TweenRunner;

// Which clock drives a tween: game time (scaled; stands still at time scale 0) or real time.
enum class TweenClock : uint8_t { Game, Real };

// How a looping tween begins its next run: from the start value again, or played backwards
// from where the previous run ended (back and forth).
enum class LoopMode : uint8_t { Restart, Yoyo };

// A loop count that never runs out.
inline constexpr int kEndless = -1;

// Names one started tween and configures it. Copies are cheap and all name the same tween;
// once it has ended or been cancelled every call is a harmless no-op. Settings apply from the
// tween's next advance, so set them right after creating it:
//   Tween::Scale(*this, body, 1, 0.25f).SetEase(Ease::OutBounce).SetClock(TweenClock::Real)
//       .OnComplete([this] { OpenButtons(); });
class TweenHandle {
  public:
    TweenHandle() = default;

    TweenHandle SetEase(Ease ease) const;
    TweenHandle SetClock(TweenClock clock) const;
    // Plays `count` runs in all (a back-and-forth counts each direction as one run); a negative
    // count (kEndless) never ends. 0 and 1 both mean a single run.
    TweenHandle SetLoops(int count, LoopMode mode = LoopMode::Restart) const;
    // Waits `seconds` on the tween's clock before the first run; ignored once it has begun.
    TweenHandle SetDelay(float seconds) const;
    // Runs once, in the frame the last run ends, after every tween of that frame has advanced
    // and the target holds the exact end value of that run; the completions of one frame run
    // in the order their tweens were created. Never runs when the tween is cancelled or its
    // owner or target is destroyed first, also by an earlier completion of the same frame, so
    // it may capture its owner's `this`. It may start new tweens: they advance from the next
    // frame on.
    TweenHandle OnComplete(std::function<void()> callback) const;

    // Stops the tween where it is; its completion does not run.
    void Cancel() const;
    // True until the tween ends, is cancelled or loses its owner or target.
    bool IsPlaying() const;

  private:
    friend class TweenRunner;
    TweenHandle(TweenRunner* runner, uint32_t slot, uint32_t serial)
        : runner_(runner), slot_(slot), serial_(serial) {}

    TweenRunner* runner_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace engine
