#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/LevelOutcome.h"
#include "platform/animation/animator.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace game {

// The creature that hunts the player: it walks the loop of "Way" points, chases the player
// within 20 units and catches them at 3, which slows the game, hides the HUD, cuts to the
// end camera and fails the level 4.2 real seconds later. Touching the player fails the level
// by its own, shorter path. A level whose outcome is decided is neither caught nor touched.
class EnemyScript : public engine::Component {
  public:
    enum class EnemyStates : int32_t { Patrolling = 0, Chasing = 1, Catch = 2, Idle = 3 };

    // The first creature created; a later one leaves it unchanged.
    static inline engine::Ref<EnemyScript> Instance;

    engine::Ref<engine::NavMeshAgent> agent;  // looked up on its own object at start
    float decisionDelay = 1;  // period of the chase-destination refresh, game seconds
    engine::Ref<engine::GameObject>
        objectToChase;  // the player; its first two children switch on contact
    std::vector<engine::Ref<engine::GameObject>> waypoints;  // every object tagged "Way" at start
    bool PlayerCaptured = false;
    bool EnemyAlive = true;
    int32_t currentWaypoint = 0;
    engine::Ref<engine::Animator> anim;  // looked up on its own object at start
    engine::Ref<engine::GameObject> DeadCamera;
    bool soundCheck = true;  // the chase cry is armed
    EnemyStates currentState = EnemyStates::Patrolling;
    // What the failure panel says when this creature catches or touches the player.
    std::string CatchReason = loss::kCaughtByClown;

    // Repeating call: while chasing, heads for where the player is now.
    void SetDestination();
    // The creature dies where it stands; a contact with the player still fails the level.
    void DeadPlayer();
    // Stops the creature; the level is won, its panel 1.5 real seconds later.
    void DeactivateAll();
    // The level is won, its panel 2 game seconds later; the creature hunts on meanwhile.
    void ClownDie();
    void Attack();
    // Animation-event receivers that do nothing.
    void FadeIIn() {}
    void FadeOOut() {}

    const engine::CallTable* Calls() const override;

  protected:
    void OnCreate() override;
    // Finds the "Way" points, its animator and agent, starts the repeating SetDestination and
    // heads for the current patrol point.
    void OnStart() override;
    // The decision step: patrol, chase or catch by the distance to the player.
    void OnFrame() override;
    // A contact with the player switches the player's view off and fails the level 2 game
    // seconds later, alive or not, unless the level's outcome is decided.
    void OnCollision(const engine::Collision& collision) override;

  private:
    void Catch();
    void WaypointStep();
    void RearmCry();
    // Straight-line distance to the player; infinitely far once the player is gone.
    float PlayerDistance() const;
    void Trigger(const char* name);
    void SetSpeed(float speed);
    void HeadFor(const engine::GameObject& point);

    bool ndCheck = true;       // the cry has played since it was last re-armed
    bool UpdateCheck = false;  // the catch has happened
};

}  // namespace game
