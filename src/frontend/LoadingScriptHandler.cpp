#include "frontend/LoadingScriptHandler.h"

#include <algorithm>

#include "platform/core/scene_manager.h"

namespace game {

void LoadingScriptHandler::OnStart() {
    StartSequence(LoadAsychronously(4));
}

Sequence LoadingScriptHandler::LoadAsychronously(int sceneIndex) {
    std::shared_ptr<AsyncLoad> load = Scenes::LoadAsync(sceneIndex);
    if (!load) co_return;
    while (!load->isDone) {
        // The load reads 0.9 once the scene is ready: that is a full bar.
        if (Image* bar = LoadingBar.Get())
            bar->SetFillAmount(std::clamp(load->progress / 0.9f, 0.0f, 1.0f));
        co_await NextFrame();
    }
}

}  // namespace game
