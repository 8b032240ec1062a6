#pragma once

#include <optional>

namespace engine {
class SceneManager;
}

namespace content {

// What the command line asked the game to start with: the designer's values of the game
// manager's selection when the run starts straight into a level.
struct StartSelection {
    // Modes 1 and 2, levels 1 to 9 in each.
    static constexpr int kModes = 2;
    static constexpr int kLevels = 9;

    std::optional<int> mode;
    std::optional<int> level;
};

// Scene names of the game, in list order. "GamePlay" must be at position 4: the loading
// screen loads it by position.
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "MainMenu";
inline constexpr const char* kModeSelectionScene = "ModeSelection";
inline constexpr const char* kLevelSelectionScene = "LevelSelection";
inline constexpr const char* kGamePlayScene = "GamePlay";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kDemoScene = "Demo";
inline constexpr const char* kRenderDemoScene = "RenderDemo";

// Fills the scene list: the splash first, the gameplay scene at position 4, the demos last.
void RegisterScenes(engine::SceneManager& scenes, const StartSelection& start);

}  // namespace content
