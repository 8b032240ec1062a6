#include "app/scenes.h"

#include "app/demo_scene.h"
#include "content/Scenes.h"
#include "platform/core/scene_manager.h"

namespace app {

void RegisterScenes(engine::SceneManager& scenes, const LaunchOptions& launch) {
    content::RegisterScenes(scenes, {launch.mode, launch.level});
    // The renderer's demo stays reachable by name after the game's scenes.
    scenes.Add("Demo", BuildDemoScene);
}

}  // namespace app
