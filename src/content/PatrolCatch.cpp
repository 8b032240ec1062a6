#include "content/PatrolCatch.h"

#include "level/UIManager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace content {

namespace {

constexpr float kFailWait = 2;  // game seconds, as a contact with the chasing creature

// Runs on the HUD, so that a level once decided stays decided if the creature goes.
engine::Sequence FailLater() {
    co_await engine::Seconds(kFailWait);
    if (game::UIManager* hud = game::UIManager::Instance.Get()) hud->OnLevelFailedPannelShow();
}

}  // namespace

void PatrolCatch::OnFrame() {
    if (game::EnemeyMovement* ghost = Ghost.Get(); ghost && ghost->PlayerCapture) Catch();
}

void PatrolCatch::OnCollision(const engine::Collision& collision) {
    engine::GameObject* other = collision.object.Get();
    if (other && other->CompareTag("Player")) Catch();
}

void PatrolCatch::Catch() {
    if (Caught) return;
    Caught = true;
    engine::Log::Info("Caught by the ghost");
    game::UIManager* hud = game::UIManager::Instance.Get();
    if (hud) hud->HideHudRoot();
    if (engine::GameObject* camera = EndCamera.Get()) camera->SetActive(true);
    if (hud) hud->StartSequence(FailLater());
}

}  // namespace content
