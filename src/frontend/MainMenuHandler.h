#pragma once

#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "state/GameData.h"

namespace game {

// The main menu: its music and ads, the way on to mode selection, its panels, the three
// settings toggles, the player name and the outside links. Its panels' handlers call back
// into it through `Instance`.
class MainMenuHandler : public engine::Component {
  public:
    std::string RateUsAndriod;
    std::string MoreAppAndriod;
    engine::Ref<engine::Button> LeaderboardButton;  // made clickable when the leaderboard is ready
    engine::Ref<engine::GameObject>
        SettingButton;  // its children show and hide in staggered sequences
    engine::Ref<engine::GameObject> Socialmediabutton;
    engine::Ref<engine::Text> NameText;
    // Panel roots; each one's first child is the body that pops.
    engine::Ref<engine::GameObject> InfoPannel;
    engine::Ref<engine::GameObject> TutorialPannel;
    engine::Ref<engine::GameObject> ChangeNamePannel;
    engine::Ref<engine::GameObject> LeaderBoardPannel;
    engine::Ref<engine::GameObject> SettingPannel;
    engine::Ref<engine::GameObject> sharePannel;
    std::string PrivacyPolicyLink;
    std::shared_ptr<GameData> Gdata;
    engine::Ref<engine::Button> EffectsButton;
    engine::Ref<engine::Button> MusicButton;
    engine::SpriteHandle EffectButtonEnable;
    engine::SpriteHandle EffectButtonDisable;
    engine::SpriteHandle MusicButtonEnable;
    engine::SpriteHandle MusicButtonDisable;
    engine::Ref<engine::Button> VibrationButton;
    engine::SpriteHandle VibrationEnableButton;
    engine::SpriteHandle VibrationDisableButton;

    // The live main menu (first live one wins; never cleared, so read it through Get()).
    static inline engine::Ref<MainMenuHandler> Instance;

    bool musicStatus = true;
    bool effectStatus = true;
    bool Vibration = true;

    // Opens mode selection; clicks; the big banner goes and an interstitial is asked for.
    void PlayButtonClick();
    // The panels open: root activated, body popped in, then the panel's own items. The
    // settings and share panels show the big banner.
    void SettingsButtonClick();
    void ShareButtonClick();
    void InfoButtonClick();
    void TutorialButtonClick();
    void ChangeNameButtonClick();
    void LeaderBoardButtonClick();
    // The settings / share panel's body shrinks and its root is deactivated; the big banner
    // that the panel showed goes (the standard one stays). The panels' own closing chains end
    // here.
    void SettingBackButtn();
    void shareBackButton();
    // The leaderboard's rows are filled: its button becomes clickable; clicks.
    void OnLeaderboardReadyToShow();

    // The label shows `playerName`, then the record, the "name" preference and the backend
    // take it unchanged (see StorePlayerName).
    void UpdatePlayerName(const std::string& playerName);
    // What UpdatePlayerName does apart from the label, for callers that may find no live
    // menu (the merge of a stored record): the record's PlayerName and SetPlayerName, the
    // "name" preference, the "SetPlayerName" preference (1) and the backend display name. A
    // null record is skipped.
    static void StorePlayerName(GameData* record, const std::string& playerName);
    // The live menu's UpdatePlayerName, else StorePlayerName on the run's record.
    static void UpdatePlayerNameAnywhere(const std::string& playerName);

    // Toggles: the flag flips; with a sprite set, the button shows the new state, the target
    // takes it and "<Prefix>True"/"<Prefix>False" is logged.
    void EffectsEnable();
    void MusicEnable();
    void VibrationEnable();
    // Click only.
    void SoundOnOffButtonClick();
    void MusicOnOffButtonClick();

    // Outside links through the phone; only the rate button clicks. An unset link opens
    // nothing.
    void RateUsButtonClick();
    void MoreGamesButtonClick();
    void PrivacyPolicyButtonClick();

    // Hides the settings button's children one by one, last first, 0.05 s of game time apart.
    void CountDownSettingButtonOFF();

    const engine::CallTable* Calls() const override;

  protected:
    void OnCreate() override;
    // Releases the pointer lock, starts the menu music, asks for the standard banner and
    // preloads an interstitial and a rewarded video; shows the stored switches on the toggles.
    void OnStart() override;

  private:
    // The other staggered sequences, for the layout to start by name: the social button's
    // children appear first to last, or go last to first; the settings button's appear.
    void CountDown();
    void CountDownSocialMediaOff();
    void CountDownSettingButtonON();
    // Shows or hides the button's children one by one, 0.05 s of game time apart, with the
    // button's click component off until the end.
    engine::Sequence Stagger(engine::Ref<engine::GameObject> button, bool show, bool waitFirst);
};

}  // namespace game
