/*
 * Settles the level's outcome and drives the gameplay panels. The first accepted failure or
 * completion is recorded at once; its panel opens after the requested wait, and the end of the
 * panel's pop runs a closing step that messages the panel and reports the score, with progress
 * stored on completion. The event listeners added at start feed the same path. Panels that must
 * move while time is stopped pop on the real clock, the others on the game clock, so the time
 * scale decides whether their closing callbacks ever run.
 */
#include "level/UIManager.h"

#include <string>

#include "ads/AdRequests.h"
#include "audio/PlayEffect.h"
#include "audio/SoundManager.h"
#include "level/GamePlayHandler.h"
#include "level/ObjectiveHandler.h"
#include "level/TimerScript.h"
#include "online/PlayFabManager.h"
#include "panels/OnOffSwitch.h"
#include "panels/PopChain.h"
#include "panels/PopUp.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/touch_pad.h"
#include "state/GameManager.h"
#include "state/PlayerSettings.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

using ads::HideBigBanner;
using ads::ShowBigBanner;
using panel::SetActive;

GameManager* Manager() {
    return GameManager::Instance.Get();
}

// Pops the panel's body (its root's first child).
void PopPanel(Component& owner, const Ref<GameObject>& panel, float end, Ease ease,
              TweenClock clock, std::function<void()> then = {}) {
    PopScale(owner, Ref<GameObject>(PanelBody(panel.Get())), end, 0.25f, ease, clock,
             std::move(then));
}

// A settings switch's face: the image on the button's own object.
Image* FaceOf(const Ref<GameObject>& button) {
    GameObject* object = button.Get();
    return object ? object->GetComponent<Image>() : nullptr;
}

void ChangeScene(std::string_view name) {
    // Without a manager the scene is loaded directly, so the buttons still lead somewhere.
    if (GameManager* manager = Manager())
        manager->ChangeScene(name);
    else
        Scenes::Load(name);
}

}  // namespace

void UIManager::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void UIManager::OnStart() {
    OnTimesUp.AddListener([this] { FailLevel(loss::kTimeUp); });
    OnCameraCaught.AddListener([this] {
        // An accepted failure hides the HUD right away, not only when the panel opens 1.5 game
        // seconds later. A refused one leaves the HUD to whichever outcome came first.
        if (FailLevel(loss::kCameraSaw, OutcomeWait::Game(1.5f))) HideHudRoot();
    });
    OnWatchVideoSuccessfully.AddListener([this] {
        // Time has to run before the pop starts: it is on the game clock, and at scale 0 its
        // callback would never hide the panel and bring the HUD back.
        Time::SetScale(1);
        PopPanel(*this, WatchVideoPannel, 0, Ease::OutBack, TweenClock::Game, [this] {
            SetActive(WatchVideoPannel, false);
            ShowHudRoot();
        });
    });
    // The switches as the player left them: a switch that is off shows its off face, and
    // its first press turns it on.
    if (SoundManager* sound = SoundManager::Instance()) {
        musicStatus = sound->MusicEnabled();
        effectStatus = sound->EffectsEnabled();
    }
    if (!musicStatus)
        panel::ShowToggleFace(FaceOf(MusicButton), false, MusicButtonEnable, MusicButtonDisable);
    if (!effectStatus)
        panel::ShowToggleFace(FaceOf(EffectsButton), false, EffectButtonEnable,
                              EffectButtonDisable);
    // The look sensitivity the player chose last time, on the slider and the pad.
    Slider* slider = SensSlider.Get();
    if (slider && Prefs::HasKey(PlayerSettings::kLookSensitivityKey)) {
        slider->SetValueWithoutNotify(
            PlayerSettings::ReadNumber(PlayerSettings::kLookSensitivityKey, slider->Value()));
        // Called by hand because the slider was set without notifying; this carries the stored
        // value over to the touch pad.
        OnSenstiveSliderClick();
    }
}

void UIManager::HideHudRoot() {
    if (GamePlayHandler* level = GamePlayHandler::SharedInstance.Get())
        if (GameObject* hud = level->HudRoot()) hud->SetActive(false);
}

void UIManager::ShowHudRoot() {
    if (GamePlayHandler* level = GamePlayHandler::SharedInstance.Get())
        if (GameObject* hud = level->HudRoot()) hud->SetActive(true);
}

bool UIManager::FailLevel(const std::string& reason, OutcomeWait wait) {
    if (OutcomeDecided()) return false;
    // Recorded before the wait, so a completion asked for during the seconds before the failure
    // panel opens is refused, and the reason line keeps the first cause.
    outcome_ = Outcome::Failed;
    if (Text* line = FailReason.Get()) line->text = reason;
    OpenAfter(wait, &UIManager::OpenFailurePanel);
    return true;
}

