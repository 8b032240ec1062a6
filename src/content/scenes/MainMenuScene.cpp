#include "content/scenes/MainMenuScene.h"

#include <string>

#include "content/MenuLinks.h"
#include "content/scenes/FrontEndScreen.h"
#include "content/scenes/MainMenuPanels.h"
#include "content/scenes/SceneCommon.h"
#include "frontend/CompanyInfo.h"
#include "frontend/CrossProHandler.h"
#include "frontend/EixtManager.h"
#include "frontend/MainMenuHandler.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_rect.h"

// Names a bare path finds: "PlayButton" is the menu's play button (the cross-promotion tile's
// own "PlayButton" comes later and starts hidden); "BackButton" is the back button of the
// settings or the share panel, whichever is open (the settings one when neither is).
namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
using ui::At;
namespace palette = ui::palette;

// Seven round buttons across a tall phone's 650 units.
constexpr float kIconSide = 76;
// The bottom row's centre sits high enough to leave the strip below it to the banner.
constexpr float kRowY = ui::kBannerStrip + kIconSide / 2 + 6;

// A round icon button of the bottom row, `slot` places from the middle.
engine::Button& RowButton(GameObject& canvas, const std::string& name, float slot,
                          const std::string& icon, engine::Color color) {
    engine::Button& button =
        ui::Button(canvas, name, At(0.5f, 0, kIconSide, kIconSide, slot * (kIconSide + 10), kRowY),
                   color, icon);
    return button;
}

// The social button: its children are the three network buttons that the staggered
// sequences show and hide, so its own look is its image, not an icon child.
void SocialButton(GameObject& canvas, game::MainMenuHandler& menu, float slot) {
    ui::Image(canvas, "SocialPlate",
              At(0.5f, 0, kIconSide, kIconSide, slot * (kIconSide + 10), kRowY), "button",
              palette::kButton)
        .raycastTarget = false;
    engine::Button& social = RowButton(canvas, "Socialmediabutton", slot, "", palette::kText);
    social.Owner().GetComponent<engine::Image>()->sprite = engine::MakeSprite("social");
    social.Owner().GetComponent<engine::UIRect>()->sizeDelta = {52, 52};
    game::CompanyInfo& info = AddSocialLinks(social.Owner());
    struct Network {
        const char* name;
        const char* sprite;
        engine::Color color;
        const char* operation;
    };
    const Network networks[] = {
        {"FacebookButton", "facebook", {0.23f, 0.35f, 0.60f, 1}, "LikeUsFaceBook"},
        {"TwitterButton", "twitter", {0.11f, 0.63f, 0.95f, 1}, "LikeUsTwitter"},
        {"YoutubeButton", "youtube", {0.90f, 0.13f, 0.13f, 1}, "LikeUsYoutube"},
    };
    // A backing under the column keeps the networks readable over the menu's buttons.
    ui::Image(social.Owner(), "SocialBacking", At(0.5f, 0.5f, 88, 250, 0, 168), "panel",
              palette::kPanel)
        .Owner()
        .SetActive(false);
    float y = kIconSide;
    for (const Network& network : networks) {
        engine::Image& face = ui::Image(social.Owner(), network.name, At(0.5f, 0.5f, 72, 72, 0, y),
                                        network.sprite, network.color);
        auto& button = face.Owner().AddComponent<engine::Button>();
        button.targetGraphic = Ref<engine::Graphic>(face);
        ui::OnClick(button, info, network.operation);
        face.Owner().SetActive(false);
        y += 80;
    }
    menu.Socialmediabutton = Ref<GameObject>(social.Owner());
    // The layout's use of the staggered sequences: a press shows the networks one by one, the
    // next press hides them.
    social.onClick.BindCallable([ref = Ref<game::MainMenuHandler>(menu)] {
        game::MainMenuHandler* m = ref.Get();
        GameObject* button = m ? m->Socialmediabutton.Get() : nullptr;
        if (!button || button->ChildCount() == 0) return;
        m->CallByName(button->Child(0)->ActiveSelf() ? "CountDownSocialMediaOff" : "CountDown");
    });
}

// A tile that appears a while after the menu opens and leads to the studio's other games.
void CrossPromotionTile(GameObject& canvas, game::MainMenuHandler& menu) {
    GameObject& tile = ui::Element(canvas, "CrossPromotion", At(0, 0, 190, 190, 115, kRowY + 165));
    auto& handler = tile.AddComponent<game::CrossProHandler>();
    engine::Image& icon =
        ui::Image(tile, "IconImage", At(0.5f, 1, 110, 110, 0, -58), "rocket", palette::kAccent);
    icon.raycastTarget = false;
    engine::Button& play = ui::Button(tile, "PlayButton", At(0.5f, 0, 120, 44, -20, 22),
                                      palette::kGood, "", "PLAY", 22);
    ui::OnClick(play, menu, "MoreGamesButtonClick");
    engine::Button& ad =
        ui::Button(tile, "ADBtn", At(1, 0, 44, 44, -24, 22), palette::kAccent, "", "AD", 18);
    ui::OnClick(ad, menu, "MoreGamesButtonClick");
    engine::Text& text = ui::Label(tile, "Text", At(0.5f, 1, 190, 30, 0, 10), "MORE GAMES", 20,
                                   engine::TextAnchor::MiddleCenter, palette::kAccent);
    handler.IconImage = Ref<GameObject>(icon.Owner());
    handler.PlayButton = Ref<GameObject>(play.Owner());
    handler.ADBtn = Ref<GameObject>(ad.Owner());
    handler.Text = Ref<GameObject>(text.Owner());
    for (GameObject* part : tile.Children()) part->SetActive(false);
}

}  // namespace

