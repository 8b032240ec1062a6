/*
 * Runs the main menu: it opens and closes the panels, flips the sound and vibration switches,
 * stores the player's name and unfolds two groups of small buttons. A panel opens by activating
 * its root and popping its body, after which the handler on the root may bring in its own
 * contents. Closing runs the other way, with the root deactivated last. Switches are read from the
 * sound and game managers at start and written back on each flip. Managers are looked up at each
 * use and skipped when absent.
 */
#include "frontend/MainMenuHandler.h"

#include <functional>

#include "ads/AdRequests.h"
#include "ads/MonetizationManager.h"
#include "audio/PlayEffect.h"
#include "audio/SoundManager.h"
#include "frontend/AboutPanelHandler.h"
#include "frontend/InfoPannelHandler.h"
#include "frontend/SettingPanelHandler.h"
#include "online/PlayFabManager.h"
#include "panels/OnOffSwitch.h"
#include "panels/PopChain.h"
#include "panels/PopUp.h"
#include "platform/core/game_object.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "state/GameManager.h"
#include "state/PlayerSettings.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

MonetizationManager* Ads() {
    return MonetizationManager::instance.Get();
}

// Activates the panel root and pops its body; `then` runs once the body is in.
void OpenPanel(Component& owner, const Ref<GameObject>& root, float duration, Ease ease,
               std::function<void()> then = {}) {
    // The root must be active before the pop, or the body would grow unseen.
    panel::SetActive(root, true);
    PopScale(owner, Ref<GameObject>(PanelBody(root.Get())), 1, duration, ease, TweenClock::Game,
             std::move(then));
}

// Shrinks the panel body; `then` runs once it is gone.
void ShrinkBody(Component& owner, const Ref<GameObject>& root, std::function<void()> then) {
    // The root stays active through the shrink; hiding it is left to the callback.
    PopScale(owner, Ref<GameObject>(PanelBody(root.Get())), 0, 0.25f, Ease::InBounce,
             TweenClock::Game, std::move(then));
}

// Calls `operation` of the handler T on the panel root, if it carries one.
template <class T>
void OnPanelHandler(const Ref<GameObject>& root, void (T::*operation)()) {
    // A root without a handler of this type is passed over, and its panel just stays open as it
    // is.
    if (GameObject* object = root.Get())
        if (T* handler = object->GetComponent<T>()) (handler->*operation)();
}

void OpenLink(const std::string& link) {
    if (!link.empty()) Device::OpenURL(link);
}

// The image sits on the button's own object. Null comes back when the button or its image is
// missing.
Image* ImageOf(const Ref<Button>& button) {
    Button* b = button.Get();
    return b ? b->Owner().GetComponent<Image>() : nullptr;
}

// The manager holds the value for this run and the stored switch keeps it for later ones; the
// store happens even without a manager.
void SetVibration(bool value) {
    if (GameManager* manager = GameManager::Instance.Get()) manager->Vibration = value;
    PlayerSettings::StoreSwitch(PlayerSettings::kVibrationKey, value);
}

}  // namespace

void MainMenuHandler::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void MainMenuHandler::OnStart() {
    Device::ReleasePointerLock();
    // Music needs both the sound manager and the clip source; with either missing, the rest of the
    // start goes on without it.
    if (SoundManager* sound = SoundManager::Instance())
        if (AudioClipsSource* clips = AudioClipsSource::Instance.Get())
            sound->PlayBackgroundMusic(clips->MainMenuClip);
    if (MonetizationManager* ads = Ads()) {
        ads->showBannerAd();
        ads->LoadInterstitial();
        ads->LoadRewardedVideoAD();
    }
    // The toggles start from the switches as the player left them, so that their first
    // press always changes what is heard and shown.
    if (SoundManager* sound = SoundManager::Instance()) {
        musicStatus = sound->MusicEnabled();
        effectStatus = sound->EffectsEnabled();
    }
    if (GameManager* manager = GameManager::Instance.Get()) Vibration = manager->Vibration;
    // The faces are drawn after the three switches have been read, since they would otherwise show
    // the members' initial values.
    panel::ShowToggleFace(ImageOf(MusicButton), musicStatus, MusicButtonEnable, MusicButtonDisable);
    panel::ShowToggleFace(ImageOf(EffectsButton), effectStatus, EffectButtonEnable,
                          EffectButtonDisable);
    panel::ShowToggleFace(ImageOf(VibrationButton), Vibration, VibrationEnableButton,
                          VibrationDisableButton);
}

