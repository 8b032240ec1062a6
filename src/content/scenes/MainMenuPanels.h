#pragma once

#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace game {
class CompanyInfo;
class MainMenuHandler;
}  // namespace game

// The main menu's pop-up panels, each built on the menu's canvas and hooked to the menu.
namespace content {

// The social-links component with the game's pages (MenuLinks.h), added to the object.
game::CompanyInfo& AddSocialLinks(engine::GameObject& object);

void BuildSettingPannel(engine::GameObject& canvas, game::MainMenuHandler& menu);
void BuildSharePannel(engine::GameObject& canvas, game::MainMenuHandler& menu);
void BuildInfoPannel(engine::GameObject& canvas, game::MainMenuHandler& menu);
void BuildChangeNamePannel(engine::GameObject& canvas, game::MainMenuHandler& menu);
// The leaderboard panel with its list and its manager; `openButton` (the menu's leaderboard
// button, already bound to the menu's opening) also switches the board on.
void BuildLeaderBoardPannel(engine::GameObject& canvas, game::MainMenuHandler& menu,
                            engine::Button& openButton);
void BuildTutorialPannel(engine::GameObject& canvas, game::MainMenuHandler& menu);
// The exit confirmation, over everything else; returns its manager's object.
engine::GameObject& BuildExitConfirmation(engine::GameObject& canvas);

}  // namespace content
