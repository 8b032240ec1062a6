#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/math/color.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"
#include "platform/render/renderer.h"

namespace engine {

// Where live particles sit: they follow the object (Local) or stay where they were emitted
// (World).
enum class SimulationSpace { Local, World };

struct Particle {
    Vector3 position;  // in the system's simulation space
    Vector3 velocity;  // metres per second, in the simulation space
    // Euler degrees, world space; drawn lying in that orientation when `oriented`, else
    // facing the camera.
    Vector3 rotation3D;
    bool oriented = false;
    float startLifetime = 0;
    float remainingLifetime = 0;
    float startSize = 0;
    float size = 0;  // metres across, now
    Color startColor;
    Color color;  // now

    // 0 when born, 1 when it dies.
    float NormalizedAge() const {
        return startLifetime > 0 ? 1 - remainingLifetime / startLifetime : 1;
    }
};

// What one call of Emit sets instead of the system's own start values.
struct EmitParams {
    std::optional<Vector3> position;    // a world point; default: from the emitter's shape
    std::optional<Vector3> velocity;    // world; default: along the shape at startSpeed
    std::optional<Vector3> rotation3D;  // Euler degrees, world: the particle lies oriented
    std::optional<float> startSize;
    std::optional<float> startLifetime;
    std::optional<Color> startColor;
};

// Sparks, smoke and marks for the look: emits particles from a cone around its object's
// forward and moves them on game time (each frame, by the frame's game delta; still while the
// time scale is 0). Its default material is unlit and additive.
class ParticleSystem : public Renderer {
  public:
    explicit ParticleSystem(std::shared_ptr<Material> material = nullptr);

    // Seconds of one emission cycle.
    float duration = 5;
    // Starts a new cycle when one ends; otherwise emission stops after one cycle.
    bool looping = true;
    // Plays in the first frame after it becomes enabled on an active object (so a builder can
    // still switch this off right after adding it).
    bool playOnAwake = true;
    float startLifetime = 5;
    float startSpeed = 5;
    float startSize = 1;
    Color startColor = Color::White();
    // Multiples of gravity (9.81 m/s² down the world's Y) pulling the particles.
    float gravityModifier = 0;
    // Particles per second while emitting.
    float rateOverTime = 10;
    // Particles emitted at once at the start of every cycle.
    int burstCount = 0;
    // Emission beyond this many live particles is dropped.
    int maxParticles = 1000;
    // Half-angle in degrees of the emission cone around the object's forward; 0: straight.
    float shapeAngle = 25;
    // Particles start on a disc of this radius across the cone's base.
    float shapeRadius = 0;
    // Size and alpha at the end of a life, as multiples of the start values (linear over life).
    float endSizeFactor = 1;
    float endAlphaFactor = 1;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Starts emitting from the beginning of a cycle. No effect while it is emitting already.
    void Play();
    // Ends emission and playing at once; live particles live out their lives unless `clear`.
    void Stop(bool clear = false);
    // Removes every live particle.
    void Clear();
    // Emits `count` particles now from the shape, playing or not. A negative count is
    // refused with an error line.
    void Emit(int count);
    void Emit(const EmitParams& params, int count = 1);

    // From Play to Stop; a system that is not looping stops playing once its cycle is over and
    // its last particle has died.
    bool IsPlaying() const { return playing_; }
    // Playing and within its cycle.
    bool IsEmitting() const { return emitting_; }
    // Emitting, or with live particles.
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    // Seconds into the current cycle.
    float CycleTime() const { return cycleTime_; }

    int ParticleCount() const { return int(particles_.size()); }
    const std::vector<Particle>& Particles() const { return particles_; }
    // Maps particle positions to the world: identity in World space, the object's transform
    // (scale included) in Local space.
    Matrix4 SimulationToWorld() const;

    // Advances by `seconds`: ageing and motion, then emission. The frame loop calls it with the
    // game delta; call it directly to warm an effect up.
    void Simulate(float seconds);

  protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

  private:
    void Spawn(const EmitParams* params);
    float Random01();

    std::vector<Particle> particles_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    uint32_t randomState_ = 0x9E3779B9u;
    bool playing_ = false;
    bool emitting_ = false;
    bool burstDue_ = false;
    bool playOnEnableDue_ = false;
};

}  // namespace engine
