#include <string>

#include "content/levels/LevelTable.h"
#include "content/scenes/GamePlayMoments.h"
#include "content/scenes/GamePlayScene.h"
#include "content/scenes/SceneCommon.h"
#include "content/scenes/UiLayout.h"
#include "frontend/LevelCompleteHandler.h"
#include "frontend/PausePannelHandler.h"
#include "frontend/WatchVideoHandler.h"
#include "frontend/levelFailedHandler.h"
#include "level/LevelReward.h"
#include "level/ObjectiveHandler.h"
#include "level/TimerScript.h"
#include "level/UIManager.h"
#include "platform/animation/legacy_animation.h"
#include "platform/core/start_event.h"
#include "platform/ui/slider.h"
#include "platform/ui/touch_pad.h"

// Names a bare path finds: the two HUD roots both carry "PauseButton", "SettingButton",
// "SlowMotionButton" and "Cashtxt", and both outcome panels carry "MainMenuBtn" and
// "RestartBtn"; only one of each pair is active at a time, and a bare name finds the active
// one (the first one, mode 1's or the completion panel's, when neither is).
namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using ui::At;
namespace palette = ui::palette;

// A panel root over the whole screen with a shade, and its body (the root's first child),
// laid out at `size` and starting at scale 0.
struct Panel {
    GameObject* root;
    GameObject* body;
};

Panel MakePanel(GameObject& parent, const std::string& name, engine::Vector2 size,
                ui::BannersOver banners) {
    ui::PopUpPanel panel = ui::MakePopUpPanel(parent, name, name + "Body", size, banners);
    return {panel.root, panel.body};
}

engine::Button& PanelButton(GameObject& body, const std::string& name, float x, float y,
                            engine::Color color, const std::string& icon,
                            const std::string& caption, float startScale) {
    engine::Button& button =
        ui::Button(body, name, At(0.5f, 0.5f, 220, 74, x, y), color, icon, caption, 26);
    button.Owner().SetLocalScale({startScale, startScale, startScale});
    return button;
}

// The buttons of the outcome panels fill in from the left.
void StartUnfilled(engine::Button& button) {
    auto* face = button.Owner().GetComponent<engine::Image>();
    face->type = engine::ImageType::Filled;
    face->fillMethod = engine::FillMethod::Horizontal;
    face->SetFillAmount(0);
}

GameObject& HudButtons(GameObject& root, game::UIManager& hud) {
    engine::Button& pause =
        ui::Button(root, "PauseButton", At(1, 1, 88, 88, -64, -60), palette::kButton, "pause");
    ui::OnClick(pause, hud, "OnGamePausePannelShow");
    ui::BackKey(pause);
    ui::OnClick(ui::Button(root, "SettingButton", At(1, 1, 88, 88, -164, -60), palette::kButton,
                           "settings"),
                hud, "OnSettingButtonClick");
    ui::OnClick(ui::Button(root, "SlowMotionButton", At(1, 1, 88, 88, -264, -60), palette::kAccent,
                           "snail"),
                hud, "ScaleTime");
    ui::Image(root, "CashIcon", At(0, 1, 30, 30, 50, -120), "star", palette::kAccent);
    ui::Label(root, "Cashtxt", At(0, 1, 120, 40, 130, -120), "0", 26,
              engine::TextAnchor::MiddleLeft, palette::kAccent);
    ui::Label(root, "ScoreTxt", At(0, 1, 220, 40, 150, -160), "SCORE 0", 26,
              engine::TextAnchor::MiddleLeft);
    return root;
}

GameObject& LaserHud(GameObject& canvas, game::UIManager& hud) {
    GameObject& root = ui::Stretch(canvas, "vUi1");
    // Short enough to end before the three buttons on a tall phone's 650 units.
    ui::Image(root, "healthBarBack", At(0, 1, 300, 34, 180, -50), "bar", {0, 0, 0, 0.55f});
    engine::Image& bar =
        ui::Image(root, "healthBar", At(0, 1, 292, 26, 180, -50), "bar", palette::kDanger);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(0);
    ui::Label(root, "healthBarLabel", At(0, 1, 292, 26, 180, -84), "DAMAGE", 18);
    hud.healthBar = Ref<GameObject>(bar.Owner());
    HudButtons(root, hud);
    root.SetActive(false);
    return root;
}

