/*
 * Ties each scene name to the function that builds it, handing the run's start selection to the
 * game's own scenes but not to the demos.
 */
#include "content/scenes/Scenes.h"

#include "content/demo/DemoScene.h"
#include "content/demo/RenderDemoScene.h"
#include "content/scenes/GamePlayScene.h"
#include "content/scenes/MainMenuScene.h"
#include "content/scenes/SelectionScenes.h"
#include "content/scenes/SplashScenes.h"
#include "platform/core/scene_manager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes, const StartSelection& start) {
    // The lambdas copy `start`, since the builders may run after the caller's reference has gone.
    scenes.Add(kSplashScene, [start](engine::Engine& e) { BuildSplashScene(e, start); });
    scenes.Add(kMainMenuScene, [start](engine::Engine& e) { BuildMainMenuScene(e, start); });
    scenes.Add(kModeSelectionScene,
               [start](engine::Engine& e) { BuildModeSelectionScene(e, start); });
    scenes.Add(kLevelSelectionScene,
               [start](engine::Engine& e) { BuildLevelSelectionScene(e, start); });
    // Counting from 0, four scenes are added before this one, which gives it position 4; adding or
    // moving a scene above it would shift that.
    scenes.AddSteps(kGamePlayScene,
                    [start](engine::SceneBuild& b) { BuildGamePlayScene(b, start); });
    scenes.Add(kLoadingScene, [start](engine::Engine& e) { BuildLoadingScene(e, start); });
    // The demos stay reachable by name after the game's scenes: the scripts' playground and
    // everything the renderer draws.
    scenes.Add(kDemoScene, BuildDemoScene);
    scenes.Add(kRenderDemoScene, BuildRenderDemo);
}

}  // namespace content
