#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "world/EnemyScript.h"

namespace content {

// The trap that wins a stealth level: springing it snaps its jaws shut on the chasing
// creature, which dies where it stands, and the level completes 2 game seconds later
// (the creature's `ClownDie`). It springs once.
class StealthTrap : public engine::Component {
  public:
    engine::Ref<game::EnemyScript> Clown;
    // The two jaws, turned shut when it springs.
    std::vector<engine::Ref<engine::GameObject>> Jaws;
    bool Sprung = false;

    // Bound by name to the interact button: springs the trap, whatever the player aims at.
    void Spring();
    // For a level with other interactable objects: springs it only when `aimed` is the trap
    // (the crosshair's aimed object). True when it sprang now.
    bool SpringIfAimed(const engine::GameObject* aimed);

    const engine::CallTable* Calls() const override;
};

}  // namespace content