GameObject& RocketHud(GameObject& canvas, game::UIManager& hud, game::GamePlayHandler& level) {
    GameObject& root = ui::Stretch(canvas, "vUi2");
    ui::Image(root, "TargetsBack", At(0, 1, 240, 70, 150, -56), "panel", {0, 0, 0, 0.5f});
    ui::Label(root, "TargetsLabel", At(0, 1, 140, 40, 110, -56), "TARGETS", 20);
    engine::Text& counter = ui::Label(root, "TargetEnemies", At(0, 1, 80, 56, 220, -56), "0", 40,
                                      engine::TextAnchor::MiddleCenter, palette::kAccent);
    level.TargetEnemies = Ref<engine::Text>(counter);
    engine::Button& fire =
        ui::Button(root, "FireButton", At(1, 0, 170, 170, -130, ui::kBannerStrip + 95),
                   palette::kDanger, "", "FIRE", 34);
    // The launcher of the level being played is the one active launcher.
    fire.onClick.BindCallable([] {
        if (GameObject* launcher = engine::Engine::Current().Find("RocketLauncher"))
            launcher->SendMessage("Attack");
    });
    HudButtons(root, hud);
    root.SetActive(false);
    return root;
}

void ObjectivePanel(GameObject& canvas, game::UIManager& hud) {
    Panel panel = MakePanel(canvas, "ObjectivePannel", {316, 190}, ui::BannersOver::Small);
    // The body pops to twice its size: laid out at half the size it shows.
    engine::Text& text =
        ui::Label(*panel.body, "ObjectiveText", At(0.5f, 0.5f, 290, 120, 0, 18), "", 15);
    auto& objective = panel.root->AddComponent<game::ObjectiveHandler>();
    objective._text = Ref<engine::Text>(text);
    for (const LevelRow& row : Levels().Levels)
        objective.ObjectiveDescriptions.push_back(row.Objective);
    engine::Button& ok = ui::Button(*panel.body, "ObjectiveOkButton", At(0.5f, 0, 110, 40, 0, 32),
                                    palette::kGood, "", "OK", 16);
    ui::OnClick(ok, hud, "ObjectPannelOKBtnClick");
    ui::BackKey(ok);
    hud.ObjectivePannel = Ref<GameObject>(panel.root);
}

void PausePanel(GameObject& canvas, game::UIManager& hud) {
    Panel panel = MakePanel(canvas, "PausePannel", {380, 420}, ui::BannersOver::SmallAndBig);
    ui::Label(*panel.body, "Title", At(0.5f, 1, 340, 60, 0, -50), "PAUSED", 36);
    engine::Button& resume =
        PanelButton(*panel.body, "Resume", 0, 60, palette::kGood, "", "RESUME", 0);
    ui::OnClick(resume, hud, "OnGameResume");
    ui::BackKey(resume);
    engine::Button& restart =
        PanelButton(*panel.body, "Restart", 0, -30, palette::kButton, "", "RESTART", 0);
    ui::OnClick(restart, hud, "OnRestartLevel");
    engine::Button& menu =
        PanelButton(*panel.body, "MainMenu", 0, -120, palette::kButton, "", "MAIN MENU", 0);
    menu.onClick.BindCallable([ref = Ref<game::UIManager>(hud)] {
        if (ref) ref->OnMainMenuButtonClick(kMainMenuScene);
    });
    auto& handler = panel.root->AddComponent<game::PausePannelHandler>();
    handler.Resume = Ref<GameObject>(resume.Owner());
    handler.Restart = Ref<GameObject>(restart.Owner());
    handler.MainMenu = Ref<GameObject>(menu.Owner());
    hud.PausePannel = Ref<GameObject>(panel.root);
}

