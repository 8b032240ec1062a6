/*
 * Runs a bar fill and a real-time wait side by side; the end of the wait, not of the fill, loads
 * the menu.
 */
#include "frontend/SplashLoading.h"

#include "panels/PopUp.h"
#include "platform/core/scene_manager.h"

namespace game {

using namespace engine;

void SplashLoading::OnStart() {
    PopFill(*this, LoadingBar, 1, 5, Ease::OutQuad, TweenClock::Game);
    StartSequence(LoadToScene());
}

Sequence SplashLoading::LoadToScene() {
    co_await RealSeconds(5);
    Scenes::Load("MainMenu");
}

}  // namespace game
