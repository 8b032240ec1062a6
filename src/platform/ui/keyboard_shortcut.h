#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"

namespace engine {

class Engine;

// Presses the button on its object when its key goes down: Escape for the back or pause
// button of a screen. When several such buttons are clickable, the top-most one drawn takes
// the key, so a panel's back button wins over the HUD's pause button behind it.
class KeyboardShortcut : public Component {
  public:
    std::string key = "escape";

  protected:
    void OnFrame() override;

  private:
    static inline const Engine* handledEngine_ = nullptr;
    static inline uint64_t handledFrame_ = 0;
};

}  // namespace engine
