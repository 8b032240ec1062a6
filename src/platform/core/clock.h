#pragma once

#include <cstdint>

namespace engine {

// The engine's two clocks. Game time is scaled by the time scale and stands still at 0;
// real time ignores it. Both are read once per frame, never from the wall clock.
//
// The app can be suspended, as a phone suspends an app that something covers: while it is,
// both clocks stand still (the time scale is left as it is) and only what draws over the app
// runs, on the device's time, which never stops.
class Clock {
  public:
    static constexpr float kPhysicsStep = 0.02f;

    float Scale() const { return scale_; }
    // A negative scale is refused with an error line and taken as 0.
    void SetScale(float scale);

    // Game seconds of this frame; inside a physics step, the step's length.
    float Delta() const { return inPhysicsStep_ ? kPhysicsStep : delta_; }
    double GameTime() const { return gameTime_; }
    float RealDelta() const { return realDelta_; }
    double RealTime() const { return realTime_; }
    uint64_t FrameCount() const { return frameCount_; }
    bool InPhysicsStep() const { return inPhysicsStep_; }

    // Seconds of the device since the engine started, suspended or not: for what runs over a
    // suspended app (a full-screen ad, its loads and its buttons).
    double DeviceTime() const { return deviceTime_; }
    float DeviceDelta() const { return deviceDelta_; }

    // Suspends the app from the next frame on, until every raise has been lowered again; a
    // lower without a raise is a programmer's mistake and does nothing.
    void RaiseSuspension();
    void LowerSuspension();
    // True for a frame that runs suspended: decided as the frame starts, so a raise or lower
    // inside a frame changes nothing before the next one.
    bool Suspended() const { return suspended_; }
    // How many suspensions have begun: tells a press that began before the current one.
    uint64_t SuspensionsBegun() const { return suspensionsBegun_; }

    // Engine only: starts a frame of `realDelta` seconds and banks its game time for physics.
    void Advance(double realDelta);
    // Engine only: true (and spends one step) while a whole physics step is banked.
    bool TakePhysicsStep();
    void SetInPhysicsStep(bool inStep) { inPhysicsStep_ = inStep; }

  private:
    float scale_ = 1;
    float delta_ = 0;
    float realDelta_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    double physicsBank_ = 0;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    double deviceTime_ = 0;
    float deviceDelta_ = 0;
    int suspensionRaises_ = 0;
    bool suspended_ = false;
    uint64_t suspensionsBegun_ = 0;
};

// The current engine's clock, for game code.
namespace Time {
float Scale();
void SetScale(float scale);
float Delta();
double GameTime();
float RealDelta();
double RealTime();
uint64_t FrameCount();
}  // namespace Time

}  // namespace engine
