/*
 * Builds the splash and loading screens, which share one pattern: a titled canvas, a bar on it,
 * and a component on the canvas that is handed that bar.
 */
#include "content/SplashScenes.h"

#include "content/FrontEndKit.h"
#include "frontend/LoadingScriptHandler.h"
#include "frontend/SplashLoading.h"

namespace content {

using engine::GameObject;
using ui::At;

void BuildSplashScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = FrontEndScreen(engine, start, "ORBIT SWEEP");
    engine::Image& bar = FillBar(canvas, "LoadingBar", 0);
    auto& splash = canvas.AddComponent<game::SplashLoading>();
    // This component refers to the bar's object, the loading one to its Image.
    splash.LoadingBar = engine::Ref<GameObject>(bar.Owner());
}

void BuildLoadingScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = FrontEndScreen(engine, start, "LOADING");
    engine::Image& bar = FillBar(canvas, "LoadingBar", 0);
    auto& loading = canvas.AddComponent<game::LoadingScriptHandler>();
    loading.LoadingBar = engine::Ref<engine::Image>(bar);
}

}  // namespace content
