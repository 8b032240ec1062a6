#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace game {

class LaserScript;

// The laser's trigger, one per level: reads the pointer (mouse and first touch), decides
// whether a press may fire, drives the laser and its looping sound, and tells the planet
// whether the laser is firing. On foot a press is first a look or a shot: it fires only while
// it stays where it began. A lost level lets the laser go and takes no more presses.
class SwitchLasersScript : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>>
        Lasers;  // each carries a LaserScript; the first is used
    engine::Ref<engine::GameObject> activeLaser;
    engine::Ref<LaserScript> laserScript;
    // The level's trigger (first live one wins).
    static inline engine::Ref<SwitchLasersScript> Instance;
    // The pointer is down on a valid target this frame and the laser fires.
    bool status = false;
    // The looping laser sound has been started for the current press.
    bool AttackingStatus = false;
    // On foot: a press that moves further than this share of the screen's shorter side from
    // where it began is a look, which never fires (a beam already on goes off); 0 fires every
    // press at once, as on a planet.
    float lookDistance = 0;
    // With a look distance: the real seconds a press must stay put before the beam comes on.
    // A press let go sooner, still in place, fires at the point of release.
    float stillHold = 0.15f;

    // True when the main camera's ray through the screen point hits an object tagged
    // "earth", "shape" or "Untagged" (logged as "Hiting Object <name>").
    bool CheckTouch(engine::Vector2 screenPoint) const;

  protected:
    void OnCreate() override;
    // Deactivates every laser, activates the first and takes its LaserScript.
    void OnStart() override;
    // The pointer step: press, hold and release of the mouse, then of the first touch alike.
    void OnFrame() override;

  private:
    // One press of the pointer, the mouse's or the first touch's: it begins, is held (also in
    // the frame it began), and ends.
    void Begin(engine::Vector2 point);
    void Keep(engine::Vector2 point);
    void End(engine::Vector2 point);
    bool MovedTooFar(engine::Vector2 point) const;

    void Press(engine::Vector2 point);
    void Hold(engine::Vector2 point);
    void Release();

    // The current press switched the laser on. A press that began on no valid target never
    // fires, even when the pointer is dragged onto the planet afterwards.
    bool firing_ = false;
    // A press under a look distance that has neither fired nor turned into a look yet.
    bool undecided_ = false;
    bool looking_ = false;
    engine::Vector2 pressPoint_;
    double pressTime_ = 0;  // real time
};

}  // namespace game
