#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameData.h"
#include "state/GameNamespace.h"

namespace game {

// The inventory panel of ten household items, each slot an object named like its field: a
// refresh shows the items (and then their first children) that the selected level has
// reached; one item can be shown by its name. Neither ever hides anything. A slot reads
// dimmed while its item is only to be found (the refresh's and the level's lists) and in full
// colour once the item has been taken (shown by name).
class InventoryPannelManager : public Component {
  public:
    Ref<GameObject> Lamp1;
    Ref<GameObject> Lamp2;
    Ref<GameObject> Lamp3;
    Ref<GameObject> mobile;
    Ref<GameObject> Laptop;
    Ref<GameObject> DiamondRing;
    Ref<GameObject> ChestBox;
    Ref<GameObject> Cashbox;
    Ref<GameObject> Lcd;
    Ref<GameObject> MicorWave;
    std::shared_ptr<GameData> Gdata;
    // The first panel created (first live one wins).
    static inline Ref<InventoryPannelManager> Instance;

    // Shows the items of the selected level: each item from its level on, its first child
    // from a later one (the table in the source). Nothing without a game manager.
    void InventoryManagement();
    // Shows the item whose name is exactly `inventoryName`, taken: in full colour. Any other
    // name changes nothing.
    void UpdateInventory(std::string_view inventoryName);
    // Shows the item named exactly `inventoryName` dimmed, as one still to be found; an item
    // already taken stays in full colour. Any other name changes nothing.
    void ShowToBeFound(std::string_view inventoryName);
    // Whether the item of that name has been shown taken.
    bool Taken(std::string_view inventoryName) const;
    // The opacity of a slot whose item is still to be found.
    static constexpr float kToFindAlpha = 0.3f;

    const CallTable* Calls() const override;

  protected:
    void OnCreate() override;

  private:
    struct Slot {
        const char* name;
        Ref<GameObject> InventoryPannelManager::*item;
        int shownFrom;       // the refresh shows the item from this level on
        int firstChildFrom;  // and its first child from this one
    };
    static const std::array<Slot, 10> kSlots;
    // Shows slot `index`, dimmed unless taken.
    void ShowSlot(size_t index);
    std::array<bool, 10> taken_{};
};

}  // namespace game
