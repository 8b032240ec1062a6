/*
 * Plays the baby's drinking animation: the animator is looked up once at start, and OnDrink,
 * reachable by name through the call table, fires its trigger.
 */
#include "world/foot/BabyController.h"

#include "platform/core/game_object.h"

namespace game {

using namespace engine;

void BabyController::OnStart() {
    anim = Ref<Animator>(Owner().GetComponent<Animator>());
}

void BabyController::OnDrink() {
    if (Animator* animator = anim.Get()) animator->SetTrigger("drink");
}

const CallTable* BabyController::Calls() const {
    static const CallTable table =
        CallTable::Of<BabyController>({{"OnDrink", &BabyController::OnDrink}});
    return &table;
}

}  // namespace game
