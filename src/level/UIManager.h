#pragma once

#include <memory>
#include <string>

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
class UIManager : public Component {
  public:
    // The scene's HUD (first live one wins).
    static inline Ref<UIManager> Instance;

    Ref<GameObject> ObjectivePannel;  // first child pops; its first child carries the text
    Ref<GameObject> LevelCompletePannel;
    Ref<GameObject> LevelFailedPannel;
    Ref<GameObject> SettingPanel;
    Ref<GameObject> PausePannel;
    Ref<GameObject> ShootingPanel;
    Ref<GameObject> WatchVideoPannel;
    std::shared_ptr<GameData> Gdata;
    Ref<Text> Cashtxt;
    EventList<> OnTimesUp;
    EventList<> OnWatchVideoSuccessfully;
    EventList<> OnCameraCaught;
    Ref<Text> ExceptionText;
    Ref<GameObject> MusicButton;
    Ref<GameObject> EffectsButton;
    SpriteHandle MusicButtonDisable;
    SpriteHandle MusicButtonEnable;
    SpriteHandle EffectButtonEnable;
    SpriteHandle EffectButtonDisable;
    Ref<Slider> SensSlider;
    Ref<GameObject> TouchValue;     // carries the touch-look pad
    Ref<GameObject> healthBar;      // carries the damage bar's image
    Ref<GameObject> AnimatorImage;  // the overlay of the return to the start
    bool musicStatus = true;
    bool effectStatus = true;
    bool ScaleTimed = false;

    // Outcome and navigation. The first outcome stands: a level already lost is not
    // completed, nor a level already won failed.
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

    const CallTable* Calls() const override;

  protected:
    void OnCreate() override;
    // Adds the listeners of the three event lists; shows the sound switches as they stand and
    // restores the stored look sensitivity.
    void OnStart() override;

  private:
    void CompletionStep();
    void FailureStep();
    void DelayedFailure();
    Sequence HideMessageLater(Ref<GameObject> line);

    // Presses that opened or closed the settings panel; a pop's last step acts only for the
    // latest, so a late opening pop cannot stop the game after the panel was closed.
    int settingPresses_ = 0;
};

}  // namespace game
