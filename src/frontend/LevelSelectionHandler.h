#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"
#include "state/GameData.h"

namespace game {

// The level selection screen of the selected mode: unlocks the levels the progress record has
// earned when it starts, lets a rewarded video open one more level for this visit only, and
// stores the chosen level before opening the loading screen. It never locks anything.
class LevelSelectionHandler : public engine::Component {
  public:
    // The lock overlays: element k covers the button of level k + 2 (eight for nine levels).
    std::vector<engine::Ref<engine::GameObject>> LockObjs;
    // The level buttons: element k is level k + 1's. Each carries a button that starts
    // non-clickable, except level 1's.
    std::vector<engine::Ref<engine::GameObject>> LevelObjs;
    // The level (2 to 9) whose lock asked for a rewarded video; 0 before any asked.
    int32_t RewardCurrentLevel = 0;
    std::shared_ptr<GameData> GData;
    // The unlock count computed at start: the mode's completed-level counter, at most 9.
    int32_t LvlUnlocked = 0;

    // The next button's caption: "PLAY " and the level the button plays.
    engine::Ref<engine::Text> NextButtonCaption;

    // The level selection screen created last; reads empty once its scene is gone.
    static inline engine::Ref<LevelSelectionHandler> Instance;

    // Stores `val` as the selected level, then does what NextButtonClick does.
    void LevelButtonPressed(int32_t val);
    // Selects LevelTheNextButtonPlays, opens "Loading", asks for an interstitial and clicks.
    void NextButtonClick();
    // The selected level (one past 9 counts as 9) when it is open on this screen, else the
    // highest open one: a level carried over from the other mode may be locked in this one.
    int32_t LevelTheNextButtonPlays() const;
    // Opens "ModeSelection", clicks and asks for an interstitial.
    void BackButtonClick();
    // Remembers the level whose lock was pressed and asks for a rewarded video; the unlock
    // waits for RewardGivingForRewardedVideo.
    void OnRewardVideoClick(int32_t currentLevel);
    // The reward hand-back: opens RewardCurrentLevel's lock and button. A level outside 2 to 9
    // (a reward that no lock asked for) touches nothing; nothing is written to the record.
    void RewardGivingForRewardedVideo();
    // The ad manager's reward: to the live screen's RewardGivingForRewardedVideo, or to none
    // when the screen has gone with its scene.
    static void RewardTheLiveScreen();
    // Makes the buttons of levels 2 to LvlUnlocked clickable, leaving the locks as they are.
    void UnlockLevels();

    const engine::CallTable* Calls() const override;

  protected:
    // Registers as Instance, replacing any earlier screen.
    void OnCreate() override;
    // Unlocks levels 2 to C + 1 (all nine from C = 8) from the selected mode's counter C.
    void OnStart() override;

  private:
    void OpenLevel(size_t lockIndex);
    // Open: level 1, and every level whose button takes presses.
    bool IsOpen(int32_t level) const;
    void ShowNextLevel();
};

}  // namespace game
