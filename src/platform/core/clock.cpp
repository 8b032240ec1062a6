/*
 * Turns each frame's real duration into device, real and game time. Advance runs once at the start
 * of a frame and fixes the suspended state for it, then banks scaled time that TakePhysicsStep
 * spends in fixed steps. The functions in Time read the current engine's clock, so an engine must
 * exist.
 */
#include "platform/core/clock.h"

#include <cassert>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

void Clock::SetScale(float scale) {
    // Written as a negated comparison so that NaN is refused as well.
    if (!(scale >= 0)) {
        Log::Error("time scale must not be negative (got " + std::to_string(scale) + "); using 0");
        scale = 0;
    }
    scale_ = scale;
}

void Clock::Advance(double realDelta) {
    if (!(realDelta >= 0)) realDelta = 0;
    ++frameCount_;
    deviceDelta_ = static_cast<float>(realDelta);
    // Device time is added before a suspension zeroes the delta below.
    deviceTime_ += realDelta;
    const bool suspend = suspensionRaises_ > 0;
    if (suspend && !suspended_) ++suspensionsBegun_;
    suspended_ = suspend;
    if (suspended_) realDelta = 0;
    realDelta_ = static_cast<float>(realDelta);
    realTime_ += realDelta;
    double gameDelta = realDelta * scale_;
    delta_ = static_cast<float>(gameDelta);
    gameTime_ += gameDelta;
    physicsBank_ += gameDelta;
}

void Clock::RaiseSuspension() {
    ++suspensionRaises_;
}

void Clock::LowerSuspension() {
    assert(suspensionRaises_ > 0 && "LowerSuspension without a raise");
    if (suspensionRaises_ > 0) --suspensionRaises_;
}

bool Clock::TakePhysicsStep() {
    // A hair of tolerance so that 50 frames of 0.02 s give exactly 50 steps.
    if (physicsBank_ + 1e-9 < kPhysicsStep) return false;
    // A frame of 0.05 s at scale 1 gives two steps and leaves 0.01 banked. The tolerance can push
    // the bank just below zero, which is reset.
    physicsBank_ -= kPhysicsStep;
    if (physicsBank_ < 0) physicsBank_ = 0;
    return true;
}

namespace Time {
float Scale() {
    return Engine::Current().GetClock().Scale();
}
void SetScale(float scale) {
    Engine::Current().GetClock().SetScale(scale);
}
float Delta() {
    return Engine::Current().GetClock().Delta();
}
double GameTime() {
    return Engine::Current().GetClock().GameTime();
}
float RealDelta() {
    return Engine::Current().GetClock().RealDelta();
}
double RealTime() {
    return Engine::Current().GetClock().RealTime();
}
uint64_t FrameCount() {
    return Engine::Current().GetClock().FrameCount();
}
}  // namespace Time

}  // namespace engine
