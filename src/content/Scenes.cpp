/*
 * Ties each scene name to the function that builds it. Each lambda holds its own copy of the start
 * selection, so the caller's object need not outlive this call and later changes to it do not
 * reach the builders.
 */
#include "content/Scenes.h"

#include "content/FrontEndScenes.h"
#include "content/GamePlayScene.h"
#include "platform/core/scene_manager.h"

namespace content {

void RegisterScenes(engine::SceneManager& scenes, const StartSelection& start) {
    scenes.Add(kSplashScene, [start](engine::Engine& e) { BuildSplashScene(e, start); });
    scenes.Add(kMainMenuScene, [start](engine::Engine& e) { BuildMainMenuScene(e, start); });
    scenes.Add(kModeSelectionScene,
               [start](engine::Engine& e) { BuildModeSelectionScene(e, start); });
    scenes.Add(kLevelSelectionScene,
               [start](engine::Engine& e) { BuildLevelSelectionScene(e, start); });
    scenes.Add(kGamePlayScene, [start](engine::Engine& e) { BuildGamePlayScene(e, start); });
    scenes.Add(kLoadingScene, [start](engine::Engine& e) { BuildLoadingScene(e, start); });
}

}  // namespace content
