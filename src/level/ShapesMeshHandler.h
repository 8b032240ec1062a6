#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// The shape goal: completes the level 3 seconds of game time after at most one active object
// tagged "shape" is left, unless the level's outcome was decided before.
class ShapesMeshHandler : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>>
        Meshes;  // the active "shape" objects of the last frame
    int32_t MeshesCount = 0;
    bool Complete = false;  // the shapes have decided the level won

  protected:
    // Time scale 1.
    void OnStart() override;
    // Counts the shapes; the first frame with at most one left asks the HUD for the completion.
    void OnFrame() override;
    // Deactivated before the HUD took the completion, the goal asks again once shown.
    void OnDisable() override;

  private:
    bool completionStarted_ = false;
};

}  // namespace game
