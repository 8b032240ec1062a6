#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/ui/image.h"
#include "state/GameNamespace.h"

namespace game {

// The loading screen: loads the gameplay scene in the background and shows its progress.
class LoadingScriptHandler : public Component {
  public:
    Ref<Image> LoadingBar;

  protected:
    // Starts loading the scene at list position 4.
    void OnStart() override;

  private:
    Sequence LoadAsychronously(int sceneIndex);
};

}  // namespace game
