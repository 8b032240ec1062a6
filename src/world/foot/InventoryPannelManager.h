#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameData.h"

namespace game {

// The inventory panel of ten household items, each slot an object named like its field: a
// refresh shows the items (and then their first children) that the selected level has
// reached; one item can be shown by its name. Neither ever hides anything. A slot reads
// dimmed while its item is only to be found (the refresh's and the level's lists) and in full
// colour once the item has been taken (shown by name).
class InventoryPannelManager : public engine::Component {
  public:
    engine::Ref<engine::GameObject> Lamp1;
    engine::Ref<engine::GameObject> Lamp2;
    engine::Ref<engine::GameObject> Lamp3;
    engine::Ref<engine::GameObject> mobile;
    engine::Ref<engine::GameObject> Laptop;
    engine::Ref<engine::GameObject> DiamondRing;
    engine::Ref<engine::GameObject> ChestBox;
    engine::Ref<engine::GameObject> Cashbox;
    engine::Ref<engine::GameObject> Lcd;
    engine::Ref<engine::GameObject> MicorWave;
    std::shared_ptr<GameData> Gdata;
    // The first panel created (first live one wins).
    static inline engine::Ref<InventoryPannelManager> Instance;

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

    const engine::CallTable* Calls() const override;

  protected:
    void OnCreate() override;

  private:
    struct Slot {
        const char* name;
        engine::Ref<engine::GameObject> InventoryPannelManager::*item;
        int shownFrom;       // the refresh shows the item from this level on
        int firstChildFrom;  // and its first child from this one
    };
    static const std::array<Slot, 10> kSlots;
    // Shows slot `index`, dimmed unless taken.
    void ShowSlot(size_t index);
    std::array<bool, 10> taken_{};
};

}  // namespace game
