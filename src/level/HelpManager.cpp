/*
 * Uses the selected level's number to pick from two parallel lists: one gives the arrow's starting
 * pose, the other the point an endless tween carries it to and back from.
 */
#include "level/HelpManager.h"

#include <string>

#include "platform/core/log.h"
#include "platform/tween/tween.h"
#include "state/GameManager.h"

namespace game {

using namespace engine;

void HelpManager::OnStart() {
    GameObject* arrow = Arrow.Get();
    GameManager* manager = GameManager::Instance.Get();
    if (!arrow || !manager) return;
    // Level 1 reads entry 0. A level of 0 would wrap to a huge size_t, so the upper-bound tests
    // reject it as well.
    size_t index = static_cast<size_t>(manager->SelectedLevel - 1);
    GameObject* marker = index < HelpTransforms.size() ? HelpTransforms[index].Get() : nullptr;
    if (!marker || index >= ArrowPostion.size()) {
        Log::Warning("HelpManager: no hint marker or point for level " +
                     std::to_string(manager->SelectedLevel));
        return;
    }
    arrow->SetActive(true);
    arrow->SetLocalPosition(marker->LocalPosition());
    arrow->SetLocalRotation(marker->LocalRotation());
    Tween::Move(*this, *arrow, ArrowPostion[index], 0.5f)
        .SetLoops(kEndless, LoopMode::Yoyo)
        .SetClock(TweenClock::Real);
}

}  // namespace game
