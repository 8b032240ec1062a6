#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// Keeps a level's hunters still while the player reads the objective: the held components
// (the creatures' scripts and agents) stay disabled while the HUD's objective panel is open,
// and come on once it has closed. A level whose panel never opens lets them go after
// `LongestWaitForPanel` real seconds.
class HuntersHold : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Component>> Held;
    float LongestWaitForPanel = 1;
    bool Released = false;

  protected:
    // The level has just been shown: nothing held has had a frame yet.
    void OnCreate() override;
    void OnFrame() override;

  private:
    void Release();
    bool panelSeen_ = false;
    double waited_ = 0;
};

}  // namespace game
