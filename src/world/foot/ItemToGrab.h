#pragma once

#include "platform/core/component.h"

namespace game {

// A collectable that the crosshair's grab button takes away.
class ItemToGrab : public engine::Component {
  public:
    bool Grabbed = false;  // the item has already been taken

    // Takes the item once: its object goes at the end of the frame; a second call does
    // nothing.
    void GrabThisItem();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
