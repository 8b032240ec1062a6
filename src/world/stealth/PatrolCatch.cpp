/*
 * Turns two signals, the creature's capture mark read in each frame and a collision with the
 * player, into one failed level. Both meet in Catch, where the Caught flag is needed because the
 * mark stays set and is seen again on later frames.
 */
#include "world/stealth/PatrolCatch.h"

#include "level/UIManager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

namespace {
constexpr float kFailWait = 2;  // game seconds, as a contact with the chasing creature
}  // namespace

void PatrolCatch::OnFrame() {
    if (game::EnemeyMovement* ghost = Ghost.Get(); ghost && ghost->PlayerCapture) Catch();
}

void PatrolCatch::OnCollision(const engine::Collision& collision) {
    engine::GameObject* other = collision.object.Get();
    if (other && other->CompareTag("Player")) Catch();
}

void PatrolCatch::Catch() {
    if (Caught || game::UIManager::LevelDecided()) return;
    game::UIManager* hud = game::UIManager::Instance.Get();
    Caught = true;
    engine::Log::Info("Caught by the ghost");
    if (engine::GameObject* camera = EndCamera.Get()) camera->SetActive(true);
    // The end camera needs no HUD; only the failure does.
    if (!hud) return;
    hud->HideHudRoot();
    hud->FailLevel(CatchReason, game::OutcomeWait::Game(kFailWait));
}

}  // namespace game
