#pragma once

#include <memory>
#include <string>

#include "app/runner/launch_options.h"
#include "platform/ads/ad_test_config.h"

namespace engine {
class Engine;
class PrefsStore;
}  // namespace engine

namespace app {

// Installs what every run of the game has, on the desktop and on the web alike: the input
// and UI event systems, `prefs` as the preference store, the generated sprites, the two test
// ad networks with `ads`, and the scene list started at the options' mode and level. Returns
// the name of the first scene the options ask for (--scene: a name or a position in the
// list; none: the list's first), or "" after an error line naming the scenes there are. The
// frontend, the backend client and the loop stay the caller's.
std::string SetUpGame(engine::Engine& engine, std::unique_ptr<engine::PrefsStore> prefs,
                      const engine::AdTestConfig& ads, const LaunchOptions& options);

}  // namespace app