void MainMenuHandler::PlayButtonClick() {
    if (GameManager* manager = GameManager::Instance.Get()) manager->ChangeScene("ModeSelection");
    PlayClick();
    if (MonetizationManager* ads = Ads()) {
        // The big banner goes before the interstitial is asked for, so the two are not up
        // together.
        ads->HideBigBanner();
        ads->ShowAdmobInstertialMediation();
    }
}

void MainMenuHandler::SettingsButtonClick() {
    panel::SetActive(SettingPannel, true);
    // This panel has one step more than the others: SettingBackButtn leaves the root itself at
    // scale 0, so the root must grow back to 1 before its body can be seen. The body then pops for
    // 0.25 s, and the settings handler starts after about 0.27 s of game time in all.
    PopScale(*this, SettingPannel, 1, 0.02f, Ease::OutQuad, TweenClock::Game, [&menu = *this] {
        PopScale(menu, Ref<GameObject>(PanelBody(menu.SettingPannel.Get())), 1, 0.25f,
                 Ease::OutBounce, TweenClock::Game, [&m = menu] {
                     OnPanelHandler(m.SettingPannel, &SettingPanelHandler::OpenSettingPanel);
                 });
    });
    ads::ShowBigBanner();
    PlayClick();
}

void MainMenuHandler::SettingBackButtn() {
    // Undoes SettingsButtonClick from the inside out: body, then root, then deactivation. Each
    // step waits for the one before, so nothing vanishes halfway.
    ShrinkBody(*this, SettingPannel, [&menu = *this] {
        PopScale(menu, menu.SettingPannel, 0, 0.02f, Ease::OutQuad, TweenClock::Game,
                 [&m = menu] { panel::SetActive(m.SettingPannel, false); });
    });
    // The big banner that the panel showed goes with it; the small one stays.
    ads::HideBigBanner();
}

void MainMenuHandler::ShareButtonClick() {
    // The items' own chain starts once the body is in, since scaling them inside a body still
    // growing would blur the two pops.
    OpenPanel(*this, sharePannel, 0.25f, Ease::OutBounce, [&menu = *this] {
        OnPanelHandler(menu.sharePannel, &AboutPanelHandler::OpenAboutPanel);
    });
    ads::ShowBigBanner();
    PlayClick();
}

// AboutPanelHandler::CloseAboutButton calls this when its chain ends, so the logo and back button
// have shrunk before the body starts to.
void MainMenuHandler::shareBackButton() {
    ShrinkBody(*this, sharePannel, [&menu = *this] { panel::SetActive(menu.sharePannel, false); });
    ads::HideBigBanner();
}

void MainMenuHandler::InfoButtonClick() {
    // InfoPannelHandler::InfoPannelClose does the closing, root included, so the menu has no
    // counterpart to this method.
    OpenPanel(*this, InfoPannel, 0.25f, Ease::OutBounce, [&menu = *this] {
        OnPanelHandler(menu.InfoPannel, &InfoPannelHandler::InfoPannelOpening);
    });
    PlayClick();
}

void MainMenuHandler::TutorialButtonClick() {
    OpenPanel(*this, TutorialPannel, 0.25f, Ease::OutBounce);
}

void MainMenuHandler::ChangeNameButtonClick() {
    // ChangeNameHandler closes this panel, after it has passed an accepted name to
    // UpdatePlayerName.
    OpenPanel(*this, ChangeNamePannel, 0.25f, Ease::OutBounce);
    PlayClick();
}

void MainMenuHandler::LeaderBoardButtonClick() {
    OpenPanel(*this, LeaderBoardPannel, 0.5f, Ease::OutBounce);
    PlayClick();
}

