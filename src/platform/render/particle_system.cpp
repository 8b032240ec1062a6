/*
 * Runs a particle effect on the CPU. Each frame a pending play-on-enable is settled first, then
 * Simulate ages and moves the live particles, and last emits new ones, so a newborn is neither
 * aged nor moved until the next step. Both Emit forms cap their count and hand each particle to
 * Spawn, which fixes its start values in the simulation space. Play and Stop only switch the flags
 * that Simulate reads, though Stop can also empty the list.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {
namespace {
constexpr float kGravity = 9.81f;
constexpr float kShortestCycle = 0.01f;  // a shorter duration would wrap endlessly
}  // namespace

ParticleSystem::ParticleSystem(std::shared_ptr<Material> material)
    : Renderer(std::move(material),
               Material("Default-Particle", Color::White(), false, BlendMode::Additive)) {}

void ParticleSystem::OnCreate() {
    // Mixes in the handle index so that systems with different indices draw different random
    // sequences.
    randomState_ ^= HandleIndex() * 2654435761u;
}

void ParticleSystem::OnEnable() {
    playOnEnableDue_ = true;
}

void ParticleSystem::OnDisable() {
    playOnEnableDue_ = false;
    Stop(true);
}

void ParticleSystem::OnFrame() {
    if (playOnEnableDue_) {
        playOnEnableDue_ = false;
        if (playOnAwake) Play();
    }
    Simulate(Owner().GetEngine().GetClock().Delta());
}

void ParticleSystem::Play() {
    // A system whose single cycle is over but whose particles still live is playing without
    // emitting, so it passes this test and restarts, keeping those particles.
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    // The burst waits for the next Simulate, so Play itself adds no particles.
    burstDue_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = emitting_ = burstDue_ = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    if (count < 0) {
        Log::Error("ParticleSystem on '" + Owner().Name() + "': cannot emit " +
                   std::to_string(count) + " particles");
        return;
    }
    // The inner max covers a maxParticles lowered below the live count: with 50 live and a limit
    // of 20 the room is 0, not -30.
    count = std::min(count, std::max(maxParticles - ParticleCount(), 0));
    for (int i = 0; i < count; ++i) Spawn(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    if (count < 0) {
        Log::Error("ParticleSystem on '" + Owner().Name() + "': cannot emit " +
                   std::to_string(count) + " particles");
        return;
    }
    count = std::min(count, std::max(maxParticles - ParticleCount(), 0));
    for (int i = 0; i < count; ++i) Spawn(&params);
}

Matrix4 ParticleSystem::SimulationToWorld() const {
    return simulationSpace == SimulationSpace::World ? Matrix4::Identity() : Owner().LocalToWorld();
}

float ParticleSystem::Random01() {
    // xorshift32: cheap, and the same effect looks the same run after run.
    randomState_ ^= randomState_ << 13;
    randomState_ ^= randomState_ >> 17;
    randomState_ ^= randomState_ << 5;
    // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
    return float(randomState_ >> 8) / float(1u << 24);
}

void ParticleSystem::Spawn(const EmitParams* params) {
    if (ParticleCount() >= maxParticles) return;
    constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

    // The square root spreads the points evenly over the disc's area: a quarter of the draws fall
    // below 0.25 and land within half the radius, which is a quarter of the area.
    float discRadius = shapeRadius * std::sqrt(Random01());
    float discAngle = kTwoPi * Random01();
    Vector3 localOffset{discRadius * std::cos(discAngle), discRadius * std::sin(discAngle), 0};
    // The tilt is even in angle, not in solid angle, so directions crowd towards the axis.
    float tilt = std::clamp(shapeAngle, 0.0f, 180.0f) * kDegToRad * Random01();
    float around = kTwoPi * Random01();
    Vector3 localDirection{std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around),
                           std::cos(tilt)};

    const GameObject& owner = Owner();
    bool local = simulationSpace == SimulationSpace::Local;
    Quaternion rotation = owner.Rotation();

    Particle p;
    if (params && params->position)
        p.position = local ? owner.InverseTransformPoint(*params->position) : *params->position;
    else
        p.position = local ? localOffset : owner.Position() + rotation * localOffset;
    if (params && params->velocity)
        p.velocity = local ? rotation.Inverse() * *params->velocity : *params->velocity;
    else
        p.velocity = (local ? localDirection : rotation * localDirection) * startSpeed;
    if (params && params->rotation3D) {
        p.rotation3D = *params->rotation3D;
        p.oriented = true;
    }
    // Each start value is chosen on its own, so params may override some and leave the rest to the
    // system.
    p.startLifetime = params && params->startLifetime ? *params->startLifetime : startLifetime;
    p.remainingLifetime = p.startLifetime;
    p.startSize = p.size = params && params->startSize ? *params->startSize : startSize;
    p.startColor = p.color = params && params->startColor ? *params->startColor : startColor;
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float seconds) {
    // Negated so that a NaN step is turned away along with zero and negative ones.
    if (!(seconds > 0)) return;

    Vector3 gravity{0, -kGravity * gravityModifier, 0};
    // Local velocities turn with the object, so gravity is turned the opposite way to keep pulling
    // down the world's Y.
    if (simulationSpace == SimulationSpace::Local) gravity = Owner().Rotation().Inverse() * gravity;
    std::erase_if(particles_, [&](Particle& p) {
        p.remainingLifetime -= seconds;
        if (p.remainingLifetime <= 0) return true;
        // Velocity is updated before position, so the position already moves by the new velocity;
        // swapping the two lines changes every path.
        p.velocity += gravity * seconds;
        p.position += p.velocity * seconds;
        float age = p.NormalizedAge();
        p.size = p.startSize * Lerp(1.0f, endSizeFactor, age);
        p.color = p.startColor;
        p.color.a = p.startColor.a * Lerp(1.0f, endAlphaFactor, age);
        return false;
    });

    if (emitting_) {
        // Written so that NaN settings fall to the safe side.
        float cycle = duration > kShortestCycle ? duration : kShortestCycle;
        float rate = rateOverTime > 0 ? rateOverTime : 0;
        if (burstDue_) {
            burstDue_ = false;
            Emit(std::max(burstCount, 0));
        }
        // A single cycle emits only for what is left of it: at 4.9 s of 5, a step of 0.5 s emits
        // for 0.1 s.
        float emitTime = looping ? seconds : std::min(seconds, cycle - cycleTime_);
        // Carries fractions of a particle between steps: at a rate of 10 and steps of 0.016 s each
        // adds 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
        emitCarry_ += rate * emitTime;
        // Comparing as floats first keeps a huge carry out of the int conversion. At the limit or
        // beyond, the backlog is dropped rather than emitted later.
        int due = emitCarry_ < float(maxParticles) ? int(emitCarry_) : std::max(maxParticles, 0);
        emitCarry_ = due < maxParticles ? emitCarry_ - float(due) : 0;
        Emit(due);
        cycleTime_ += seconds;
        if (cycleTime_ >= cycle) {
            if (looping) {
                // Keeps the overshoot so that cycles don't drift: 5.01 s into a 5 s cycle becomes
                // 0.01 s into the next.
                cycleTime_ = std::fmod(cycleTime_, cycle);
                Emit(std::max(burstCount, 0));
            } else {
                cycleTime_ = cycle;
                emitting_ = false;
            }
        }
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace engine
