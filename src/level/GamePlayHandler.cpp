/*
 * Sets up the selected level and follows it to its outcome. The game manager's mode and level
 * numbers pick a LevelSetting, whose player rig and environment OnStart places and activates;
 * ResetCamera repeats the lookup to put the player back. Enemy deaths lower a remaining count
 * until the HUD is told to show completion, and a failure is passed to the HUD once.
 */
#include "level/GamePlayHandler.h"

#include <string>

#include "level/UIManager.h"
#include "platform/animation/legacy_animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

void GamePlayHandler::OnCreate() {
    SharedInstanceRule::LatestWins(SharedInstance, *this);
}

LevelSetting* GamePlayHandler::CurrentLevel() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) {
        Log::Error("GamePlayHandler: no game manager holds the selected level");
        return nullptr;
    }
    // The numbers count from 1: mode 2, level 3 gives GameModes[1].GameLevel[2]. A 0 becomes -1
    // and then a huge size_t, so the upper-bound test below rejects it too.
    size_t mode = static_cast<size_t>(manager->SelectedMode - 1);
    size_t level = static_cast<size_t>(manager->SelectedLevel - 1);
    if (mode >= GameModes.size() || level >= GameModes[mode].GameLevel.size()) {
        Log::Error("GamePlayHandler: no level " + std::to_string(manager->SelectedLevel) +
                   " configured for mode " + std::to_string(manager->SelectedMode));
        return nullptr;
    }
    LevelSetting& setting = GameModes[mode].GameLevel[level];
    // Callers dereference both without a check, so a level lacking either counts as no level.
    if (!setting.Player || !setting.Planet) {
        Log::Error("GamePlayHandler: level " + std::to_string(manager->SelectedLevel) +
                   " of mode " + std::to_string(manager->SelectedMode) +
                   " lacks its player rig or environment");
        return nullptr;
    }
    return &setting;
}

// Null when there is no manager, the mode lies outside vUi or its entry is empty, so callers test
// the result.
GameObject* GamePlayHandler::HudRoot() {
    GameManager* manager = GameManager::Instance.Get();
    if (!manager) return nullptr;
    size_t index = static_cast<size_t>(manager->SelectedMode - 1);
    return index < vUi.size() ? vUi[index].Get() : nullptr;
}

void GamePlayHandler::OnStart() {
    // Comes before the lookup, so time runs again after a stop at scale 0 even when no level is
    // found.
    Time::SetScale(1);
    LevelSetting* level = CurrentLevel();
    if (!level) return;
    GameObject& player = *level->Player;
    GameObject& planet = *level->Planet;
    // Moved before the activation, so the rig is already at the environment's position when it is
    // switched on.
    player.SetPosition(planet.Position());
    player.SetActive(true);
    planet.SetActive(true);
    if (GameObject* hud = HudRoot()) hud->SetActive(true);
    if (GameObject* countdown = TimeHandler.Get()) countdown->SetActive(true);
    // A level was found, so CurrentLevel has already seen a live manager and Instance needs no
    // test here.
    if (GameManager::Instance->SelectedMode == 2) {
        if (Text* counter = TargetEnemies.Get())
            counter->text = std::to_string(level->EnemiesToKill);
        TotalLevelEnemies = level->EnemiesToKill;
    }
}

// With 2 enemies left, one death shows 1; the next brings the count to 0 and opens the completion
// panel.
void GamePlayHandler::OnSingleEnemyDead() {
    DeadEnemies += 1;
    Log::Info(std::to_string(TotalLevelEnemies) + " That The TOTAL");
    TotalLevelEnemies -= 1;
    Log::Info(std::to_string(TotalLevelEnemies) + " That The remaning");
    if (Text* counter = TargetEnemies.Get()) counter->text = std::to_string(TotalLevelEnemies);
    Log::Info("Dead Enemies" + std::to_string(DeadEnemies));
    if (TotalLevelEnemies <= 0) {
        Log::Info("Level Complete");
        if (UIManager* hud = UIManager::Instance.Get()) hud->OnLevelCompletePannelShow();
    }
}

void GamePlayHandler::OnlevelFailedCalled() {
    // `check` is set before the HUD is looked up, so later calls do nothing even if the first
    // found no HUD.
    if (check) return;
    check = true;
    if (UIManager* hud = UIManager::Instance.Get())
        hud->FailLevel(loss::kNoReason, OutcomeWait::Real(1.3f));
}

// The player is switched off while it is moved and its view reset to 60 degrees, with the overlay
// animation started first.
void GamePlayHandler::ResetCamera() {
    LevelSetting* level = CurrentLevel();
    if (!level) return;
    GameObject& player = *level->Player;
    player.SetActive(false);
    if (UIManager* hud = UIManager::Instance.Get()) {
        if (GameObject* overlay = hud->AnimatorImage.Get()) {
            overlay->SetActive(true);
            if (auto* animation = overlay->GetComponent<LegacyAnimation>()) animation->Play();
        }
    }
    player.SetPosition(level->Planet->Position());
    if (GameObject* eye = player.Child(0))
        if (auto* camera = eye->GetComponent<Camera>()) camera->fieldOfView = 60;
    player.SetActive(true);
    // The string matches Deactivator's entry in Calls(), so a rename has to change both; the call
    // hides the overlay again.
    Invoke("Deactivator", 5);
}

void GamePlayHandler::Deactivator() {
    if (UIManager* hud = UIManager::Instance.Get())
        if (GameObject* overlay = hud->AnimatorImage.Get()) overlay->SetActive(false);
}

const CallTable* GamePlayHandler::Calls() const {
    static const CallTable table = CallTable::Of<GamePlayHandler>({
        {"OnSingleEnemyDead", &GamePlayHandler::OnSingleEnemyDead},
        {"OnlevelFailedCalled", &GamePlayHandler::OnlevelFailedCalled},
        {"ResetCamera", &GamePlayHandler::ResetCamera},
        {"Deactivator", &GamePlayHandler::Deactivator},
    });
    return &table;
}

}  // namespace game