void SettingPanel(GameObject& canvas, game::UIManager& hud) {
    Panel panel = MakePanel(canvas, "SettingPanel", {460, 420}, ui::BannersOver::Small);
    ui::Label(*panel.body, "Title", At(0.5f, 1, 400, 60, 0, -46), "SETTINGS", 34);
    engine::Button& music = ui::Button(*panel.body, "MusicButton", At(0.5f, 0.5f, 96, 96, -70, 56),
                                       palette::kButton, "music");
    engine::Button& effects = ui::Button(
        *panel.body, "EffectsButton", At(0.5f, 0.5f, 96, 96, 70, 56), palette::kButton, "effects");
    ui::OnClick(music, hud, "OnMusicButtonClick");
    ui::OnClick(effects, hud, "OnSoundButtonClick");
    hud.MusicButton = Ref<GameObject>(music.Owner());
    hud.EffectsButton = Ref<GameObject>(effects.Owner());
    // The faces are the icons' on and off drawings on the buttons' own image.
    hud.MusicButtonEnable = engine::MakeSprite("music");
    hud.MusicButtonDisable = engine::MakeSprite("music_off");
    hud.EffectButtonEnable = engine::MakeSprite("effects");
    hud.EffectButtonDisable = engine::MakeSprite("effects_off");
    ui::Label(*panel.body, "SensLabel", At(0.5f, 0.5f, 360, 30, 0, -30), "LOOK SENSITIVITY", 20);
    GameObject& sliderObject =
        ui::Element(*panel.body, "SensSlider", At(0.5f, 0.5f, 320, 36, 0, -72));
    auto& track = sliderObject.AddComponent<engine::Image>();
    track.sprite = engine::MakeSprite("bar");
    track.color = {1, 1, 1, 0.35f};
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    // The filled part and the knob show the value, within the track's round ends.
    slider.endInset = 18;
    engine::Image& fill =
        ui::Image(sliderObject, "Fill", At(0, 0.5f, 0, 24), "bar", palette::kButton);
    fill.raycastTarget = false;
    engine::Image& knob =
        ui::Image(sliderObject, "Handle", At(0, 0.5f, 40, 40), "knob", palette::kText);
    knob.raycastTarget = false;
    slider.fillRect = Ref<engine::UIRect>(fill.Owner().GetComponent<engine::UIRect>());
    slider.handleRect = Ref<engine::UIRect>(knob.Owner().GetComponent<engine::UIRect>());
    slider.SetRange(0.1f, 3);
    slider.SetValueWithoutNotify(1);
    slider.onValueChanged.BindCallable([ref = Ref<game::UIManager>(hud)](float) {
        if (ref) ref->OnSenstiveSliderClick();
    });
    hud.SensSlider = Ref<engine::Slider>(slider);
    engine::Button& back = ui::Button(*panel.body, "SettingBackButton", At(0.5f, 0, 200, 64, 0, 52),
                                      palette::kGood, "", "BACK", 24);
    ui::OnClick(back, hud, "OnBackSettingButtonClick");
    ui::BackKey(back);
    hud.SettingPanel = Ref<GameObject>(panel.root);
}