bool UIManager::CompleteLevel(OutcomeWait wait) {
    if (OutcomeDecided()) return false;
    outcome_ = Outcome::Completed;
    OpenAfter(wait, &UIManager::OpenCompletionPanel);
    return true;
}

bool UIManager::PlayerStopped() {
    const UIManager* hud = Instance.Get();
    // Without a HUD in the scene nothing counts as lost, so the player is not stopped.
    return hud && hud->LevelLost();
}

bool UIManager::LevelDecided() {
    const UIManager* hud = Instance.Get();
    return hud && hud->OutcomeDecided();
}

void UIManager::OnLevelCompletePannelShow() {
    // A refusal is ignored here: once the level is decided, this call changes nothing.
    CompleteLevel();
}

void UIManager::OnLevelFailedPannelShow() {
    FailLevel(loss::kNoReason);
}

void UIManager::OpenAfter(OutcomeWait wait, void (UIManager::*open)()) {
    // With no wait the panel is opened inside the call, before FailLevel or CompleteLevel returns
    // to its caller.
    if (wait.seconds > 0)
        StartSequence(WaitThenOpen(wait, open));
    else
        (this->*open)();
}

// The wait runs on the HUD, so a level once decided stays decided when whatever asked for it
// (a creature, a camera, the shapes) is destroyed or switched off meanwhile.
Sequence UIManager::WaitThenOpen(OutcomeWait wait, void (UIManager::*open)()) {
    // A real-time wait runs out even at time scale 0, while a game-time wait stands still until
    // time moves again.
    if (wait.realTime)
        co_await RealSeconds(wait.seconds);
    else
        co_await Seconds(wait.seconds);
    (this->*open)();
}

void UIManager::OpenCompletionPanel() {
    // The countdown keeps ticking during the wait and is stopped only now. If it runs out in
    // between, its time-up finds the outcome decided and is refused.
    TimerScript::StopForOutcome();
    HideHudRoot();
    SetActive(LevelCompletePannel, true);
    // The closing step hangs on the end of this pop, so progress is stored only after the panel
    // has fully appeared, and not while game time is stopped.
    PopPanel(*this, LevelCompletePannel, 1, Ease::OutBounce, TweenClock::Game,
             [this] { CompletionStep(); });
    ShowBigBanner();
}

void UIManager::CompletionStep() {
    if (GameObject* panel = LevelCompletePannel.Get()) panel->SendMessage("AppearBtns");
    Log::Info("LEVEL COMPLETE");
    GameManager* manager = Manager();
    if (manager && Gdata) {
        // Progress only goes up: replaying level 3 with 7 stored leaves 7. Each mode has its own
        // record, so a level won in mode 2 does not raise mode 1's.
        if (manager->SelectedMode == 1 && manager->SelectedLevel >= Gdata->LevelCompleted)
            Gdata->LevelCompleted = manager->SelectedLevel;
        if (manager->SelectedMode == 2 && manager->SelectedLevel >= Gdata->LevelMode2)
            Gdata->LevelMode2 = manager->SelectedLevel;
    }
    // Comes after the progress update, so the record is already current when the backend is
    // called. Without a record the score is sent as 0.
    if (PlayFabManager* backend = PlayFabManager::Instance.Get()) {
        backend->UpdatePlayerStat("TotalScore", Gdata ? Gdata->TotalScores : 0);
        backend->SendGameData();
    }
}

void UIManager::OpenFailurePanel() {
    TimerScript::StopForOutcome();
    HideHudRoot();
    SetActive(LevelFailedPannel, true);
    PopPanel(*this, LevelFailedPannel, 1, Ease::OutBounce, TweenClock::Game,
             [this] { FailureStep(); });
    ShowBigBanner();
}

void UIManager::FailureStep() {
    Log::Info("LEVEL Failked");
    if (GameObject* panel = LevelFailedPannel.Get()) panel->SendMessage("AppearBtns");
    // A lost level still reports the total score, since points stay in the record, but leaves the
    // stored progress untouched.
    if (PlayFabManager* backend = PlayFabManager::Instance.Get())
        backend->UpdatePlayerStat("TotalScore", Gdata ? Gdata->TotalScores : 0);
}

void UIManager::OnNextLevel() {
    GameManager* manager = Manager();
    if (!manager) return;
    // Raised before the scene is chosen: winning level 8 selects 9 and goes to Loading, while
    // winning level 9 selects 10 and goes to MainMenu.
    manager->SelectedLevel += 1;
    Time::SetScale(1);
    Log::Info("Game data is " + (Gdata ? Gdata->name : std::string()));
    Log::Info("Selected level" + std::to_string(manager->SelectedLevel));
    ChangeScene(manager->SelectedLevel < 10 ? "Loading" : "MainMenu");
    PlayClick();
    HideBigBanner();
}

