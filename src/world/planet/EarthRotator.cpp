#include "world/planet/EarthRotator.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "state/GameManager.h"
#include "world/laser/SwitchLasersScript.h"

namespace game {

using namespace engine;

namespace {

bool LaserFiresInLaserMode() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager || manager->SelectedMode != 1) return false;
    SwitchLasersScript* laser = SwitchLasersScript::Instance.Get();
    return laser && laser->status;
}

}  // namespace

void EarthRotator::OnFrame() {
    if (LaserFiresInLaserMode()) return;
    float yaw = horizontalSpeed * Input::GetAxis("Mouse X") * 250 * 0.02f;
    float pitch = verticalSpeed * Input::GetAxis("Mouse Y") * 500 * 0.02f;
    // A still planet keeps its pose as it is: turning it by nothing would still re-pose every
    // shape on it and move every collider (the renormalised rotation drifts by a bit).
    if (yaw == 0 && pitch == 0) return;
    Owner().Rotate({-pitch, yaw, 0}, Space::Self);
    Log::Info("Rotating");
}

}  // namespace game
