#pragma once

#include "content/levels/LaserLevelBuilder.h"
#include "content/levels/RocketLevelBuilder.h"

// Heavier copies of the heaviest planet levels, for measuring how a frame's cost grows with
// what a level holds.
namespace content {

// The level both modes' growth is measured on.
inline constexpr int kHeaviestPlanetLevel = 9;

// The heaviest laser level with `factor` times its shapes, each smaller so that together
// they cover as much of the planet as the level's own do.
LaserLevelLayout StressedLaserLayout(int factor);

// The heaviest rocket level with `factor` times its planes, on loops spread round the planet
// as the level's own are.
RocketLevelLayout StressedRocketLayout(int factor);

}  // namespace content