void UIManager::OnRestartLevel() {
    // The selected level and mode are left as they are, so the gameplay scene sets up the same
    // level again.
    OnMainMenuButtonClick("GamePlay");
}

void UIManager::OnMainMenuButtonClick(const std::string& sceneName) {
    ChangeScene(sceneName);
    // The scale may still be 0 from the settings panel or 0.5 from ScaleTime, and the next scene
    // should not begin with it.
    Time::SetScale(1);
    PlayClick();
    HideBigBanner();
}

void UIManager::OnGamePausePannelShow() {
    HideHudRoot();
    SetActive(PausePannel, true);
    PlayClick();
    // Time is not stopped here. The panel gets its message once the pop has ended, and the real
    // clock lets that happen whatever the time scale is.
    PopPanel(*this, PausePannel, 1.2f, Ease::OutQuad, TweenClock::Real, [this] {
        if (GameObject* panel = PausePannel.Get()) panel->SendMessage("OnPausePannelOpen");
    });
    ShowBigBanner();
}

void UIManager::OnGameResume() {
    // Time runs again before the panel is told to close, so anything it does on the game clock can
    // move.
    Time::SetScale(1);
    if (GameObject* panel = PausePannel.Get()) panel->SendMessage("OnPausePannelClose");
    PlayClick();
}

void UIManager::ScaleTime() {
    ScaleTimed = !ScaleTimed;
    Time::SetScale(ScaleTimed ? 0.5f : 1.0f);
}

void UIManager::OnSettingButtonClick() {
    SetActive(SettingPanel, true);
    // Opening and going back share this counter, and each callback remembers its own number. If
    // opening is press 1 and back is press 2, the opening's callback finds 2 and leaves time
    // running.
    int press = ++settingPresses_;
    PopPanel(*this, SettingPanel, 1, Ease::OutBounce, TweenClock::Real, [this, press] {
        // A back pressed while the panel was still popping in has already restarted the game
        // and begun hiding the panel: stopping time now would freeze play with no panel left.
        GameObject* panel = SettingPanel.Get();
        if (press == settingPresses_ && panel && panel->ActiveInHierarchy()) Time::SetScale(0);
    });
}

void UIManager::OnBackSettingButtonClick() {
    // Play resumes at the press itself, while the panel is still shrinking.
    Time::SetScale(1);
    int press = ++settingPresses_;
    PopPanel(*this, SettingPanel, 0, Ease::OutBounce, TweenClock::Real, [this, press] {
        // Reopened while it shrank: the panel stays for the newer pop.
        if (press == settingPresses_) SetActive(SettingPanel, false);
    });
}

namespace {
void FlipSwitch(bool& status, const Ref<GameObject>& button, const SpriteHandle& onFace,
                const SpriteHandle& offFace, void (SoundManager::*apply)(bool),
                const char* logText) {
    // The pointer to the setter lets both switches share this code. Without a sound manager the
    // setting is simply not passed on.
    panel::FlipToggle(status, FaceOf(button), onFace, offFace, logText, [apply](bool on) {
        if (SoundManager* sound = SoundManager::Instance()) (sound->*apply)(on);
    });
}
}  // namespace

void UIManager::OnMusicButtonClick() {
    FlipSwitch(musicStatus, MusicButton, MusicButtonEnable, MusicButtonDisable,
               &SoundManager::SetMusicEnabled, "Music Status");
}

void UIManager::OnSoundButtonClick() {
    FlipSwitch(effectStatus, EffectsButton, EffectButtonEnable, EffectButtonDisable,
               &SoundManager::SetEffectsEnabled, "Effects Status");
}

void UIManager::OnSenstiveSliderClick() {
    Slider* slider = SensSlider.Get();
    GameObject* padObject = TouchValue.Get();
    TouchPad* pad = padObject ? padObject->GetComponent<TouchPad>() : nullptr;
    // Without both the slider and the pad nothing is applied or stored, so the earlier preference
    // survives.
    if (!slider || !pad) return;
    // A slider at 0.5 gives 50 on both axes. The preference below keeps the plain 0.5, so OnStart
    // can put it back on the slider without converting.
    float sensitivity = slider->Value() * 100;
    pad->horizontalSensitivity = sensitivity;
    pad->verticalSensitivity = sensitivity;
    PlayerSettings::StoreNumber(PlayerSettings::kLookSensitivityKey, slider->Value());
}

