/*
 * Recounts the objects tagged "shape" each frame and, once the count is down to 1 or 0, starts one
 * delayed completion that ends by opening the HUD's completion panel.
 */
#include "level/ShapesMeshHandler.h"

#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace game {

void ShapesMeshHandler::OnStart() {
    Time::SetScale(1);
}

void ShapesMeshHandler::OnFrame() {
    const std::vector<GameObject*>& shapes = FindGameObjectsWithTag("shape");
    Meshes.assign(shapes.begin(), shapes.end());
    MeshesCount = static_cast<int32_t>(Meshes.size());
    if (MeshesCount > 1 || completionStarted_) return;
    completionStarted_ = true;
    Log::Info("level Complete");
    StartSequence(CompleteLater());
}

Sequence ShapesMeshHandler::CompleteLater() {
    if (Complete) co_return;
    co_await Seconds(3);
    Complete = true;
    if (UIManager* hud = UIManager::Instance.Get()) hud->OnLevelCompletePannelShow();
}

// A wait cut short leaves Complete false, so the next active frame may start a new one.
void ShapesMeshHandler::OnDisable() {
    if (!Complete) completionStarted_ = false;
}

}  // namespace game
