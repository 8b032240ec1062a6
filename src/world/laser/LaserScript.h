#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/math/ray.h"
#include "platform/math/vector.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"

namespace game {

// The beam: its start pulse, its end and muzzle effects, trail marks and fade-out, and the
// game rules on what it hits ("shape" leaves the level, "earth" fills the damage bar).
class LaserScript : public engine::Component {
  public:
    std::vector<engine::Ref<engine::LineRenderer>>
        lineRenderers;                          // the strands: point 0 start, point 1 end
    engine::Ref<engine::GameObject> firePoint;  // where the beam starts
    engine::Ref<engine::GameObject>
        endPoint;               // the fixed end without an aiming camera; its camera aims
    float maximumLenght = 100;  // the longest beam and the aiming ray's range, metres
    float growWidth = 0;        // extra width at the top of the start pulse
    float growSpeed = 0;        // width change per pulse step
    float shrinkSpeed = 0;      // width decrease per fade-out step
    float disableDelay = 0;     // seconds the beam lingers after release
    engine::Ref<engine::GameObject> endVFX;    // impact effect, with particle systems
    engine::Ref<engine::GameObject> psVFX;     // muzzle effect, with particle systems
    engine::Ref<engine::GameObject> trailVFX;  // its particle system leaves the trail marks
    float trailInterval = 0;                   // least seconds between two trail marks
    bool trail = false;
    // A planet hit was counted less than 1.5 seconds ago.
    bool Check = false;

    // Switches the beam on: strands and effects shown, the start pulse, the latest press wins
    // over a release still lingering.
    void EnableLaser();
    // The beam's frame: ends the strands at the aimed point and applies the game rules to
    // what the beam hits; the planet counts a hit unless the beam stays where this press has
    // just burnt a shape away. May deactivate a shape and open the failure panel.
    void UpdateLaser();
    // The release: fade-out, the beam stays on the point of release and keeps applying the
    // rules, and after `timer` seconds of game time the strands go unless the laser fired again.
    void DisableLaserCaller(float timer);
    // Called by name 1.5 s after a counted planet hit: the next planet hit counts again.
    void RemoveCheck();

    const engine::CallTable* Calls() const override;

  protected:
    // Records the strands' resting widths and hides strands and effects.
    void OnStart() override;

  private:
    engine::Sequence Pulse(engine::Ref<engine::LineRenderer> line, float restingWidth);
    engine::Sequence FadeOut(engine::Ref<engine::LineRenderer> line);
    engine::Sequence LingeringUpdate();
    engine::Sequence SwitchOffAfter(float timer);
    engine::Sequence TrailCooldown();

    void CollectSystems(engine::GameObject* effect,
                        std::vector<engine::Ref<engine::ParticleSystem>>& systems);
    void SetStrandEnds(engine::Vector3 end);
    void ApplyRules(engine::GameObject& hit);
    void CountPlanetHit();
    void EmitTrail(engine::Vector3 point);
    void StopTrail();
    void FaceImpact();
    // The first touch while there is one, else the mouse.
    static engine::Vector2 PointerPoint();
    // The screen point the beam aims through: the pointer while the laser is on, the point
    // of release while it lingers.
    engine::Vector2 AimPoint();
    // The aiming ray still passes where the last burnt shape stood: through the ball round
    // its drawing (round its scaled unit cube when it draws nothing).
    bool AimsAtBurntSpot() const;
    void StopAll(std::vector<engine::SequenceId>& sequences);

    engine::Ref<engine::Camera> cam;  // the aiming camera, the one on endPoint
    engine::Ray aimRay;
    std::vector<engine::Ref<engine::ParticleSystem>> muzzleSystems;
    std::vector<engine::Ref<engine::ParticleSystem>> impactSystems;
    std::vector<float> restingWidths;  // in strand order
    engine::Ref<engine::ParticleSystem> trailSystem;
    bool emittingTrail = false;  // a trail mark is cooling down
    bool isStarting = false;     // the laser is on
    bool isOver = false;         // the laser is fading out

    // The two step periods, made once and reused by every step.
    const engine::Seconds pulseStep{0.025f};
    const engine::Seconds lingerStep{0.01f};

    std::vector<engine::SequenceId> pulses;
    std::vector<engine::SequenceId> fades;
    engine::SequenceId lingering;
    engine::SequenceId switchOff;
    engine::Vector2 releasePoint;
    // The shape this press's beam burnt last, while the beam stays where it stood.
    engine::Ref<engine::GameObject> burntShape;
};

}  // namespace game
