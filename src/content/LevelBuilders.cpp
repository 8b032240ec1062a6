#include <algorithm>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/LaserLevelBuilder.h"
#include "content/LevelTable.h"
#include "content/RocketLevelBuilder.h"

namespace content {

LevelRig BuildLevel(engine::Engine& engine, int mode, int level) {
    const std::vector<LevelRow>& rows = Levels().Levels;
    size_t index = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(rows.size())) - 1);
    if (mode == 1) return BuildLaserLevel(engine, level, rows[index].Laser);
    return BuildRocketLevel(engine, level, rows[index].Rocket);
}

}  // namespace content
