/*
 * Latches the player's presence in the item's volume: the first stay call sets both flags, the
 * exit clears both, and PlayerManager reads GrabMe.
 */
#include "world/foot/GrabThingsScript.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace game {

using namespace engine;

void GrabThingsScript::OnTriggerStay(Collider& other) {
    if (!other.Owner().CompareTag("Player") || check) return;
    GrabMe = true;
    check = true;
}

void GrabThingsScript::OnTriggerExit(Collider& other) {
    if (!other.Owner().CompareTag("Player") || !check) return;
    GrabMe = false;
    check = false;
}

}  // namespace game