void MainMenuHandler::OnLeaderboardReadyToShow() {
    // The button takes presses from here on; the click sounds whether or not the button exists.
    if (Button* button = LeaderboardButton.Get()) button->interactable = true;
    PlayClick();
}

// Changes what the menu shows, then leaves the storing to StorePlayerName, which also serves when
// there is no menu.
void MainMenuHandler::UpdatePlayerName(const std::string& playerName) {
    if (Text* label = NameText.Get()) label->text = playerName;
    StorePlayerName(Gdata.get(), playerName);
}

void MainMenuHandler::StorePlayerName(GameData* record, const std::string& playerName) {
    // The record may be null; the name then still reaches the preferences and the backend.
    if (record) {
        record->PlayerName = playerName;
        record->SetPlayerName = true;
    }
    Prefs::SetString("name", playerName);
    // The next login sends the name, also when this one goes before any login.
    Prefs::SetInt(PlayFabManager::kNameSetKey, 1);
    // Comes last because the call is given no name: the new one must already be stored for the
    // backend to find it.
    if (PlayFabManager* backend = PlayFabManager::Instance.Get())
        backend->UpdatePlayerDisplayName();
}

void MainMenuHandler::UpdatePlayerNameAnywhere(const std::string& playerName) {
    // A live menu takes the name itself, so that its label changes too.
    if (MainMenuHandler* menu = Instance.Get()) {
        menu->UpdatePlayerName(playerName);
        return;
    }
    // Without a menu there is no label to change, and the record comes from the game manager, if
    // there is one.
    GameManager* manager = GameManager::Instance.Get();
    StorePlayerName(manager ? manager->GData.get() : nullptr, playerName);
}

void MainMenuHandler::EffectsEnable() {
    // FlipToggle gets the switch, its image and both faces; the callback applies the new state to
    // the sound manager, looked up at that moment.
    panel::FlipToggle(effectStatus, ImageOf(EffectsButton), EffectButtonEnable, EffectButtonDisable,
                      "Effects Status", [](bool on) {
                          if (SoundManager* sound = SoundManager::Instance())
                              sound->SetEffectsEnabled(on);
                      });
}

void MainMenuHandler::MusicEnable() {
    panel::FlipToggle(musicStatus, ImageOf(MusicButton), MusicButtonEnable, MusicButtonDisable,
                      "Music Status", [](bool on) {
                          if (SoundManager* sound = SoundManager::Instance())
                              sound->SetMusicEnabled(on);
                      });
}

void MainMenuHandler::VibrationEnable() {
    // SetVibration takes the new state, so the manager and the stored switch change together with
    // the button's face.
    panel::FlipToggle(Vibration, ImageOf(VibrationButton), VibrationEnableButton,
                      VibrationDisableButton, "Vibration Status", SetVibration);
}

void MainMenuHandler::SoundOnOffButtonClick() {
    // Leaves the switch as it is; flipping it is the work of EffectsEnable.
    PlayClick();
}

void MainMenuHandler::MusicOnOffButtonClick() {
    // Leaves the switch as it is; flipping it is the work of MusicEnable.
    PlayClick();
}

void MainMenuHandler::RateUsButtonClick() {
    // An empty link opens nothing, but the click still sounds.
    OpenLink(RateUsAndriod);
    PlayClick();
}

void MainMenuHandler::MoreGamesButtonClick() {
    OpenLink(MoreAppAndriod);
}

void MainMenuHandler::PrivacyPolicyButtonClick() {
    OpenLink(PrivacyPolicyLink);
}

void MainMenuHandler::CountDownSettingButtonOFF() {
    // Hides the settings group from the last child to the first, after one short wait.
    StartSequence(Stagger(SettingButton, false, true));
}

void MainMenuHandler::CountDown() {
    // Shows the social group from the first child to the last, after one short wait.
    StartSequence(Stagger(Socialmediabutton, true, true));
}

void MainMenuHandler::CountDownSocialMediaOff() {
    // Without the first wait, the last child goes at once.
    StartSequence(Stagger(Socialmediabutton, false, false));
}

void MainMenuHandler::CountDownSettingButtonON() {
    StartSequence(Stagger(SettingButton, true, true));
}

