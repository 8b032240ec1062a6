#pragma once

namespace engine {

// Anything the engine holds for the run: the renderer, the audio backend, the input source,
// the preference store, physics, tweens... Found by type through Engine::FindService.
class Service {
  public:
    virtual ~Service() = default;
};

// A service with work at fixed places of the frame (see Engine::Frame for the order).
class FrameSystem : public Service {
  public:
    // After the components' OnPhysicsStep of each physics step: simulate, then report contacts.
    virtual void PhysicsStep(float /*step*/) {}
    // Once per frame, before the components' OnFrame.
    virtual void SampleInput() {}
    // After sequences and delayed calls: advance by the frame's game and real deltas.
    virtual void AdvanceTweens(float /*gameDelta*/, float /*realDelta*/) {}
    // Draws the frame, when there is a renderer.
    virtual void Draw() {}
    // After a scene has been built and before its first frame.
    virtual void SceneLoaded() {}
};

}  // namespace engine
