#pragma once

#include "platform/core/component.h"

namespace game {

// On a carryable item ("itemstoGrab") with a trigger volume: feels the player standing next
// to it, once per entry and once per exit.
class GrabThingsScript : public engine::Component {
  public:
    bool GrabMe = false;  // the player is inside the item's volume

  protected:
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

  private:
    bool check = false;  // the entry (or exit) has been taken
};

}  // namespace game
