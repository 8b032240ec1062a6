#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/templates.h"
#include "platform/math/vector.h"
#include "platform/ui/clear_area.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

// An on-screen marker over its object, kept inside the screen, with the player's distance
// in whole metres ("12m"); switched off while the player is within `MaxDist`.
class EnemyDirection : public engine::Component {
  public:
    engine::TemplateRef WayPointPrefab;        // the marker: an image and a text among its children
    engine::Ref<engine::GameObject> WayPoint;  // the marker made from it at start
    engine::Ref<engine::Text> Distance;        // the first text among the marker's children
    engine::Ref<engine::GameObject> Player;    // the distance is measured from it
    engine::Ref<engine::GameObject> Cam;       // carries the camera that projects the object
    float MaxDist = 0;
    bool IsIndicatorOffTheScreen = false;
    // The HUD's screen rectangles, which the marker never draws over; empty: the whole
    // screen is the marker's.
    engine::ReservedAreas KeepOff;

  protected:
    // Makes the marker under the object named "WorldPointCanvas"; without the canvas or the
    // template a warning says so and there is no marker.
    void OnStart() override;
    // Places the marker, writes the distance, and switches it off or on around `MaxDist`.
    void OnFrame() override;

  private:
    const engine::Vector3 offSet{0, 1, 0};  // the marker sits one unit above the object
    engine::Ref<engine::Image> image_;      // the first image among the marker's children
};

}  // namespace game
