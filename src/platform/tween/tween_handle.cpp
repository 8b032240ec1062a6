/*
 * Looks a tween up afresh on every call instead of holding a pointer to it. Each method first asks
 * whether the runner still exists, because the handle may outlive it, and only then matches slot
 * and serial. The setters return the handle so that calls chain.
 */
#include "platform/tween/tween_handle.h"

#include <algorithm>
#include <utility>

#include "platform/tween/tween_runner.h"

namespace engine {

TweenHandle TweenHandle::SetEase(Ease ease) const {
    if (!TweenRunner::IsRunner(runner_)) return *this;
    if (auto* t = runner_->Find(slot_, serial_)) t->ease = ease;
    return *this;
}

TweenHandle TweenHandle::SetClock(TweenClock clock) const {
    if (!TweenRunner::IsRunner(runner_)) return *this;
    if (auto* t = runner_->Find(slot_, serial_))
        TweenRunner::SetFlag(t->flags, TweenRunner::kRealTime, clock == TweenClock::Real);
    return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopMode mode) const {
    if (!TweenRunner::IsRunner(runner_)) return *this;
    if (auto* t = runner_->Find(slot_, serial_)) {
        // Any negative count becomes -1, and 0 becomes 1. The flag below repeats the endless case
        // because the per-frame pass reads flags, not slots.
        runner_->slots_[slot_].runsLeft = count < 0 ? -1 : std::max(count, 1);
        TweenRunner::SetFlag(t->flags, TweenRunner::kEndless, count < 0);
        TweenRunner::SetFlag(t->flags, TweenRunner::kYoyo, mode == LoopMode::Yoyo);
    }
    return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
    if (!TweenRunner::IsRunner(runner_)) return *this;
    if (auto* t = runner_->Find(slot_, serial_); t && !runner_->HasBegun(slot_)) {
        // A delay is negative time: 0.5 seconds starts at -0.5, and the run begins at 0.
        t->elapsed = seconds > 0 ? -seconds : 0;
        TweenRunner::SetFlag(t->flags, TweenRunner::kDelayed, seconds > 0);
    }
    return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
    if (!TweenRunner::IsRunner(runner_)) return *this;
    if (runner_->Find(slot_, serial_)) runner_->slots_[slot_].onComplete = std::move(callback);
    return *this;
}

void TweenHandle::Cancel() const {
    if (TweenRunner::IsRunner(runner_)) runner_->Cancel(slot_, serial_);
}

bool TweenHandle::IsPlaying() const {
    if (!TweenRunner::IsRunner(runner_) || !runner_->Find(slot_, serial_)) return false;
    // Find does not look at the owner or target, so a tween that lost one is caught here.
    return runner_->Alive(runner_->slots_[slot_]);
}

}  // namespace engine
