#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// On a view that shows the player's end (a creature's end camera, the view switched on at a
// contact): while it shows, the player's own controls and markers are hidden, since they
// would hang over a picture that is no longer the player's.
class EndView : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> Hidden;

  protected:
    // Runs each time the view is switched on.
    void OnEnable() override;
};

}  // namespace game
