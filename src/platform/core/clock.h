#pragma once

#include <cstdint>

namespace engine {

// The engine's two clocks. Game time is scaled by the time scale and stands still at 0;
// real time ignores it. Both are read once per frame, never from the wall clock.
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