void BuildMainMenuScene(engine::Engine& engine, const StartSelection& start) {
    GameObject& canvas = FrontEndScreen(engine, start, "ORBIT SWEEP", SceneLogin::LogIn);
    auto& menu = engine.CreateObject("MainMenuHandler").AddComponent<game::MainMenuHandler>();
    menu.RateUsAndriod = links::kRateUs;
    menu.MoreAppAndriod = links::kMoreGames;
    menu.PrivacyPolicyLink = links::kPrivacyPolicy;
    menu.Gdata = TheGameData();

    // Escape (the phone's back key) asks before leaving while no panel is open: an open
    // panel's back button lies above this one and takes the key.
    engine::Button& exitButton =
        ui::Button(canvas, "ExitButton", At(0, 1, 64, 64, 52, -52), palette::kDanger, "close");
    ui::BackKey(exitButton);

    // The player's name, with its change button beside it: the layout shows the name the
    // record holds when the menu is built, or a call sign for a player who has none yet.
    engine::Text& name = ui::Label(canvas, "NameText", At(0.5f, 1, 420, 44, -30, -196),
                                   menu.Gdata->PlayerName.value_or("Pilot"), 30,
                                   engine::TextAnchor::MiddleRight, palette::kText);
    menu.NameText = Ref<engine::Text>(name);
    engine::Button& changeName = ui::Button(
        canvas, "ChangeNameButton", At(0.5f, 1, 56, 56, 215, -196), palette::kButton, "pencil");
    ui::OnClick(changeName, menu, "ChangeNameButtonClick");

    engine::Button& play = ui::Button(canvas, "PlayButton", At(0.5f, 0.5f, 320, 110, 0, 40),
                                      palette::kGood, "", "PLAY", 44);
    ui::OnClick(play, menu, "PlayButtonClick");
    // The buttons behind the fields `LeaderboardButton` and `SettingButton` are named by what
    // they do, as the menu's other buttons are: "LeaderBoardButton" and "SettingsButton" (the
    // HUD's settings button in a level keeps its "SettingButton").
    engine::Button& leaderboard =
        ui::Button(canvas, "LeaderBoardButton", At(0.5f, 0.5f, 300, 70, -160, -80),
                   palette::kButton, "", "LEADERBOARD", 26);
    ui::OnClick(leaderboard, menu, "LeaderBoardButtonClick");
    // Usable once the leaderboard has its rows (OnLeaderboardReadyToShow).
    leaderboard.interactable = false;
    menu.LeaderboardButton = Ref<engine::Button>(leaderboard);
    engine::Button& tutorial =
        ui::Button(canvas, "TutorialButton", At(0.5f, 0.5f, 300, 70, 160, -80), palette::kButton,
                   "", "HOW TO PLAY", 26);
    ui::OnClick(tutorial, menu, "TutorialButtonClick");

    // The bottom row of round buttons, from left to right.
    engine::Button& settings =
        RowButton(canvas, "SettingsButton", -3, "settings", palette::kButton);
    ui::OnClick(settings, menu, "SettingsButtonClick");
    menu.SettingButton = Ref<GameObject>(settings.Owner());
    ui::OnClick(RowButton(canvas, "ShareButton", -2, "share", palette::kButton), menu,
                "ShareButtonClick");
    ui::OnClick(RowButton(canvas, "InfoButton", -1, "info", palette::kButton), menu,
                "InfoButtonClick");
    ui::OnClick(RowButton(canvas, "RateUsButton", 0, "star", palette::kAccent), menu,
                "RateUsButtonClick");
    ui::OnClick(RowButton(canvas, "MoreGamesButton", 1, "grid", palette::kButton), menu,
                "MoreGamesButtonClick");
    ui::OnClick(RowButton(canvas, "PrivacyPolicyButton", 2, "shield", palette::kButton), menu,
                "PrivacyPolicyButtonClick");
    SocialButton(canvas, menu, 3);
    CrossPromotionTile(canvas, menu);

    BuildSettingPannel(canvas, menu);
    BuildSharePannel(canvas, menu);
    BuildInfoPannel(canvas, menu);
    BuildChangeNamePannel(canvas, menu);
    BuildLeaderBoardPannel(canvas, menu, leaderboard);
    BuildTutorialPannel(canvas, menu);

    GameObject& exit = BuildExitConfirmation(canvas);
    ui::OnClick(exitButton, *exit.GetComponent<game::EixtManager>(), "showExitPanel");
}

}  // namespace content