// Shows or hides the button's children one by one, with the button itself disabled meanwhile. With
// three children, showing after a first wait activates children 0, 1 and 2 at about 0.05, 0.10 and
// 0.15 s and enables the button again at about 0.20 s. The reference is taken by value, so the
// sequence keeps its own copy across the waits.
Sequence MainMenuHandler::Stagger(Ref<GameObject> button, bool show, bool waitFirst) {
    // Looks the button up afresh at each call, since it may have gone during a wait. Capturing by
    // reference works because the parameter lives as long as the sequence does.
    auto clickOf = [&button]() -> Button* {
        GameObject* object = button.Get();
        return object ? object->GetComponent<Button>() : nullptr;
    };
    // A disabled button cannot start a second run over the same children while this one is under
    // way.
    if (Button* click = clickOf()) click->SetEnabled(false);
    if (waitFirst) co_await Seconds(0.05f);
    GameObject* object = button.Get();
    // The number of steps is fixed here, so children added during the run are not reached; without
    // an object there are no steps.
    const size_t count = object ? object->ChildCount() : 0;
    for (size_t step = 0; step < count; ++step) {
        object = button.Get();
        // Each wait gives the object time to go or to lose children, so both are checked again
        // before the index is used.
        if (!object || step >= object->ChildCount()) break;
        // When hiding three children the steps 0, 1 and 2 give indices 2, 1 and 0. The check above
        // keeps step below the child count, so the unsigned subtraction cannot wrap.
        size_t index = show ? step : object->ChildCount() - 1 - step;
        object->Child(index)->SetActive(show);
        co_await Seconds(0.05f);
    }
    // Reached after an early break too, so a button that still exists does not stay disabled.
    if (Button* click = clickOf()) click->SetEnabled(true);
}

const CallTable* MainMenuHandler::Calls() const {
    // The methods listed take no arguments; UpdatePlayerName, which needs the name, is called
    // directly instead. The strings are separate from the method names, so renaming a method
    // leaves its entry's string as it was.
    static const CallTable table = CallTable::Of<MainMenuHandler>({
        {"PlayButtonClick", &MainMenuHandler::PlayButtonClick},
        {"SettingsButtonClick", &MainMenuHandler::SettingsButtonClick},
        {"SettingBackButtn", &MainMenuHandler::SettingBackButtn},
        {"ShareButtonClick", &MainMenuHandler::ShareButtonClick},
        {"shareBackButton", &MainMenuHandler::shareBackButton},
        {"InfoButtonClick", &MainMenuHandler::InfoButtonClick},
        {"TutorialButtonClick", &MainMenuHandler::TutorialButtonClick},
        {"ChangeNameButtonClick", &MainMenuHandler::ChangeNameButtonClick},
        {"LeaderBoardButtonClick", &MainMenuHandler::LeaderBoardButtonClick},
        {"OnLeaderboardReadyToShow", &MainMenuHandler::OnLeaderboardReadyToShow},
        {"EffectsEnable", &MainMenuHandler::EffectsEnable},
        {"MusicEnable", &MainMenuHandler::MusicEnable},
        {"VibrationEnable", &MainMenuHandler::VibrationEnable},
        {"SoundOnOffButtonClick", &MainMenuHandler::SoundOnOffButtonClick},
        {"MusicOnOffButtonClick", &MainMenuHandler::MusicOnOffButtonClick},
        {"RateUsButtonClick", &MainMenuHandler::RateUsButtonClick},
        {"MoreGamesButtonClick", &MainMenuHandler::MoreGamesButtonClick},
        {"PrivacyPolicyButtonClick", &MainMenuHandler::PrivacyPolicyButtonClick},
        {"CountDownSettingButtonOFF", &MainMenuHandler::CountDownSettingButtonOFF},
        {"CountDown", &MainMenuHandler::CountDown},
        {"CountDownSocialMediaOff", &MainMenuHandler::CountDownSocialMediaOff},
        {"CountDownSettingButtonON", &MainMenuHandler::CountDownSettingButtonON},
    });
    return &table;
}

}  // namespace game
