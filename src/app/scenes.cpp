#include "app/scenes.h"

#include "app/demo_scene.h"
#include "content/Scenes.h"
#include "platform/desktop/render_demo.h"
#include "platform/core/scene_manager.h"

namespace app {

void RegisterScenes(engine::SceneManager& scenes, const LaunchOptions& launch) {
    content::RegisterScenes(scenes, {launch.mode, launch.level});
    // The demos stay reachable by name after the game's scenes: the scripts' playground and
    // everything the renderer draws.
    scenes.Add("Demo", BuildDemoScene);
    scenes.Add("RenderDemo", [](engine::Engine& engine) { engine::BuildRenderDemo(engine); });
}

}  // namespace app
