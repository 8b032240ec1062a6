/*
 * Scales the default layouts of one planet level by a whole factor; a factor below 1 counts as 1
 * and leaves the layout as it was.
 */
#include "content/test_scenes/StressLayouts.h"

#include <algorithm>
#include <cmath>

namespace content {

LaserLevelLayout StressedLaserLayout(int factor) {
    factor = std::max(factor, 1);
    LaserLevelLayout layout = DefaultLaserLevelLayout(kHeaviestPlanetLevel);
    layout.ShapeCount *= factor;
    // Area goes with the square of size, so factor 4 gives four times the shapes at half the size.
    layout.ShapeSize /= std::sqrt(static_cast<float>(factor));
    return layout;
}

RocketLevelLayout StressedRocketLayout(int factor) {
    factor = std::max(factor, 1);
    RocketLevelLayout layout = DefaultRocketLevelLayout(kHeaviestPlanetLevel);
    layout.PlaneCount *= factor;
    return layout;
}

}  // namespace content
