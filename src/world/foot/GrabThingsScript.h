#pragma once

#include "platform/core/component.h"
#include "state/GameNamespace.h"

namespace game {

// On a carryable item ("itemstoGrab") with a trigger volume: feels the player standing next
// to it, once per entry and once per exit.
class GrabThingsScript : public Component {
  public:
    bool GrabMe = false;  // the player is inside the item's volume

  protected:
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

  private:
    bool check = false;  // the entry (or exit) has been taken
};

}  // namespace game
