#include "online/PlayFabManager.h"

#include "state/SharedInstance.h"

namespace game {

void PlayFabManager::OnCreate() {
    SharedInstanceRule::RegisterIfEmptyElseSurvive(Instance, *this);
}

// Saving and the backend arrive with the saved-progress and online steps.
void PlayFabManager::UpdatePlayerStat(std::string_view, int32_t) {}
void PlayFabManager::SendGameData() {}
void PlayFabManager::UpdatePlayerDisplayName(const std::string&) {}

}  // namespace game
