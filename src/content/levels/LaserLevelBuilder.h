#pragma once

#include <cstdint>

#include "content/levels/LevelRig.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/math/vector.h"

namespace content {

// The designer's layout of one laser level: the planet, the shapes on it, the scenery and
// the laser's feel. Read from the level table; each field keeps its default when absent.
struct LaserLevelLayout {
    int32_t ShapeCount = 12;     // shapes on the planet at the start
    float ShapeSize = 1.0f;      // metres across one shape
    float FarSideShare = 0.25f;  // share of the shapes on the side facing away at the start
    float SpreadAngle = 45;      // degrees from the middle of a side that shapes spread to
    float PlanetRadius = 4;      // metres
    float PlanetDistance = 15;   // metres from the camera to the planet's centre
    float PlanetHue = 0.58f;     // 0..1 around the colour wheel
    int32_t Seed = 1;            // varies the shapes' kinds, colours and small offsets
    int32_t SpinProps = 2;       // moons circling the planet
    float PropSpin = 0.6f;       // degrees a moon's orbit turns per frame
    bool TurningSky = true;      // the sky box turns with game time
    float DisableDelay = 0.3f;   // seconds the beam lingers after release

    template <class V>
    void Members(V& v) {
        v("ShapeCount", ShapeCount);
        v("ShapeSize", ShapeSize);
        v("FarSideShare", FarSideShare);
        v("SpreadAngle", SpreadAngle);
        v("PlanetRadius", PlanetRadius);
        v("PlanetDistance", PlanetDistance);
        v("PlanetHue", PlanetHue);
        v("Seed", Seed);
        v("SpinProps", SpinProps);
        v("PropSpin", PropSpin);
        v("TurningSky", TurningSky);
        v("DisableDelay", DisableDelay);
    }
};

// The level's layout in the designer's level table (levels.json): more and smaller shapes as
// levels rise, and from level 2 on some of them on the far side. Levels outside the table get
// the nearest row's.
LaserLevelLayout DefaultLaserLevelLayout(int level);

// Where a laser gun sits under the view and how it feels.
struct LaserGunMount {
    engine::Vector3 position{0.0f, -0.95f, 2.4f};  // in the holder's space
    float tilt = -8;                               // degrees about the holder's x axis
    float reach = 100;                             // the beam's and the aiming ray's range
    float disableDelay = 0.3f;                     // seconds the beam lingers after release
    float widthScale = 1;                          // strands and their pulse, thinner up close
    float fieldOfView = 60;                        // the view camera's, for the aiming camera
    float lookDistance = 0;  // the trigger's: presses that move further look instead of firing
};

// The laser "Lasers1" under `holder` (its gun, fire point, strands and muzzle effect), its
// impact and trail effects under `rig`, its aiming camera "endPoint" under `camera` (which
// sees what the view sees), and its trigger "LaserSwitch" under `rig`.
engine::GameObject& BuildLaserGun(engine::GameObject& holder, engine::GameObject& rig,
                                  engine::GameObject& camera, const LaserGunMount& mount);

// Mode 1's level `level`: the environment "Mode1Level<n>Planet" (the planet "Earth" tagged
// "earth", turned by the look axes, carrying the shapes "Shape1".. tagged "shape"; moons,
// the turning sky and the shape goal) and the rig "Mode1Level<n>Player" (its first child the
// camera tagged "MainCamera", the laser "Lasers1" and its trigger). Both are left inactive.
// Out-of-range layout values are clamped to what the level can hold, with a warning line.
LevelRig BuildLaserLevel(engine::Engine& engine, int level, const LaserLevelLayout& layout);

}  // namespace content