void UIManager::OnObjectivePannelShow() {
    if (SoundManager* sound = SoundManager::Instance()) sound->Play();
    SetActive(ObjectivePannel, true);
    // The text is filled in only after the pop has ended, on the real clock, so the panel also
    // opens while time is stopped.
    PopPanel(*this, ObjectivePannel, 2, Ease::OutBounce, TweenClock::Real, [this] {
        ObjectiveHandler* objective = ObjectiveHandler::Instance.Get();
        GameManager* manager = Manager();
        if (!objective || !manager) return;
        // A level of 0 wraps to a huge index and is caught by the size test below.
        size_t index = static_cast<size_t>(manager->SelectedLevel - 1);
        if (index >= objective->ObjectiveDescriptions.size()) return;
        const std::string& description = objective->ObjectiveDescriptions[index];
        GameObject* body = PanelBody(ObjectivePannel.Get());
        // The body's first child gets the whole text at once, whereas WriteText types it into the
        // typer's own label, which it empties first.
        if (GameObject* line = body ? body->Child(0) : nullptr)
            if (Text* text = line->GetComponent<Text>()) text->text = description;
        objective->WriteText(description);
    });
}

void UIManager::ObjectPannelOKBtnClick() {
    // Unlike the opening, this runs on the game clock, so the panel closes only while time is
    // moving.
    PopPanel(*this, ObjectivePannel, 0, Ease::InBack, TweenClock::Game,
             [this] { SetActive(ObjectivePannel, false); });
    PlayClick();
}

void UIManager::OpenExceptionText(const std::string& Message) {
    Text* line = ExceptionText.Get();
    if (!line) return;
    line->text = Message;
    GameObject& object = line->Owner();
    // Activated before the pop, so the growth can be seen.
    object.SetActive(true);
    PopScale(*this, Ref<GameObject>(object), 1, 0.25f, Ease::OutBounce, TweenClock::Game);
    StartSequence(HideMessageLater(Ref<GameObject>(object)));
}

Sequence UIManager::HideMessageLater(Ref<GameObject> line) {
    // Counted in real time, so a message shown while the game stands still goes away too.
    co_await RealSeconds(3);
    // The line may have been destroyed during the three seconds, so the handle is resolved again
    // instead of keeping a pointer across the wait.
    if (GameObject* object = line.Get()) {
        object->SetActive(false);
        // The line is already hidden, so this shrink is not seen; it brings the scale to 0 for the
        // next message to grow from.
        PopScale(*this, line, 0, 0.25f, Ease::OutBounce, TweenClock::Game);
    }
}

void UIManager::AddScore() {
    // Near the top of the range the total sticks at the limit instead of wrapping round to a
    // negative score. LevelReward notices the change and redraws the counters.
    if (Gdata) Gdata->TotalScores = SaturatingAdd(Gdata->TotalScores, 10);
}

void UIManager::UpdateCash(int val) {
    if (!Gdata) return;
    Gdata->Cash = SaturatingAdd(Gdata->Cash, val);
    // LevelReward points this label at the selected mode's counter when the level starts, so only
    // that counter follows later payments.
    if (Text* cash = Cashtxt.Get()) cash->text = std::to_string(Gdata->Cash);
}

void UIManager::watchRewardedVideo() {
    PlayClick();
}

const CallTable* UIManager::Calls() const {
    // Calls are looked up by these strings, so renaming a method must leave its string alone or
    // existing bindings no longer find it. The table is static: it is built on first use, and the
    // returned pointer stays valid afterwards.
    static const CallTable table = CallTable::Of<UIManager>({
        {"OnLevelCompletePannelShow", &UIManager::OnLevelCompletePannelShow},
        {"OnLevelFailedPannelShow", &UIManager::OnLevelFailedPannelShow},
        {"OnNextLevel", &UIManager::OnNextLevel},
        {"OnRestartLevel", &UIManager::OnRestartLevel},
        {"OnGamePausePannelShow", &UIManager::OnGamePausePannelShow},
        {"OnGameResume", &UIManager::OnGameResume},
        {"ScaleTime", &UIManager::ScaleTime},
        {"OnSettingButtonClick", &UIManager::OnSettingButtonClick},
        {"OnBackSettingButtonClick", &UIManager::OnBackSettingButtonClick},
        {"OnMusicButtonClick", &UIManager::OnMusicButtonClick},
        {"OnSoundButtonClick", &UIManager::OnSoundButtonClick},
        {"OnSenstiveSliderClick", &UIManager::OnSenstiveSliderClick},
        {"OnObjectivePannelShow", &UIManager::OnObjectivePannelShow},
        {"ObjectPannelOKBtnClick", &UIManager::ObjectPannelOKBtnClick},
        {"AddScore", &UIManager::AddScore},
        {"watchRewardedVideo", &UIManager::watchRewardedVideo},
    });
    return &table;
}

}  // namespace game
