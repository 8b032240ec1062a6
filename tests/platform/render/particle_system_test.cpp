/*
 * Drives a ParticleSystem through engine frames and direct calls, and checks when it plays, how
 * many particles live and where they go. The tests share a fixture with one engine, one object and
 * its system; Frames advances time through the engine, while Simulate steps the system directly.
 * Automatic play waits for the next frame, so a test can still set fields after the component is
 * added. Tests that place particles by hand switch playOnAwake off first and call Emit.
 */
#include "platform/render/particle_system.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

// Members are initialised in declaration order and the two references come from `engine`, so it
// must stay first. Each test gets a fresh fixture, so no particles carry over.
struct ParticleFixture : ::testing::Test {
    Engine engine;
    GameObject& object = engine.CreateObject("Sparks");
    ParticleSystem& system = object.AddComponent<ParticleSystem>();

    void Frames(int count, double delta = 0.1) {
        for (int i = 0; i < count; ++i) engine.Frame(delta);
    }
};

}  // namespace

TEST_F(ParticleFixture, PlayOnAwakeStartsInTheNextFrameUnlessSwitchedOff) {
    EXPECT_FALSE(system.IsPlaying());
    Frames(1);
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_TRUE(system.IsEmitting());
    EXPECT_EQ(system.ParticleCount(), 1);  // 10 per second for 0.1 s

    GameObject& quiet = engine.CreateObject("Quiet");
    ParticleSystem& off = quiet.AddComponent<ParticleSystem>();
    off.playOnAwake = false;
    Frames(3);
    EXPECT_FALSE(off.IsPlaying());
    EXPECT_EQ(off.ParticleCount(), 0);

    // Deactivation clears; activation plays afresh.
    object.SetActive(false);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
    object.SetActive(true);
    Frames(1);
    EXPECT_TRUE(system.IsPlaying());
}

TEST_F(ParticleFixture, StopEndsEmissionAndParticlesLiveOutTheirLives) {
    system.startLifetime = 1;
    system.rateOverTime = 20;
    Frames(5);
    int alive = system.ParticleCount();
    EXPECT_GT(alive, 0);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(system.IsEmitting());
    // After Stop the system no longer plays or emits, yet it counts as alive while particles
    // remain.
    EXPECT_TRUE(system.IsAlive());
    Frames(1);
    EXPECT_GT(system.ParticleCount(), 0);
    EXPECT_LE(system.ParticleCount(), alive);
    // Together with the frame before, 1.1 s have passed since Stop, more than the 1 s lifetime, so
    // even the youngest particle is gone.
    Frames(10);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());

    system.Play();
    EXPECT_TRUE(system.IsEmitting());
    Frames(2);
    // Passing true removes the live particles at once instead of letting them age out.
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleFixture, OneShotBurstStopsPlayingWhenItsLastParticleDies) {
    system.looping = false;
    system.duration = 0.5f;
    system.rateOverTime = 0;
    system.burstCount = 30;
    system.startLifetime = 1;
    Frames(1);
    EXPECT_EQ(system.ParticleCount(), 30);
    Frames(5);  // 0.6 s: the cycle is over, the particles still live
    EXPECT_FALSE(system.IsEmitting());
    // A cycle that runs out differs from Stop: the system counts as playing until its last
    // particle dies.
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 30);
    Frames(6);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());

    // A looping system bursts again at every cycle.
    system.looping = true;
    system.Play();
    Frames(6);
    // Six frames last 0.6 s and a cycle 0.5 s, so two bursts of 30 have fired, and the first still
    // lives because its lifetime is 1 s.
    EXPECT_EQ(system.ParticleCount(), 60);
}

TEST_F(ParticleFixture, EmitAtAPointKeepsRotationAndAgesOnGameTime) {
    system.playOnAwake = false;
    system.simulationSpace = SimulationSpace::World;
    system.startSpeed = 0;
    system.startLifetime = 2;
    // Far from the mark's position, so a particle that took the object's place instead of the
    // given one would be noticed.
    object.SetPosition({100, 0, 0});

    EmitParams mark;
    mark.position = Vector3{1, 2, 3};
    mark.rotation3D = Vector3{-10, -20, 0};
    system.Emit(mark, 1);
    EXPECT_FALSE(system.IsPlaying());
    ASSERT_EQ(system.ParticleCount(), 1);
    const Particle& p = system.Particles()[0];
    EXPECT_EQ(p.position, Vector3(1, 2, 3));
    EXPECT_EQ(p.rotation3D, Vector3(-10, -20, 0));
    EXPECT_TRUE(p.oriented);

    Frames(1);  // OnStart
    Frames(5);
    ASSERT_EQ(system.ParticleCount(), 1);
    // Six frames of 0.1 s take 0.6 s from the lifetime of 2 s.
    EXPECT_NEAR(system.Particles()[0].remainingLifetime, 1.4f, 1e-4f);
    EXPECT_EQ(system.Particles()[0].position, Vector3(1, 2, 3));

    engine.GetClock().SetScale(0);
    Frames(100);
    EXPECT_NEAR(system.Particles()[0].remainingLifetime, 1.4f, 1e-4f);
    engine.GetClock().SetScale(1);
    Frames(15);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleFixture, ParticlesMoveAlongTheConeAndFollowTheObjectInLocalSpace) {
    system.playOnAwake = false;
    system.shapeAngle = 0;
    system.startSpeed = 2;
    system.startLifetime = 10;
    system.endSizeFactor = 0;
    object.SetEulerAngles({0, 90, 0});  // forward is world +X

    system.simulationSpace = SimulationSpace::World;
    system.Emit(1);
    system.Simulate(1);
    EXPECT_TRUE(NearlyEqual(system.Particles()[0].position, {2, 0, 0}, 1e-4f));
    // A tenth of the 10 s life has passed on the way to a size factor of 0, leaving 0.9.
    EXPECT_NEAR(system.Particles()[0].size, 0.9f, 1e-4f);

    system.Clear();
    system.simulationSpace = SimulationSpace::Local;
    system.Emit(1);
    system.Simulate(1);
    // The move comes after the step: in local space the stored position is relative to the object,
    // so the particle is carried up by 5 as well.
    object.SetPosition({0, 5, 0});
    Vector3 world = system.SimulationToWorld().MultiplyPoint3x4(system.Particles()[0].position);
    EXPECT_TRUE(NearlyEqual(world, {2, 5, 0}, 1e-4f));

    system.Clear();
    system.gravityModifier = 1;
    system.startSpeed = 0;
    system.Emit(1);
    system.Simulate(1);
    world = system.SimulationToWorld().MultiplyPoint3x4(system.Particles()[0].position);
    // Starting at rest, the particle falls the full 9.81 in a single 1 s step, because the new
    // velocity already moves it in that step; the continuous formula would give half as much.
    EXPECT_NEAR(world.y, 5 - 9.81f, 1e-3f);
}

TEST_F(ParticleFixture, EmissionIsCappedAndBadCountsRefused) {
    system.playOnAwake = false;
    system.maxParticles = 50;
    system.Emit(1000000000);
    EXPECT_EQ(system.ParticleCount(), 50);

    LogCapture log;
    system.Emit(-1);
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot emit"), 1);

    system.Clear();
    // An infinite rate gives an infinite count for any time step, and NaN compares false with
    // every number, yet the result must still be the cap of 50.
    system.rateOverTime = std::numeric_limits<float>::infinity();
    system.duration = std::numeric_limits<float>::quiet_NaN();
    system.Play();
    system.Simulate(0.1f);
    EXPECT_EQ(system.ParticleCount(), 50);
}
