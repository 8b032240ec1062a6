#pragma once

#include <cstdint>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/navigation/nav_mesh_agent.h"

namespace game {

// The simpler creature: walks its patrol points, runs at its target within `LookRadius`,
// faces what it walks to, marks the target captured within 3 units, and dies once when told
// to (`isalive` false, `isDead` true). It never ends the level itself.
class EnemeyMovement : public engine::Component {
  public:
    // The first creature to start; later ones leave it unchanged.
    static inline engine::Ref<EnemeyMovement> instance;

    float LookRadius = 10;
    engine::Ref<engine::NavMeshAgent> agent;  // looked up on its own object at start
    engine::Ref<engine::GameObject> target;   // what it hunts: the player
    engine::Ref<engine::Animator> anim;       // looked up at start: "Walk", "Run", "Idle", "Die"
    engine::Ref<engine::AudioSource> audio;   // looked up at start: plays the death sound
    engine::AudioClipPtr DeadSound;
    std::vector<engine::Ref<engine::GameObject>> waypoints;  // in the designer's order
    int32_t currentWaypoint = 0;
    bool takerest = false;
    bool isalive = true;
    bool isDead = false;
    bool iswalking = false;
    bool isrunning = false;
    bool PlayerCapture = false;  // once set, it no longer patrols

    // An animation-event receiver that does nothing.
    void OpeningDoor() {}

    const engine::CallTable* Calls() const override;

  protected:
    void OnStart() override;
    // Death, else patrol beyond `LookRadius` (until captured), else run at the target.
    void OnFrame() override;

  private:
    void Patrol();
    void Run(float distance);
    // Turns one step towards the point, about the vertical only.
    void Face(engine::Vector3 point);
    void Trigger(const char* name);
    void SetSpeed(float speed);
};

}  // namespace game