void OutcomePanel(GameObject& canvas, game::UIManager& hud, bool complete) {
    Panel panel =
        // Both keep a line between the title and the first button: what the level earned, or
        // why it was lost.
        MakePanel(canvas, complete ? "LevelCompletePannel" : "LevelFailedPannel", {440, 480},
                  ui::BannersOver::SmallAndBig);
    ui::Label(*panel.body, "Title", At(0.5f, 1, 400, 70, 0, -56),
              complete ? "LEVEL COMPLETE" : "LEVEL FAILED", 38, engine::TextAnchor::MiddleCenter,
              complete ? palette::kGood : palette::kDanger);
    float y = 60;
    Ref<GameObject> nextButton;
    if (complete) {
        engine::Button& next =
            PanelButton(*panel.body, "NextLevelBtn", 0, y, palette::kGood, "", "NEXT LEVEL", 1);
        StartUnfilled(next);
        ui::OnClick(next, hud, "OnNextLevel");
        nextButton = Ref<GameObject>(next.Owner());
        y -= 90;
    }
    engine::Button& restart =
        PanelButton(*panel.body, "RestartBtn", 0, y, palette::kButton, "", "RESTART", 1);
    StartUnfilled(restart);
    ui::OnClick(restart, hud, "OnRestartLevel");
    engine::Button& menu =
        PanelButton(*panel.body, "MainMenuBtn", 0, y - 90, palette::kButton, "", "MAIN MENU", 1);
    StartUnfilled(menu);
    menu.onClick.BindCallable([ref = Ref<game::UIManager>(hud)] {
        if (ref) ref->OnMainMenuButtonClick(kMainMenuScene);
    });
    if (complete) {
        engine::Text& earned =
            ui::Label(*panel.body, "EarnedText", At(0.5f, 0.5f, 400, 40, 0, 134), "", 24,
                      engine::TextAnchor::MiddleCenter, palette::kAccent);
        // The reward is paid when the panel first opens, before its completion step saves.
        if (auto* reward = canvas.GetComponent<game::LevelReward>()) {
            reward->EarnedText = Ref<engine::Text>(earned);
            auto& opened = panel.root->AddComponent<engine::StartEvent>();
            opened.onStart.Bind(Ref<engine::Component>(*reward), "PayReward");
        }
        auto& handler = panel.root->AddComponent<game::LevelCompleteHandler>();
        handler.MainMenuBtn = Ref<GameObject>(menu.Owner());
        handler.RestartBtn = Ref<GameObject>(restart.Owner());
        handler.NextLevelBtn = nextButton;
        hud.LevelCompletePannel = Ref<GameObject>(panel.root);
    } else {
        // Why the level was lost, in one line under the title.
        engine::Text& reason = ui::Label(*panel.body, "FailReason", At(0.5f, 1, 400, 32, 0, -106),
                                         "", 22, engine::TextAnchor::MiddleCenter);
        hud.FailReason = Ref<engine::Text>(reason);
        auto& handler = panel.root->AddComponent<game::levelFailedHandler>();
        handler.MainMenuBtn = Ref<GameObject>(menu.Owner());
        handler.RestartBtn = Ref<GameObject>(restart.Owner());
        // Under the navigation buttons, clear of the title.
        engine::Button& video =
            ui::Button(*panel.body, "WatchVideoButton", At(0.5f, 0.5f, 88, 88, 0, -135),
                       palette::kAccent, "video");
        ui::OnClick(video, hud, "watchRewardedVideo");
        hud.LevelFailedPannel = Ref<GameObject>(panel.root);
    }
}

void WatchVideoPanel(GameObject& canvas, game::UIManager& hud) {
    Panel panel = MakePanel(canvas, "WatchVideoPannel", {460, 300}, ui::BannersOver::SmallAndBig);
    ui::Label(*panel.body, "Offer", At(0.5f, 1, 420, 90, 0, -70),
              "Watch a short video to keep playing?", 24);
    engine::Button& watch =
        ui::Button(*panel.body, "WatchVideoBtn", At(0.5f, 0.5f, 190, 70, -105, -50), palette::kGood,
                   "", "WATCH", 24);
    engine::Button& noThanks =
        ui::Button(*panel.body, "NoThanksBtn", At(0.5f, 0.5f, 190, 70, 105, -50), palette::kButton,
                   "", "NO THANKS", 22);
    watch.Owner().SetLocalScale({0, 0, 0});
    noThanks.Owner().SetLocalScale({0, 0, 0});
    ui::OnClick(watch, hud, "watchRewardedVideo");
    // The offer's handler sits on the HUD canvas: the panel root it opens starts inactive.
    auto& handler = panel.root->Parent()->AddComponent<game::WatchVideoHandler>();
    handler.WatchVideoBtn = Ref<GameObject>(watch.Owner());
    handler.NoThanksBtn = Ref<GameObject>(noThanks.Owner());
    handler.WatchVideoPannel = Ref<GameObject>(panel.root);
    ui::OnClick(noThanks, handler, "NoThanksBtnClicked");
    hud.WatchVideoPannel = Ref<GameObject>(panel.root);
}

