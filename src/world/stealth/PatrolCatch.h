#pragma once

#include <string>

#include "level/LevelOutcome.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/physics/collision.h"
#include "world/stealth/EnemeyMovement.h"

namespace game {

// What ends a level for the patrolling creature, which only marks its target captured: on
// the capture, or on touching the player, the HUD goes, the creature's end camera comes on
// and the level fails 2 game seconds later. It catches once, and only in a level still
// undecided.
class PatrolCatch : public engine::Component {
  public:
    engine::Ref<game::EnemeyMovement> Ghost;
    engine::Ref<engine::GameObject> EndCamera;
    bool Caught = false;
    // What the failure panel says when the creature catches the player.
    std::string CatchReason = game::loss::kCaughtByGhost;

  protected:
    // Watches the creature's capture mark.
    void OnFrame() override;
    // On the creature's own object: its body touching the player.
    void OnCollision(const engine::Collision& collision) override;

  private:
    void Catch();
};

}  // namespace game
