/*
 * Builds the two choice screens between the main menu and the loading scene. The mode screen
 * passes its buttons a mode and level 0, the level screen a level and mode 0, and both lead back
 * one screen through a button that is also the back key.
 */
#include "content/SelectionScenes.h"

#include <string>

#include "content/FrontEndKit.h"

namespace content {

using engine::GameObject;
using ui::At;

void BuildModeSelectionScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = FrontEndScreen(engine, start, "CHOOSE A MODE");
    ChoiceButton(canvas, "ModeButton1", At(0.5f, 0.5f, 320, 110, -200, 0), "LASER", 1, 0,
                 kLevelSelectionScene);
    ChoiceButton(canvas, "ModeButton2", At(0.5f, 0.5f, 320, 110, 200, 0), "ROCKETS", 2, 0,
                 kLevelSelectionScene);
    ui::BackKey(ChoiceButton(canvas, "BackButton", At(0, 0, 200, 80, 140, 80), "BACK", 0, 0,
                             kMainMenuScene));
}

void BuildLevelSelectionScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = FrontEndScreen(engine, start, "CHOOSE A LEVEL");
    for (int level = 1; level <= 9; ++level) {
        // Integer steps make a grid of three columns: level 6 has 5 % 3 - 1 = 1, so x = 180, and 5
        // / 3 = 1, so y = -70.
        float x = static_cast<float>((level - 1) % 3 - 1) * 180;
        float y = 60 - static_cast<float>((level - 1) / 3) * 130;
        ChoiceButton(canvas, "LevelButton" + std::to_string(level), At(0.5f, 0.5f, 140, 110, x, y),
                     std::to_string(level), 0, level, kLoadingScene);
    }
    ui::BackKey(ChoiceButton(canvas, "BackButton", At(0, 0, 200, 80, 140, 80), "BACK", 0, 0,
                             kModeSelectionScene));
}

}  // namespace content
