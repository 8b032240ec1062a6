#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// On the player: its trigger volume finds a carryable item in reach ("itemstoGrab" whose
// GrabThingsScript feels the player) and offers the grab button; a press takes the item.
class PlayerManager : public engine::Component {
  public:
    int32_t grabObj = 0;   // items still to grab
    bool GrabObj = false;  // an item is in reach and may be grabbed
    engine::Ref<engine::GameObject> GrabButton;
    engine::Ref<engine::GameObject> FPSGun;  // shown by a grab press in level 5
    engine::Ref<engine::GameObject>
        GrabingObject;  // the item in reach, kept after the player walks off
    // The first player created (first live one wins).
    static inline engine::Ref<PlayerManager> Instance;

    // The grab button: an item in reach is hidden and counted; then, on every press, the gun
    // shows in level 5 and the grab effect plays.
    void GrabObjects();

    const engine::CallTable* Calls() const override;

  protected:
    void OnCreate() override;
    // A ready item inside the volume comes in reach and shows the button.
    void OnTriggerStay(engine::Collider& other) override;
    // Anything leaving the volume hides the button; the item in reach stays.
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
