/*
 * Loads a scene in the background from a sequence and redraws a progress bar once a frame until
 * the load reports that it is done.
 */
#include "frontend/LoadingScriptHandler.h"

#include <algorithm>

#include "platform/core/scene_manager.h"

namespace game {

using namespace engine;

void LoadingScriptHandler::OnStart() {
    StartSequence(LoadAsychronously(4));
}

Sequence LoadingScriptHandler::LoadAsychronously(int sceneIndex) {
    std::shared_ptr<AsyncLoad> load = Scenes::LoadAsync(sceneIndex);
    // A load that could not be had ends the sequence here, with the bar untouched.
    if (!load) co_return;
    while (ShowProgress(*load)) co_await NextFrame();
}

bool LoadingScriptHandler::ShowProgress(const AsyncLoad& load) {
    if (load.isDone) return false;
    // A progress of 0.45 gives 0.45 / 0.9, a half-full bar.
    if (Image* bar = LoadingBar.Get())
        bar->SetFillAmount(std::clamp(load.progress / 0.9f, 0.0f, 1.0f));
    return true;
}

}  // namespace game
