/*
 * Drives the panel from one table that pairs each name with a pointer to the matching field, so
 * the level refresh and the lookups by name share the same list. Showing a slot goes through
 * ShowSlot, which picks the opacity from taken_. That array runs parallel to kSlots by index and
 * is set only by UpdateInventory, so a later refresh does not dim an item already taken.
 */
#include "world/foot/InventoryPannelManager.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {
void ShowObject(GameObject* object) {
    if (object) object->SetActive(true);
}

// The slot's pictures and caption, at `alpha`.
void Fade(GameObject& slot, float alpha) {
    for (engine::Graphic* graphic : slot.GetComponentsInChildren<engine::Graphic>(true))
        graphic->color.a = alpha;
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
    for (size_t i = 0; i < kSlots.size(); ++i) {
        // The table holds a pointer to a member, resolved here against this panel. An unassigned
        // slot is skipped and the others still show.
        GameObject* item = (this->*kSlots[i].item).Get();
        if (!item) continue;
        // The two thresholds are tested separately: at level 4 ChestBox (4, 5) shows without its
        // first child, at level 5 with it, and mobile (7, 9) is left alone at both.
        if (level >= kSlots[i].shownFrom) ShowSlot(i);
        if (level >= kSlots[i].firstChildFrom) ShowObject(item->Child(0));
    }
}

void InventoryPannelManager::ShowSlot(size_t index) {
    GameObject* item = (this->*kSlots[index].item).Get();
    if (!item) return;
    ShowObject(item);
    Fade(*item, taken_[index] ? 1 : kToFindAlpha);
}

void InventoryPannelManager::UpdateInventory(std::string_view inventoryName) {
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (inventoryName == kSlots[i].name) {
            // Recorded before the slot is shown, because ShowSlot reads it to choose the opacity.
            taken_[i] = true;
            ShowSlot(i);
        }
}

void InventoryPannelManager::ShowToBeFound(std::string_view inventoryName) {
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (inventoryName == kSlots[i].name) ShowSlot(i);
}

bool InventoryPannelManager::Taken(std::string_view inventoryName) const {
    for (size_t i = 0; i < kSlots.size(); ++i)
        if (inventoryName == kSlots[i].name) return taken_[i];
    return false;
}

}  // namespace game
