/*
 * One table drives both ways of showing items: each row ties a name to a member pointer and two
 * level thresholds. InventoryManagement compares the thresholds with the game manager's selected
 * level, while UpdateInventory compares the names. Since both only switch objects on, what was
 * shown at an earlier call stays shown.
 */
#include "world/InventoryPannelManager.h"

#include "platform/core/game_object.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"

namespace game {

namespace {
void ShowObject(GameObject* object) {
    if (object) object->SetActive(true);
}
}  // namespace

// In declaration order. A mode has nine levels, so only UpdateInventory ever shows the last
// two.
const std::array<InventoryPannelManager::Slot, 10> InventoryPannelManager::kSlots = {{
    {"Lamp1", &InventoryPannelManager::Lamp1, 3, 5},
    {"Lamp2", &InventoryPannelManager::Lamp2, 3, 5},
    {"Lamp3", &InventoryPannelManager::Lamp3, 3, 5},
    {"mobile", &InventoryPannelManager::mobile, 7, 9},
    {"Laptop", &InventoryPannelManager::Laptop, 7, 9},
    {"DiamondRing", &InventoryPannelManager::DiamondRing, 6, 9},
    {"ChestBox", &InventoryPannelManager::ChestBox, 4, 5},
    {"Cashbox", &InventoryPannelManager::Cashbox, 8, 9},
    {"Lcd", &InventoryPannelManager::Lcd, 10, 10},
    {"MicorWave", &InventoryPannelManager::MicorWave, 10, 10},
}};

const CallTable* InventoryPannelManager::Calls() const {
    static const CallTable table = CallTable::Of<InventoryPannelManager>(
        {{"InventoryManagement", &InventoryPannelManager::InventoryManagement}});
    return &table;
}

void InventoryPannelManager::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void InventoryPannelManager::InventoryManagement() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return;
    const int level = manager->SelectedLevel;
    // At level 5 the lamps and ChestBox show along with their first children, while DiamondRing,
    // which starts at 6, and the later items are left as they were.
    for (const Slot& slot : kSlots) {
        // The member pointer is applied to this panel, so one static table serves every instance;
        // an unassigned slot is skipped.
        GameObject* item = (this->*slot.item).Get();
        if (!item) continue;
        if (level >= slot.shownFrom) ShowObject(item);
        if (level >= slot.firstChildFrom) ShowObject(item->Child(0));
    }
}

void InventoryPannelManager::UpdateInventory(std::string_view inventoryName) {
    for (const Slot& slot : kSlots)
        if (inventoryName == slot.name) ShowObject((this->*slot.item).Get());
}

}  // namespace game
