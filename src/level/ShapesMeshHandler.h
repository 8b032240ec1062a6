#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

namespace game {

// The shape goal: completes the level 3 seconds of game time after at most one active object
// tagged "shape" is left.
class ShapesMeshHandler : public Component {
  public:
    std::vector<Ref<GameObject>> Meshes;  // the active "shape" objects of the last frame
    int32_t MeshesCount = 0;
    bool Complete = false;  // the level has been completed through the shapes

  protected:
    // Time scale 1.
    void OnStart() override;
    // Counts the shapes; the first frame with at most one left starts the completion.
    void OnFrame() override;
    // Deactivation ends a completion still waiting; it starts again when shown.
    void OnDisable() override;

  private:
    Sequence CompleteLater();
    bool completionStarted_ = false;
};

}  // namespace game
