#pragma once

#include "platform/core/component.h"

namespace game {

// Gives the sound manager the level music of the scene's clip catalogue.
class LevelMusicSetting : public engine::Component {
  protected:
    // On creation, not while the scene is built: a scene built in steps meets its own
    // catalogue only once it is activated.
    void OnCreate() override;
};

}  // namespace game
