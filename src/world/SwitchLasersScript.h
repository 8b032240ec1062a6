#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"
#include "state/GameNamespace.h"

namespace game {

class LaserScript;

// The laser's trigger, one per level: reads the pointer (mouse and first touch), decides
// whether a press may fire, drives the laser and its looping sound, and tells the planet
// whether the laser is firing.
class SwitchLasersScript : public Component {
  public:
    std::vector<Ref<GameObject>> Lasers;  // each carries a LaserScript; the first is used
    Ref<GameObject> activeLaser;
    Ref<LaserScript> laserScript;
    // The level's trigger (first live one wins).
    static inline Ref<SwitchLasersScript> Instance;
    // The pointer is down on a valid target this frame and the laser fires.
    bool status = false;
    // The looping laser sound has been started for the current press.
    bool AttackingStatus = false;

    // True when the main camera's ray through the screen point hits an object tagged
    // "earth", "shape" or "Untagged" (logged as "Hiting Object <name>").
    bool CheckTouch(Vector2 screenPoint) const;

  protected:
    void OnCreate() override;
    // Deactivates every laser, activates the first and takes its LaserScript.
    void OnStart() override;
    // The pointer step: press, hold and release of the mouse, then of the first touch alike.
    void OnFrame() override;

  private:
    void Press(Vector2 point);
    void Hold(Vector2 point);
    void Release();

    // The current press switched the laser on. A press that began on no valid target never
    // fires, even when the pointer is dragged onto the planet afterwards.
    bool firing_ = false;
};

}  // namespace game
