#include "app/scenes.h"

#include "app/demo_scene.h"
#include "platform/core/scene_manager.h"

namespace app {

void RegisterScenes(engine::SceneManager& scenes, const LaunchOptions& /*launch*/) {
    // The game's content registers its scene list here once it exists, splash first; the
    // demo stays reachable by name after it.
    scenes.Add("Demo", BuildDemoScene);
}

}  // namespace app
