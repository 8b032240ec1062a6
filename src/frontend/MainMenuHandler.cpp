#include "frontend/MainMenuHandler.h"

#include "state/SharedInstance.h"

namespace game {

void MainMenuHandler::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

// The main menu's panels and name display arrive with the main-menu step.
void MainMenuHandler::SettingBackButtn() {}
void MainMenuHandler::shareBackButton() {}
void MainMenuHandler::UpdatePlayerName(const std::string&) {}

}  // namespace game
