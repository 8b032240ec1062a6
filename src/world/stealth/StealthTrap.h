#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "world/stealth/EnemyScript.h"

namespace game {

// The trap that wins a stealth level: springing it snaps its jaws shut, and if the chasing
// creature stands on the plate then it dies where it stands and the level completes 2 game
// seconds later (the creature's `ClownDie`). Sprung on an empty plate, the jaws open again
// `RearmSeconds` later and it can be sprung once more.
class StealthTrap : public engine::Component {
  public:
    engine::Ref<game::EnemyScript> Clown;
    // The two jaws, turned shut when it springs.
    std::vector<engine::Ref<engine::GameObject>> Jaws;
    // The lever that springs it from afar (the crosshair aims at it or at the trap).
    engine::Ref<engine::GameObject> Lever;
    // Half the plate's side: the creature is on it while its feet are within this of the
    // middle, along both ground axes.
    float PlateHalf = 1;
    float RearmSeconds = 2;
    bool Sprung = false;  // shut now
    bool Caught = false;  // shut on the creature: for good

    // Bound by name to the interact button: springs the trap, whatever the player aims at.
    void Spring();
    // For a level with other interactable objects: springs it only when `aimed` is the trap
    // or its lever (the crosshair's aimed object). True when it sprang now.
    bool SpringIfAimed(const engine::GameObject* aimed);
    // Whether the creature's feet are on the plate now.
    bool ClownOnPlate() const;
    // Opens the jaws of a trap sprung on nothing and sets it again; a trap that holds the
    // creature stays shut.
    void Rearm();

    const engine::CallTable* Calls() const override;

  private:
    void TurnJaws(float shut);
};

}  // namespace game
