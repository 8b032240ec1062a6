/*
 * Registers the first manager as the shared one and hands scene changes to Scenes.
 */
#include "state/GameManager.h"

#include "platform/core/scene_manager.h"
#include "state/PlayerSettings.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

void GameManager::OnCreate() {
    // After a false answer this object is already destroyed, so its members must not be touched.
    if (SharedInstanceRule::KeepTheFirst(Instance, *this))
        Vibration = PlayerSettings::ReadSwitch(PlayerSettings::kVibrationKey, true);
}

void GameManager::ChangeScene(std::string_view SceneName) {
    Scenes::Load(SceneName);
}

}  // namespace game
