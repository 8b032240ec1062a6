/*
 * In each frame pays out newly reached goals, then moves its object under the first unrewarded
 * goal whose place still exists. When none is left it switches off the marker and then itself.
 */
#include "world/stealth/GoalMarker.h"

#include "level/UIManager.h"
#include "platform/core/game_object.h"

namespace game {

void GoalMarker::Reward(Goal& goal) {
    goal.rewarded = true;
    game::UIManager* hud = game::UIManager::Instance.Get();
    if (!hud) return;
    // A score of 30 makes three calls (at 0, 10 and 20), and a score of 0 makes none.
    for (int added = 0; added < goal.score; added += 10) hud->AddScore();
    if (!goal.message.empty()) hud->OpenExceptionText(goal.message);
}

void GoalMarker::OnFrame() {
    // Goals may be reached out of order: each is rewarded once, when first seen reached.
    for (Goal& goal : Goals)
        if (!goal.rewarded && goal.reached()) Reward(goal);
    for (const Goal& goal : Goals) {
        engine::GameObject* place = goal.place.Get();
        if (!place || goal.rewarded) continue;
        engine::Vector3 at = place->Position();
        // Keeps its own height and follows only the ground position.
        Owner().SetPosition({at.x, Owner().Position().y, at.z});
        return;
    }
    if (game::EnemyDirection* marker = Marker.Get()) {
        marker->SetEnabled(false);
        if (engine::GameObject* shown = marker->WayPoint.Get()) shown->SetActive(false);
    }
    SetEnabled(false);
}

}  // namespace game
