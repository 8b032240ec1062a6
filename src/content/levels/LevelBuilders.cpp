/*
 * Picks the builder for a mode and level, then has the finished environment report each lost
 * target to the HUD as score.
 */
#include <algorithm>
#include <vector>

#include "content/foot/FootLevels.h"
#include "content/levels/LaserLevelBuilder.h"
#include "content/levels/LevelTable.h"
#include "content/levels/RocketLevelBuilder.h"
#include "content/scenes/GamePlayScene.h"
#include "level/UIManager.h"
#include "platform/core/gone_event.h"

namespace content {

namespace {

// Every shape burnt and every plane shot down scores: the level's environment watches its
// targets while it shows.
void ScoreEachTarget(const LevelRig& rig, int mode) {
    engine::GameObject* root = rig.Planet.Get();
    if (!root) return;
    auto& scoring = root->AddComponent<engine::GoneEvent>();
    scoring.WatchTagged(*root, mode == 1 ? "shape" : "Plane");
    scoring.onGone.BindCallable([] {
        // The HUD is looked up when a target goes, not at build time; without one, nothing is
        // scored.
        if (game::UIManager* hud = game::UIManager::Instance.Get()) hud->AddScore();
    });
}

}  // namespace

LevelRig BuildLevel(engine::Engine& engine, int mode, int level) {
    const std::vector<LevelRow>& rows = Levels().Levels;
    // The table is filled up to nine rows, so the clamp has a valid range: level 0 reads row 1,
    // level 12 the last. The builders still get the unclamped number.
    size_t index = static_cast<size_t>(std::clamp(level, 1, static_cast<int>(rows.size())) - 1);
    LevelRig rig = PlayedOnFoot(level) ? BuildFootLevel(engine, mode, level)
                   : mode == 1         ? BuildLaserLevel(engine, level, rows[index].Laser)
                                       : BuildRocketLevel(engine, level, rows[index].Rocket);
    ScoreEachTarget(rig, mode);
    return rig;
}

}  // namespace content
