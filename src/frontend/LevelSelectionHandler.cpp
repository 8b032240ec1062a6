/*
 * Opens level buttons from the saved progress and sends the player on to the loading scene with a
 * level chosen. Whether a level is open is read back from its button's clickable state, so
 * progress, rewards and the next button's choice all meet there. The chosen level is kept in
 * GameManager, where the press stores it before the scene changes. A rewarded video works in two
 * halves: the press remembers the level, and the reward call, which carries no level, opens the
 * remembered one.
 */
#include "frontend/LevelSelectionHandler.h"

#include <algorithm>
#include <string>

#include "ads/MonetizationManager.h"
#include "audio/PlayEffect.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

constexpr int32_t kLevels = 9;

// An index past the end, an empty reference or an object without a button is passed over, so a
// short list does no harm.
void SetClickable(const std::vector<Ref<GameObject>>& buttons, size_t index) {
    if (index >= buttons.size()) return;
    if (GameObject* object = buttons[index].Get())
        if (Button* button = object->GetComponent<Button>()) button->interactable = true;
}

void Hide(const std::vector<Ref<GameObject>>& locks, size_t index) {
    if (index >= locks.size()) return;
    if (GameObject* lock = locks[index].Get()) lock->SetActive(false);
}

void ShowInterstitial() {
    if (MonetizationManager* ads = MonetizationManager::instance.Get())
        ads->ShowAdmobInstertialMediation();
}

}  // namespace

void LevelSelectionHandler::OnCreate() {
    SharedInstanceRule::LatestWins(Instance, *this);
}

void LevelSelectionHandler::OnStart() {
    GameManager* manager = GameManager::Instance.Get();
    // Without a manager or a record the screen stays as it was laid out, caption included; the
    // same goes for a mode other than 1 or 2.
    if (!manager || !GData) return;
    int32_t completed = 0;
    if (manager->SelectedMode == 1)
        completed = GData->LevelCompleted;
    else if (manager->SelectedMode == 2)
        completed = GData->LevelMode2;
    else
        return;
    // Level 1 has no lock, so C completed levels open locks 0 to C - 1; from C = 8 all are open.
    LvlUnlocked = std::min(completed, kLevels);
    // With C = 3, locks 0 to 2 open, which makes levels 2, 3 and 4 playable. With C = 9 the count
    // stops at 8, the number of locks.
    int32_t locksToOpen = std::min(completed, kLevels - 1);
    for (int32_t k = 0; k < locksToOpen; ++k) OpenLevel(static_cast<size_t>(k));
    ShowNextLevel();
}

// The two lists are one apart: lock k covers level k + 2, whose button is element k + 1.
void LevelSelectionHandler::OpenLevel(size_t lockIndex) {
    Hide(LockObjs, lockIndex);
    SetClickable(LevelObjs, lockIndex + 1);
}

bool LevelSelectionHandler::IsOpen(int32_t level) const {
    // Level 1 counts as open without a look at its button, so there is always a level to fall back
    // on.
    if (level == 1) return true;
    if (level < 1 || level > static_cast<int32_t>(LevelObjs.size())) return false;
    const GameObject* object = LevelObjs[static_cast<size_t>(level - 1)].Get();
    const Button* button = object ? object->GetComponent<Button>() : nullptr;
    return button && button->interactable;
}

int32_t LevelSelectionHandler::LevelTheNextButtonPlays() const {
    const GameManager* manager = GameManager::Instance.Get();
    // Level 9's next-level button leaves 10 behind, a level no mode has.
    const int32_t selected = std::clamp(manager ? manager->SelectedLevel : 1, 1, kLevels);
    if (IsOpen(selected)) return selected;
    // With levels 1 to 4 open and 6 selected, this walks down from 9 and stops at 4. It ends at 1
    // at the latest.
    int32_t highest = kLevels;
    while (highest > 1 && !IsOpen(highest)) --highest;
    return highest;
}

void LevelSelectionHandler::ShowNextLevel() {
    if (Text* caption = NextButtonCaption.Get())
        caption->text = "PLAY " + std::to_string(LevelTheNextButtonPlays());
}

// The value is not taken on trust: NextButtonClick runs it through LevelTheNextButtonPlays, so a
// locked level is replaced by the highest open one.
void LevelSelectionHandler::LevelButtonPressed(int32_t val) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->SelectedLevel = val;
    NextButtonClick();
}

void LevelSelectionHandler::NextButtonClick() {
    if (GameManager* manager = GameManager::Instance.Get()) {
        // Written back before the scene change, so that the next scene finds the level really
        // played: a carried-over 10 becomes 9 if that is open.
        manager->SelectedLevel = LevelTheNextButtonPlays();
        manager->ChangeScene("Loading");
    }
    ShowInterstitial();
    PlayClick();
}

void LevelSelectionHandler::BackButtonClick() {
    if (GameManager* manager = GameManager::Instance.Get()) manager->ChangeScene("ModeSelection");
    PlayClick();
    ShowInterstitial();
}

void LevelSelectionHandler::OnRewardVideoClick(int32_t currentLevel) {
    // Kept until the reward arrives; a later press on another lock replaces it.
    RewardCurrentLevel = currentLevel;
    if (MonetizationManager* ads = MonetizationManager::instance.Get())
        ads->ShowRewardedVideoMediation();
}

void LevelSelectionHandler::RewardGivingForRewardedVideo() {
    // A screen whose scene is going away at the end of this frame takes no reward.
    if (!IsAlive() || RewardCurrentLevel < 2 || RewardCurrentLevel > kLevels) return;
    // Level 5 opens lock 3 and, through OpenLevel, button 4.
    OpenLevel(static_cast<size_t>(RewardCurrentLevel - 2));
    // The newly opened level may be the selected one or the new highest, so the caption is worked
    // out again.
    ShowNextLevel();
}

void LevelSelectionHandler::RewardTheLiveScreen() {
    if (LevelSelectionHandler* screen = Instance.Get()) screen->RewardGivingForRewardedVideo();
}

void LevelSelectionHandler::UnlockLevels() {
    // With LvlUnlocked at 3 this covers levels 2 and 3, one level fewer than OnStart opens for the
    // same counter.
    int32_t last = std::min(LvlUnlocked, kLevels);
    for (int32_t level = 2; level <= last; ++level)
        SetClickable(LevelObjs, static_cast<size_t>(level - 1));
}

const CallTable* LevelSelectionHandler::Calls() const {
    static const CallTable table = CallTable::Of<LevelSelectionHandler>({
        {"NextButtonClick", &LevelSelectionHandler::NextButtonClick},
        {"BackButtonClick", &LevelSelectionHandler::BackButtonClick},
        {"RewardGivingForRewardedVideo", &LevelSelectionHandler::RewardGivingForRewardedVideo},
        {"UnlockLevels", &LevelSelectionHandler::UnlockLevels},
    });
    return &table;
}

}  // namespace game
