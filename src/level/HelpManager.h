#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/vector.h"

namespace game {

// Places the hint arrow for the selected level and keeps it bobbing towards the level's
// point, in real time, so it moves on through a pause.
class HelpManager : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>>
        HelpTransforms;  // by level minus one: the arrow's local pose
    engine::Ref<engine::GameObject> Arrow;
    std::vector<engine::Vector3> ArrowPostion;  // by level minus one: the world point bobbed to

  protected:
    // Shows the arrow at the level's marker and starts its endless back-and-forth; a level
    // without a marker or point gets a warning and no arrow.
    void OnStart() override;
};

}  // namespace game
