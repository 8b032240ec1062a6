/*
 * Sets Grabbed before asking for destruction, because the object lives on until the frame ends and
 * could be grabbed again.
 */
#include "world/foot/ItemToGrab.h"

#include "platform/core/engine.h"

namespace game {

using namespace engine;

void ItemToGrab::GrabThisItem() {
    if (Grabbed) return;
    Grabbed = true;
    Destroy(Owner());
}

const CallTable* ItemToGrab::Calls() const {
    static const CallTable table =
        CallTable::Of<ItemToGrab>({{"GrabThisItem", &ItemToGrab::GrabThisItem}});
    return &table;
}

}  // namespace game