void Overlay(GameObject& canvas, game::UIManager& hud) {
    engine::Image& overlay = ui::Image(canvas, "AnimatorImage", At(0.5f, 0.5f, 4000, 4000), "white",
                                       {0.02f, 0.02f, 0.06f, 1});
    overlay.raycastTarget = false;
    auto& fade = overlay.Owner().AddComponent<engine::LegacyAnimation>();
    engine::AnimationClip clip;
    clip.length = 5;
    clip.floats.push_back(
        {{{0, 1}, {1.5f, 1}, {4.5f, 0}}, [ref = Ref<engine::Image>(overlay)](float v) {
             if (ref) ref->SetOpacity(v);
         }});
    fade.clip = clip;
    overlay.Owner().SetActive(false);
    hud.AnimatorImage = Ref<GameObject>(overlay.Owner());
}

}  // namespace

void BuildGamePlayHud(engine::Engine& engine, game::GamePlayHandler& controller) {
    GameObject& canvas = ui::Canvas(engine, kHudCanvasName);
    auto& hud = canvas.AddComponent<game::UIManager>();
    hud.Gdata = TheGameData();
    auto& reward = canvas.AddComponent<game::LevelReward>();
    reward.Gdata = TheGameData();

    // Under everything: the look pad turns the planet by drags anywhere on the screen,
    // while the same press still reaches the laser.
    GameObject& pad = ui::Stretch(canvas, "TouchValue");
    pad.AddComponent<engine::TouchPad>();
    hud.TouchValue = Ref<GameObject>(pad);
    GameObject& shooting = ui::Stretch(canvas, "ShootingPanel");
    shooting.SetActive(false);
    hud.ShootingPanel = Ref<GameObject>(shooting);

    controller.vUi.push_back(Ref<GameObject>(LaserHud(canvas, hud)));
    controller.vUi.push_back(Ref<GameObject>(RocketHud(canvas, hud, controller)));
    hud.Cashtxt = Ref<engine::Text>(canvas.FindChild("vUi1/Cashtxt")->GetComponent<engine::Text>());
    for (const char* root : {"vUi1", "vUi2"}) {
        engine::GameObject& counters = *canvas.FindChild(root);
        reward.CashTexts.emplace_back(*counters.FindChild("Cashtxt")->GetComponent<engine::Text>());
        reward.ScoreTexts.emplace_back(
            *counters.FindChild("ScoreTxt")->GetComponent<engine::Text>());
    }

    // The countdown sits outside the HUD roots: a pause hides the roots, and must not stop
    // the countdown's tick for good. Its height anchor puts it on the top row of a landscape
    // screen (54 units from the top) and under that row in portrait (150 from the top), where
    // the bar and the three buttons leave no room for it between them. The digits stand on a
    // dark backing, so a moon or the sky's bright band passing behind them never hides them.
    GameObject& clock = ui::Element(canvas, "TimeHandler", At(0.5f, 0.83f, 170, 60, 0, 68));
    ui::AddImage(clock, "panel", palette::kShade).raycastTarget = false;
    engine::Text& countdown = ui::AddText(clock, "00:00", 40);
    countdown.Owner().AddComponent<game::TimerScript>().text = Ref<engine::Text>(countdown);
    countdown.Owner().SetActive(false);
    controller.TimeHandler = Ref<GameObject>(countdown.Owner());

    // Two lines at most, narrow enough for a portrait screen (720 units).
    engine::Text& message = ui::Label(canvas, "ExceptionText", At(0.5f, 0.5f, 680, 80, 0, 200), "",
                                      30, engine::TextAnchor::MiddleCenter, palette::kAccent);
    message.Owner().SetActive(false);
    hud.ExceptionText = Ref<engine::Text>(message);

    Overlay(canvas, hud);
    PlaceScriptedMoments(canvas, hud);
    ObjectivePanel(canvas, hud);
    PausePanel(canvas, hud);
    SettingPanel(canvas, hud);
    OutcomePanel(canvas, hud, true);
    OutcomePanel(canvas, hud, false);
    WatchVideoPanel(canvas, hud);

    // Every level opens with its objective.
    auto& start = canvas.AddComponent<engine::StartEvent>();
    start.onStart.Bind(Ref<engine::Component>(hud), "OnObjectivePannelShow");
}

}  // namespace content
