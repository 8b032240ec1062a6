/*
 * Recounts the tagged shapes every frame and, once at most one is left, asks the HUD to complete
 * the level; the HUD runs the wait itself.
 */
#include "level/ShapesMeshHandler.h"

#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

using namespace engine;

void ShapesMeshHandler::OnStart() {
    Time::SetScale(1);
}

void ShapesMeshHandler::OnFrame() {
    const std::vector<GameObject*>& shapes = FindGameObjectsWithTag("shape");
    Meshes.assign(shapes.begin(), shapes.end());
    MeshesCount = static_cast<int32_t>(Meshes.size());
    if (MeshesCount > 1 || completionStarted_) return;
    // Set before asking, so a refused request is not repeated every frame; only deactivation
    // clears it.
    completionStarted_ = true;
    UIManager* hud = UIManager::Instance.Get();
    if (!hud || !hud->CompleteLevel(OutcomeWait::Game(3))) return;
    Complete = true;
    Log::Info("level Complete");
}

void ShapesMeshHandler::OnDisable() {
    if (!Complete) completionStarted_ = false;
}

}  // namespace game
