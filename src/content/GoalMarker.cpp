/*
 * Moves its owner to the first unreached goal whose place still exists, checking the list afresh
 * every frame; when none is left it disables the marker, hides its way point and stops itself.
 */
#include "content/GoalMarker.h"

#include "platform/core/game_object.h"

namespace content {

void GoalMarker::OnFrame() {
    for (const Goal& goal : Goals) {
        engine::GameObject* place = goal.place.Get();
        if (!place || goal.reached()) continue;
        engine::Vector3 at = place->Position();
        // Only x and z follow the goal; the owner's own height stays.
        Owner().SetPosition({at.x, Owner().Position().y, at.z});
        return;
    }
    if (game::EnemyDirection* marker = Marker.Get()) {
        marker->SetEnabled(false);
        if (engine::GameObject* shown = marker->WayPoint.Get()) shown->SetActive(false);
    }
    SetEnabled(false);
}

}  // namespace content
