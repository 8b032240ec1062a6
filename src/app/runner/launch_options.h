#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/ads/ad_test_config.h"
#include "platform/backend/backend_address.h"
#include "platform/gl/render_quality.h"

namespace app {

// What the command line asked of this run. The scene setup receives it, so the game's
// content can read the mode and level it was started with.
struct LaunchOptions {
    // No window and no audio device; frames at the fixed step `dt`.
    bool headless = false;
    // Real seconds per frame.
    double dt = 1.0 / 60;
    // The first scene, by name or position; empty: the first of the scene list.
    std::string scene;
    // Upper bounds of the run (with a script, of the script's run).
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    // The preference store and the log file; empty: the default data directory.
    std::string dataDir;
    // A separate game-backend server; none: the "backend_url" setting, else a built-in one.
    std::optional<engine::BackendAddress> backend;
    // --backend offline: no backend at all; logins fail and the game plays offline.
    bool backendOffline = false;
    // A control script: a file, or "-" for standard input; empty: none.
    std::string script;
    // Start straight into a level of a mode (read by the game's manager).
    std::optional<int> mode;
    std::optional<int> level;
    // A tall screen instead of a wide one.
    bool portrait = false;
    // How the window and screenshots draw: auto picks the light settings on a software
    // renderer.
    engine::QualityChoice quality = engine::QualityChoice::Auto;
    // Write the frame at `screenshotFrame` (default: the last) to this file.
    std::string screenshot;
    std::optional<int64_t> screenshotFrame;
    bool help = false;
    // The simulated ad networks: a settings file instead of the data directory's, and
    // values that hold over whatever the file says.
    std::string adsConfig;
    engine::AdTestOverrides ads;
    // Write the run's input to this replay file; empty: none.
    std::string record;
    // Play this replay file instead of any other input; empty: none.
    std::string replay;
    // Log the frame times and resident memory at every scene change.
    bool frameStats = false;
};

}  // namespace app
