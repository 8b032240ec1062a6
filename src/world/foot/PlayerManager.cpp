/*
 * Remembers the carryable item in reach and settles it on a button press. A stay call sets the
 * flag, the item and the button together; leaving hides only the button, and GrabObjects clears
 * the flag.
 */
#include "world/foot/PlayerManager.h"

#include <string>

#include "audio/PlayEffect.h"
#include "panels/PopChain.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"
#include "world/foot/GrabThingsScript.h"

namespace game {

using namespace engine;

const CallTable* PlayerManager::Calls() const {
    static const CallTable table =
        CallTable::Of<PlayerManager>({{"GrabObjects", &PlayerManager::GrabObjects}});
    return &table;
}

void PlayerManager::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void PlayerManager::OnTriggerStay(Collider& other) {
    GameObject& item = other.Owner();
    if (!item.CompareTag("itemstoGrab")) return;
    auto* proximity = item.GetComponent<GrabThingsScript>();
    // GrabMe is set by the item's own trigger call, so the button can appear one call later than
    // the first contact.
    if (!proximity || !proximity->GrabMe) return;
    GrabObj = true;
    GrabingObject = Ref<GameObject>(item);
    panel::SetActive(GrabButton, true);
}

void PlayerManager::OnTriggerExit(Collider& /*other*/) {
    panel::SetActive(GrabButton, false);
}

void PlayerManager::GrabObjects() {
    // An item destroyed since it came in reach is no longer there to take or count.
    if (GrabObj && !GrabingObject) {
        // Clearing the flag here also skips the next block, so the count is not lowered for an
        // item that is gone.
        panel::SetActive(GrabButton, false);
        GrabObj = false;
    }
    if (GrabObj) {
        panel::SetActive(GrabButton, false);
        // Cleared so that another press does not count the same item twice.
        GrabObj = false;
        grabObj -= 1;
        Log::Info("grabObjec===" + std::to_string(grabObj));
        panel::SetActive(GrabingObject, false);
    }
    if (GameManager* manager = GameManager::Instance.Get(); manager && manager->SelectedLevel == 5)
        panel::SetActive(FPSGun, true);
    PlayEffect(&AudioClipsSource::grab);
}

}  // namespace game
