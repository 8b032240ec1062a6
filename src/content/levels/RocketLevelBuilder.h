#pragma once

#include <cstdint>
#include <vector>

#include "content/levels/LevelRig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/math/vector.h"
#include "world/rocket/PlaneFlying.h"

namespace content {

// A designer's layout of one rocket level: planes fly loops around a planet that the player
// turns with the look axes, and the launcher under the view camera fires at the planet's
// centre, so turning the planet brings a plane into the line of fire.
//
// Every loop is a circle around the planet at the plane's height. A loop whose axis is tilted
// from the planet's poles by T degrees crosses the planet's equator twice per round (the
// equator itself for T = 0); the line of fire sweeps the equator as the planet is turned
// sideways, so a sideways drag is all the aiming a player needs.
struct RocketLevelLayout {
    int32_t PlaneCount = 4;     // planes in the sky; at least the level's EnemiesToKill
    int32_t Seed = 1;           // picks heights, speeds, tilts and start points
    float PlanetRadius = 5;     // world units
    float CameraDistance = 24;  // from the view camera to the planet's centre
    float MinHeight = 2;        // loop height above the surface, world units
    float MaxHeight = 3;
    float MinSpeed = 0.06f;  // plane speed, world units per physics step
    float MaxSpeed = 0.08f;
    float MinTilt = 0;  // loop axis away from the planet's poles, degrees
    float MaxTilt = 0;
    float LoopRadius = 0;     // a loop's own radius; 0 (or beyond its height): round the planet
    int32_t LoopPoints = 16;  // target points per loop
    float RocketSpeed = 90;   // launch speed, world units per second
    float TurnSpeed = 0.3f;   // the planet's turn per look-axis unit (sideways; upways alike)
    float FieldOfView = 60;   // the view camera's start value, degrees

    template <class V>
    void Members(V& v) {
        v("PlaneCount", PlaneCount);
        v("Seed", Seed);
        v("PlanetRadius", PlanetRadius);
        v("CameraDistance", CameraDistance);
        v("MinHeight", MinHeight);
        v("MaxHeight", MaxHeight);
        v("MinSpeed", MinSpeed);
        v("MaxSpeed", MaxSpeed);
        v("MinTilt", MinTilt);
        v("MaxTilt", MaxTilt);
        v("LoopRadius", LoopRadius);
        v("LoopPoints", LoopPoints);
        v("RocketSpeed", RocketSpeed);
        v("TurnSpeed", TurnSpeed);
        v("FieldOfView", FieldOfView);
    }
};

// The level's layout in the designer's level table (levels.json): more, faster planes on
// loops tilted further from the equator as the levels rise. Outside the table: the nearest
// row's.
RocketLevelLayout DefaultRocketLevelLayout(int level);

// Template names the rocket level registers, after the fields that name them.
inline constexpr const char* kRocketTemplate = "Rocket";
inline constexpr const char* kPlaneParticleTemplate = "PlaneParticle";
inline constexpr const char* kHitParticlesTemplate = "HitParticles";
// The rocket of a launcher held by a player on foot.
inline constexpr const char* kHandRocketTemplate = "HandRocket";

// Registers the rockets (rigid body, trail, body, impact rules; the planet level's and the
// hand-held one) and their two effects with the engine's templates; registering again
// replaces them with the same builders.
void RegisterRocketTemplates(engine::Engine& engine);

// A plane "Plane<number>" tagged "Plane" under `parent`: its model and a collider a little
// larger than it. Its flight is the caller's.
engine::GameObject& BuildPlane(engine::Engine& engine, engine::GameObject& parent, int number);

// The plane "Plane<number>" flying `loop` through `places` (in the loop's space, in flight order),
// made the loop's points "TargetPos<k>", each turned along the flight with its up away from the
// loop's centre (`bellyToCentre`) or the world's up; the plane starts at the point before
// `first`, heading for it, at `speed` units a physics step.
game::PlaneFlying& FlyLoop(engine::Engine& engine, engine::GameObject& loop, int number,
                           const std::vector<engine::Vector3>& places, bool bellyToCentre,
                           float speed, int first);

// Mode 2's level `level`: the environment "Mode2Level<level>Planet" (the turning planet
// "Earth" with its loops "Loop<n>" of points "TargetPos<k>" and planes "Plane<n>" tagged
// "Plane", the globe "Globe" that stray rockets hit, a turning sky and spinning props) and the
// rig "Mode2Level<level>Player" (first child "Main Camera", tagged "MainCamera", zoomable, with
// "RocketLauncher" under it offering "Attack"). Both are left inactive. Layout values out of
// range are corrected with a warning line.
LevelRig BuildRocketLevel(engine::Engine& engine, int level, const RocketLevelLayout& layout);

}  // namespace content
