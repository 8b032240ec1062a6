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
#include "state/GameNamespace.h"

namespace game {

// The beam: its start pulse, its end and muzzle effects, trail marks and fade-out, and the
// game rules on what it hits ("shape" leaves the level, "earth" fills the damage bar).
class LaserScript : public Component {
  public:
    std::vector<Ref<LineRenderer>> lineRenderers;  // the strands: point 0 start, point 1 end
    Ref<GameObject> firePoint;                     // where the beam starts
    Ref<GameObject> endPoint;   // the fixed end without an aiming camera; its camera aims
    float maximumLenght = 100;  // the longest beam and the aiming ray's range, metres
    float growWidth = 0;        // extra width at the top of the start pulse
    float growSpeed = 0;        // width change per pulse step
    float shrinkSpeed = 0;      // width decrease per fade-out step
    float disableDelay = 0;     // seconds the beam lingers after release
    Ref<GameObject> endVFX;     // impact effect, with particle systems
    Ref<GameObject> psVFX;      // muzzle effect, with particle systems
    Ref<GameObject> trailVFX;   // its particle system leaves the trail marks
    float trailInterval = 0;    // least seconds between two trail marks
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

    const CallTable* Calls() const override;

  protected:
    // Records the strands' resting widths and hides strands and effects.
    void OnStart() override;

  private:
    Sequence Pulse(Ref<LineRenderer> line, float restingWidth);
    Sequence FadeOut(Ref<LineRenderer> line);
    Sequence LingeringUpdate();
    Sequence SwitchOffAfter(float timer);
    Sequence TrailCooldown();

    void CollectSystems(GameObject* effect, std::vector<Ref<ParticleSystem>>& systems);
    void SetStrandEnds(Vector3 end);
    void ApplyRules(GameObject& hit);
    void CountPlanetHit();
    void EmitTrail(Vector3 point);
    void StopTrail();
    void FaceImpact();
    // The first touch while there is one, else the mouse.
    static Vector2 PointerPoint();
    // The screen point the beam aims through: the pointer while the laser is on, the point
    // of release while it lingers.
    Vector2 AimPoint();
    // The aiming ray still passes where the last burnt shape stood: through the ball round
    // its drawing (round its scaled unit cube when it draws nothing).
    bool AimsAtBurntSpot() const;
    void StopAll(std::vector<SequenceId>& sequences);

    Ref<Camera> cam;  // the aiming camera, the one on endPoint
    Ray aimRay;
    std::vector<Ref<ParticleSystem>> muzzleSystems;
    std::vector<Ref<ParticleSystem>> impactSystems;
    std::vector<float> restingWidths;  // in strand order
    Ref<ParticleSystem> trailSystem;
    bool emittingTrail = false;  // a trail mark is cooling down
    bool isStarting = false;     // the laser is on
    bool isOver = false;         // the laser is fading out

    // The two step periods, made once and reused by every step.
    const Seconds pulseStep{0.025f};
    const Seconds lingerStep{0.01f};

    std::vector<SequenceId> pulses;
    std::vector<SequenceId> fades;
    SequenceId lingering;
    SequenceId switchOff;
    Vector2 releasePoint;
    // The shape this press's beam burnt last, while the beam stays where it stood.
    Ref<GameObject> burntShape;
};

}  // namespace game
