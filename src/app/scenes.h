#pragma once

#include "app/launch_options.h"

namespace engine {
class SceneManager;
}

namespace app {

// Fills the scene list, in order; the first scene is where a run starts without --scene.
// Every scene here is reachable with --scene.
void RegisterScenes(engine::SceneManager& scenes, const LaunchOptions& launch);

}  // namespace app
