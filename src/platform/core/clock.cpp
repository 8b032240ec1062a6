/*
 * Advances game time and real time once per frame and banks game time for fixed physics steps.
 * Advance() fills the bank, and the frame loop calls TakePhysicsStep() until it returns false.
 */
#include "platform/core/clock.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

void Clock::SetScale(float scale) {
    // Written as a negated comparison so that NaN is caught along with negative values.
    if (!(scale >= 0)) {
        Log::Error("time scale must not be negative (got " + std::to_string(scale) + "); using 0");
        scale = 0;
    }
    // Takes effect at the next Advance(); the current frame's delta is already computed.
    scale_ = scale;
}

void Clock::Advance(double realDelta) {
    if (!(realDelta >= 0)) realDelta = 0;
    ++frameCount_;
    realDelta_ = static_cast<float>(realDelta);
    realTime_ += realDelta;
    double gameDelta = realDelta * scale_;
    delta_ = static_cast<float>(gameDelta);
    gameTime_ += gameDelta;
    // At scale 0.5, a 0.05 s frame banks 0.025 s: one step, with about 0.005 s carried over.
    physicsBank_ += gameDelta;
}

bool Clock::TakePhysicsStep() {
    // A hair of tolerance so that 50 frames of 0.02 s give exactly 50 steps.
    if (physicsBank_ + 1e-9 < kPhysicsStep) return false;
    physicsBank_ -= kPhysicsStep;
    // The tolerance can let a step overdraw the bank slightly; that debt is dropped.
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
