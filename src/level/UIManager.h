#pragma once

#include <memory>
#include <string>

#include "level/LevelOutcome.h"
#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "state/GameData.h"

namespace game {

// The gameplay scene's panels and buttons around play: objective, pause, settings, slow
// motion, message line, cash, and the two outcome panels with their navigation.
class UIManager : public engine::Component {
  public:
    // The scene's HUD (first live one wins).
    static inline engine::Ref<UIManager> Instance;

    engine::Ref<engine::GameObject>
        ObjectivePannel;  // first child pops; its first child carries the text
    engine::Ref<engine::GameObject> LevelCompletePannel;
    engine::Ref<engine::GameObject> LevelFailedPannel;
    engine::Ref<engine::GameObject> SettingPanel;
    engine::Ref<engine::GameObject> PausePannel;
    engine::Ref<engine::GameObject> ShootingPanel;
    engine::Ref<engine::GameObject> WatchVideoPannel;
    std::shared_ptr<GameData> Gdata;
    engine::Ref<engine::Text> Cashtxt;
    engine::EventList<> OnTimesUp;
    engine::EventList<> OnWatchVideoSuccessfully;
    engine::EventList<> OnCameraCaught;
    engine::Ref<engine::Text> ExceptionText;
    engine::Ref<engine::GameObject> MusicButton;
    engine::Ref<engine::GameObject> EffectsButton;
    engine::SpriteHandle MusicButtonDisable;
    engine::SpriteHandle MusicButtonEnable;
    engine::SpriteHandle EffectButtonEnable;
    engine::SpriteHandle EffectButtonDisable;
    engine::Ref<engine::Slider> SensSlider;
    engine::Ref<engine::GameObject> TouchValue;     // carries the touch-look pad
    engine::Ref<engine::GameObject> healthBar;      // carries the damage bar's image
    engine::Ref<engine::GameObject> AnimatorImage;  // the overlay of the return to the start
    engine::Ref<engine::Text> FailReason;           // the failure panel's line saying why
    bool musicStatus = true;
    bool effectStatus = true;
    bool ScaleTimed = false;

    // Outcome requests. The first request decides the level's outcome at once, even when its
    // panel opens only after `wait`; every later request, failure or completion, does nothing
    // and answers false. A lost level stops the player from the decision on; an open outcome
    // panel stops the countdown.
    bool FailLevel(const std::string& reason, OutcomeWait wait = {});
    bool CompleteLevel(OutcomeWait wait = {});
    bool OutcomeDecided() const { return outcome_ != Outcome::Open; }
    bool LevelLost() const { return outcome_ == Outcome::Failed; }
    // True while the scene's HUD holds the level lost: the player's walk, look and weapon hold
    // still from a catch or a sighting on, through the wait before the failure panel.
    static bool PlayerStopped();
    // True once the scene's HUD holds the level decided, won or lost: a creature or a camera
    // then catches nobody.
    static bool LevelDecided();

    // Completion and failure requests without a wait (the failure with no reason given).
    void OnLevelCompletePannelShow();
    void OnLevelFailedPannelShow();
    void OnNextLevel();
    void OnRestartLevel();
    void OnMainMenuButtonClick(const std::string& sceneName);

    // Pause, time and settings.
    void OnGamePausePannelShow();
    void OnGameResume();
    void ScaleTime();
    // Shows the settings panel; the game stops once its body has popped in, unless the back
    // button was pressed meanwhile.
    void OnSettingButtonClick();
    // The game runs again at once; the panel goes once its body has shrunk.
    void OnBackSettingButtonClick();
    void OnMusicButtonClick();
    void OnSoundButtonClick();
    // The pad takes the slider's sensitivity, which is stored for the next run.
    void OnSenstiveSliderClick();

    // Objective panel, message line and counters.
    void OnObjectivePannelShow();
    void ObjectPannelOKBtnClick();
    void OpenExceptionText(const std::string& Message);
    void AddScore();
    void UpdateCash(int val);
    void watchRewardedVideo();

    // Hides / shows the selected mode's HUD root.
    void HideHudRoot();
    void ShowHudRoot();

    const engine::CallTable* Calls() const override;

  protected:
    void OnCreate() override;
    // Adds the listeners of the three event lists; shows the sound switches as they stand and
    // restores the stored look sensitivity.
    void OnStart() override;

  private:
    enum class Outcome { Open, Failed, Completed };

    void OpenAfter(OutcomeWait wait, void (UIManager::*open)());
    engine::Sequence WaitThenOpen(OutcomeWait wait, void (UIManager::*open)());
    void OpenCompletionPanel();
    void OpenFailurePanel();
    void CompletionStep();
    void FailureStep();
    engine::Sequence HideMessageLater(engine::Ref<engine::GameObject> line);

    // Presses that opened or closed the settings panel; a pop's last step acts only for the
    // latest, so a late opening pop cannot stop the game after the panel was closed.
    int settingPresses_ = 0;
    Outcome outcome_ = Outcome::Open;
};

}  // namespace game
