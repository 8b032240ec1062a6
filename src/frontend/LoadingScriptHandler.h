#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/scene_manager.h"
#include "platform/core/sequence.h"
#include "platform/ui/image.h"

namespace game {

// The loading screen: loads the gameplay scene in the background and shows its progress.
class LoadingScriptHandler : public engine::Component {
  public:
    engine::Ref<engine::Image> LoadingBar;

    // One check of the load: unless it is done, the bar shows its progress over 0.9 (a ready
    // scene reads 0.9: a full bar), clamped to 0..1. True while the load is not done.
    bool ShowProgress(const engine::AsyncLoad& load);

  protected:
    // Starts loading the scene at list position 4.
    void OnStart() override;

  private:
    engine::Sequence LoadAsychronously(int sceneIndex);
};

}  // namespace game
