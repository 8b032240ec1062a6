#include "state/GameManager.h"

#include "platform/core/scene_manager.h"
#include "state/SharedInstance.h"

namespace game {

void GameManager::OnCreate() {
    SharedInstanceRule::KeepTheFirst(Instance, *this);
}

void GameManager::ChangeScene(std::string_view SceneName) {
    Scenes::Load(SceneName);
}

}  // namespace game
