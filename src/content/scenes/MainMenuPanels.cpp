/*
 * Builds the main menu's pop-up panels and the exit question in code. A typical builder makes a
 * root and a body, puts a handler component on the root, binds button clicks to operations by
 * name, and then stores references to the parts in the handler and the root in the menu. Items
 * meant to pop in start at scale 0, unfilled or switched off, and it is left to the handlers to
 * reveal them. The helpers at the top give the panels the same titles, close buttons and back
 * buttons.
 */
#include "content/scenes/MainMenuPanels.h"

#include <string>

#include "content/MenuLinks.h"
#include "content/scenes/UiLayout.h"
#include "frontend/AboutPanelHandler.h"
#include "frontend/ChangeNameHandler.h"
#include "frontend/CompanyInfo.h"
#include "frontend/EixtManager.h"
#include "frontend/InfoPannelHandler.h"
#include "frontend/MainMenuHandler.h"
#include "frontend/SettingPanelHandler.h"
#include "frontend/TutorialPannelHandler.h"
#include "panels/PopChain.h"
#include "panels/PopUp.h"
#include "platform/ui/input_field.h"
#include "platform/ui/press_blocker.h"
#include "platform/ui/sprite.h"

// Names a bare path finds: "Title" and "CloseButton" are in several panels; a bare name finds
// the one of the open panel.
namespace content {

namespace {

using engine::GameObject;
using engine::Ref;
using ui::At;
namespace palette = ui::palette;

// A scale of 0 hides an item and its children while the object itself stays active, unlike
// SetActive(false).
void SetScale(GameObject& object, float scale) {
    object.SetLocalScale({scale, scale, scale});
}

void Title(GameObject& body, const std::string& text) {
    ui::Label(body, "Title", At(0.5f, 1, 340, 56, 0, -44), text, 34,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
}

// A close button at the body's top-right corner that Escape presses too.
engine::Button& CloseButton(GameObject& body) {
    // The button comes back with no click action, since the operation differs by panel: the caller
    // must bind one, or neither a click nor Escape does anything.
    engine::Button& close =
        ui::Button(body, "CloseButton", At(1, 1, 60, 60, -40, -40), palette::kDanger, "close");
    ui::BackKey(close);
    return close;
}

// The back button of a panel whose items pop: it starts at scale 0; Escape presses it too.
engine::Button& BackButton(GameObject& body, engine::Component& handler,
                           const std::string& operation) {
    // The operation is given by name, so the string must match one that the handler offers. The
    // caller also has to put the button in the handler's BackButton field, as otherwise the
    // handler has no reference through which to bring it up from scale 0.
    engine::Button& back =
        ui::Button(body, "BackButton", At(0.5f, 0, 220, 70, 0, 62), palette::kGood, "", "BACK", 28);
    SetScale(back.Owner(), 0);
    ui::OnClick(back, handler, operation);
    ui::BackKey(back);
    return back;
}

// A settings switch: a holder that pops, the round toggle button in it and its caption. The
// button's own image is the switch's face, which the menu swaps.
engine::Button& Switch(GameObject& body, const std::string& holder, const std::string& button,
                       float x, const std::string& face, const std::string& caption) {
    // Only the holder is scaled, so the plate, the button and the caption pop together. The
    // function returns the button, not the holder; a caller that needs the holder finds it under
    // the body by the name passed here.
    GameObject& item = ui::Element(body, holder, At(0.5f, 0.5f, 130, 160, x, 20));
    SetScale(item, 0);
    // The plate has the same size and place as the button's face and is made first, so it lies
    // behind it. It takes no raycasts, which leaves the presses to the button.
    ui::Image(item, "Plate", At(0.5f, 1, 104, 104, 0, -52), "circle", palette::kButton)
        .raycastTarget = false;
    engine::Image& image =
        ui::Image(item, button, At(0.5f, 1, 104, 104, 0, -52), face, palette::kText);
    // The button sits on the same object as its face, so a lookup by the button's name reaches
    // both.
    auto& toggle = image.Owner().AddComponent<engine::Button>();
    toggle.targetGraphic = Ref<engine::Graphic>(image);
    ui::Label(item, "Caption", At(0.5f, 0, 130, 36, 0, 20), caption, 22);
    return toggle;
}

}  // namespace

// Attaches a link holder filled from the link constants and returns it, so that the caller can
// bind its buttons to operations on it, as BuildInfoPannel does.
game::CompanyInfo& AddSocialLinks(GameObject& object) {
    auto& info = object.AddComponent<game::CompanyInfo>();
    info.FacebookLink = links::kFacebook;
    info.FacebookPageNumber = links::kFacebookPageNumber;
    info.TwitterLink = links::kTwitter;
    info.TwitterPageId = links::kTwitterPageId;
    info.YoutubeLink = links::kYoutube;
    return info;
}

// Three switches in a row, 150 apart, under one handler. Clicks on the switches go to the menu,
// which owns the settings and their faces, while the back button goes to the panel's own handler.
void BuildSettingPannel(GameObject& canvas, game::MainMenuHandler& menu) {
    ui::PopUpPanel panel = ui::MakePopUpPanel(canvas, "SettingPannel", "SettingPannelBody",
                                              {520, 420}, ui::BannersOver::SmallAndBig);
    // The root's own scale goes 0 to 1 first (a short step of the menu's opening).
    SetScale(*panel.root, 0);
    Title(*panel.body, "SETTINGS");
    auto& handler = panel.root->AddComponent<game::SettingPanelHandler>();
    engine::Button& effects =
        Switch(*panel.body, "Sound", "EffectsButton", -150, "effects", "EFFECTS");
    engine::Button& music = Switch(*panel.body, "Music", "MusicButton", 0, "music", "MUSIC");
    engine::Button& vibration =
        Switch(*panel.body, "Vibration", "VibrationButton", 150, "vibration", "VIBRATION");
    // Each switch flips with a click.
    ui::OnClick(effects, menu, "EffectsEnable");
    ui::OnClick(effects, menu, "SoundOnOffButtonClick");
    ui::OnClick(music, menu, "MusicEnable");
    ui::OnClick(music, menu, "MusicOnOffButtonClick");
    ui::OnClick(vibration, menu, "VibrationEnable");
    ui::OnClick(vibration, menu, "SoundOnOffButtonClick");
    menu.EffectsButton = Ref<engine::Button>(effects);
    menu.MusicButton = Ref<engine::Button>(music);
    menu.VibrationButton = Ref<engine::Button>(vibration);
    // The pairs of faces for on and off. The enabled names are the same ones passed to Switch
    // above, so the panel shows all three switches as on until the menu sets their faces.
    menu.EffectButtonEnable = engine::MakeSprite("effects");
    menu.EffectButtonDisable = engine::MakeSprite("effects_off");
    menu.MusicButtonEnable = engine::MakeSprite("music");
    menu.MusicButtonDisable = engine::MakeSprite("music_off");
    menu.VibrationEnableButton = engine::MakeSprite("vibration");
    menu.VibrationDisableButton = engine::MakeSprite("vibration_off");
    engine::Button& back = BackButton(*panel.body, handler, "CloseSettingPanel");
    // These names must be the holder names given to Switch. FindChild's result is dereferenced at
    // once, so renaming a holder in one place only would dereference a missing child. Note that
    // the effects switch lives in the holder called "Sound".
    handler.Sound = Ref<GameObject>(*panel.body->FindChild("Sound"));
    handler.Music = Ref<GameObject>(*panel.body->FindChild("Music"));
    handler.Vibration = Ref<GameObject>(*panel.body->FindChild("Vibration"));
    handler.BackButton = Ref<GameObject>(back.Owner());
    menu.SettingPannel = Ref<GameObject>(*panel.root);
}

// Has two popping items, the logo group and the back button. Both start at scale 0 and both are
// handed to the handler.
void BuildSharePannel(GameObject& canvas, game::MainMenuHandler& menu) {
    ui::PopUpPanel panel = ui::MakePopUpPanel(canvas, "sharePannel", "sharePannelBody", {540, 420},
                                              ui::BannersOver::SmallAndBig);
    Title(*panel.body, "SHARE");
    auto& handler = panel.root->AddComponent<game::AboutPanelHandler>();
    // The star, the invitation and the site are children of this one element, so they scale as a
    // unit and the handler needs just one reference for them.
    GameObject& logo = ui::Element(*panel.body, "Logo", At(0.5f, 0.5f, 480, 200, 0, 20));
    SetScale(logo, 0);
    ui::Image(logo, "Star", At(0.5f, 1, 96, 96, 0, -48), "star", palette::kAccent).raycastTarget =
        false;
    ui::Label(logo, "Invite", At(0.5f, 0, 480, 40, 0, 66),
              "Sweep the skies with your friends:", 24);
    ui::Label(logo, "Site", At(0.5f, 0, 480, 40, 0, 24), links::kSite, 24,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
    engine::Button& back = BackButton(*panel.body, handler, "CloseAboutButton");
    handler.Logo = Ref<GameObject>(logo);
    handler.BackButton = Ref<GameObject>(back.Owner());
    menu.sharePannel = Ref<GameObject>(*panel.root);
}

// The body is named "SharePanel" and goes into the handler's SharePanel field, but it belongs to
// the about panel. The panel for sharing is the other one, whose root is "sharePannel".
void BuildInfoPannel(GameObject& canvas, game::MainMenuHandler& menu) {
    ui::PopUpPanel panel =
        ui::MakePopUpPanel(canvas, "InfoPannel", "SharePanel", {560, 460}, ui::BannersOver::Small);
    Title(*panel.body, "ABOUT");
    auto& handler = panel.root->AddComponent<game::InfoPannelHandler>();
    // The links live on the panel's root beside the handler: the network buttons call the links,
    // and the close button calls the handler.
    game::CompanyInfo& info = AddSocialLinks(*panel.root);
    GameObject& logo = ui::Element(*panel.body, "CompanyLogo", At(0.5f, 0.5f, 300, 110, 0, 60));
    SetScale(logo, 0);
    ui::Label(logo, "Name", At(0.5f, 1, 300, 44, 0, -22), "ORBIT SWEEP", 30,
              engine::TextAnchor::MiddleCenter, palette::kAccent);
    ui::Label(logo, "Maker", At(0.5f, 0, 300, 30, 0, 40), "made by the Orbit Sweep team", 18);
    ui::Label(logo, "Follow", At(0.5f, 0, 300, 30, 0, 10), "Follow us:", 18);
    struct Network {
        const char* name;
        const char* sprite;
        engine::Color color;
        const char* operation;
        float x;
    };
    // The order of the rows matters: buttons[0], [1] and [2] are handed to the Facebook, YouTube
    // and Twitter fields below. A new network needs a row, a larger array and loop bound, and a
    // field in the handler. Faces 90 wide at 120 apart leave gaps of 30.
    const Network networks[] = {
        {"FaceBookBtn", "facebook", {0.23f, 0.35f, 0.60f, 1}, "LikeUsFaceBook", -120},
        {"YoutubeBtn", "youtube", {0.90f, 0.13f, 0.13f, 1}, "LikeUsYoutube", 0},
        {"TwitterBtn", "twitter", {0.11f, 0.63f, 0.95f, 1}, "LikeUsTwitter", 120},
    };
    Ref<GameObject> buttons[3];
    for (int i = 0; i < 3; ++i) {
        const Network& n = networks[i];
        engine::Image& face =
            ui::Image(*panel.body, n.name, At(0.5f, 0.5f, 90, 90, n.x, -60), n.sprite, n.color);
        // With a fill amount of 0 nothing of the face is drawn, although its object is active.
        // Raising the amount towards 1 reveals the icon vertically.
        face.type = engine::ImageType::Filled;
        face.fillMethod = engine::FillMethod::Vertical;
        face.SetFillAmount(0);
        auto& button = face.Owner().AddComponent<engine::Button>();
        button.targetGraphic = Ref<engine::Graphic>(face);
        ui::OnClick(button, info, n.operation);
        buttons[i] = Ref<GameObject>(face.Owner());
    }
    engine::Button& back = CloseButton(*panel.body);
    // CloseButton names its button "CloseButton", so it is renamed to match the handler's BackBtn
    // field. It starts switched off, unlike the close buttons of the name and tutorial panels,
    // which are there from the start.
    back.Owner().SetName("BackBtn");
    back.Owner().SetActive(false);
    ui::OnClick(back, handler, "InfoPannelClose");
    handler.SharePanel = Ref<GameObject>(*panel.body);
    handler.FaceBookBtn = buttons[0];
    handler.YoutubeBtn = buttons[1];
    handler.TwitterBtn = buttons[2];
    handler.CompanyLogo = Ref<GameObject>(logo);
    handler.BackBtn = Ref<GameObject>(back.Owner());
    menu.InfoPannel = Ref<GameObject>(*panel.root);
}

// The input field writes into one text object, and the handler reads the name from that same
// object. Both references must therefore go on pointing at the same label.
void BuildChangeNamePannel(GameObject& canvas, game::MainMenuHandler& menu) {
    ui::PopUpPanel panel = ui::MakePopUpPanel(canvas, "ChangeNamePannel", "ChangeNamePannelBody",
                                              {560, 380}, ui::BannersOver::Small);
    Title(*panel.body, "YOUR NAME");
    auto& handler = panel.root->AddComponent<game::ChangeNameHandler>();
    // The background of the input field, not a back button.
    engine::Image& back = ui::Image(*panel.body, "NameField", At(0.5f, 0.5f, 440, 64, 0, 40),
                                    "panel", palette::kText);
    auto& field = back.Owner().AddComponent<engine::InputField>();
    field.targetGraphic = Ref<engine::Graphic>(back);
    // Long enough for a name, short enough for the menu's label and the leaderboard's rows.
    field.characterLimit = 16;
    // The field's face is painted in the palette's text colour, so the typed text takes the panel
    // colour to stand out against it.
    engine::Text& entry = ui::Label(back.Owner(), "InputText", At(0.5f, 0.5f, 410, 60), "", 30,
                                    engine::TextAnchor::MiddleLeft, palette::kPanel);
    engine::Text& placeholder =
        ui::Label(back.Owner(), "Placeholder", At(0.5f, 0.5f, 410, 60), "Type a name", 30,
                  engine::TextAnchor::MiddleLeft, {0.45f, 0.48f, 0.58f, 1});
    field.textComponent = Ref<engine::Text>(entry);
    field.placeholder = Ref<engine::Graphic>(placeholder);
    engine::Text& warning = ui::Label(*panel.body, "WarningText", At(0.5f, 0.5f, 480, 34, 0, -18),
                                      "Please type a name first", 22,
                                      engine::TextAnchor::MiddleCenter, palette::kDanger);
    // The warning is written in full here but hidden; the handler gets its text component and can
    // reach the object through it.
    warning.Owner().SetActive(false);
    engine::Button& ok = ui::Button(*panel.body, "OkButton", At(0.5f, 0, 220, 70, 0, 62),
                                    palette::kGood, "", "OK", 28);
    ui::OnClick(ok, handler, "SetNamePannel");
    ui::OnClick(CloseButton(*panel.body), handler, "CloseNamePannel");
    handler.InputText = Ref<engine::Text>(entry);
    handler.WarningText = Ref<engine::Text>(warning);
    handler.ChangeNamePannel = Ref<GameObject>(*panel.root);
    menu.ChangeNamePannel = Ref<GameObject>(*panel.root);
}

namespace {

// One layer of a tutorial picture: a generated sprite in a colour, placed in the picture.
struct Layer {
    // Serves as both the sprite's name and the layer's object name, so two layers of one picture
    // can share a name, as the two bars of the damage page do.
    const char* sprite;
    ui::Place place;
    engine::Color color;
};

// A word written into a tutorial picture.
struct Caption {
    const char* name;
    const char* text;
    ui::Place place;
};

// The strings are plain pointers, so they must outlive the page; the literals in TutorialPages do.
// Captions default to none, which lets a page without words in its picture leave them out.
struct Page {
    const char* heading;
    const char* text;
    std::vector<Layer> picture;
    std::vector<Caption> captions = {};
};

// Layers are listed from back to front, since they are created in that order: the planet comes
// before the shapes on it, and the dark bar before its red filling. That filling is 140 wide and
// shifted by -46 in a bar of 240, so it starts 4 inside the left end and reads as a bar partly
// full. Places are relative to the 300 by 300 picture.
std::vector<Page> TutorialPages() {
    const engine::Color planet{0.20f, 0.55f, 0.95f, 1};
    const engine::Color white = palette::kText;
    return {
        {"LASER MODE",
         "Drag anywhere to turn the planet.",
         {{"planet", At(0.5f, 0.5f, 200, 200), planet},
          {"turn_arrows", At(0.5f, 0.5f, 270, 270), white},
          {"touch", At(0.5f, 0.5f, 70, 70, 80, -90), palette::kAccent}}},
        {"LASER MODE",
         "Touch a shape: the laser beam clears it.",
         {{"planet", At(0.5f, 0.5f, 200, 200), planet},
          {"shapes", At(0.5f, 0.5f, 200, 200), palette::kAccent},
          {"beam", At(0.5f, 0.5f, 240, 240, 30, -30), palette::kDanger},
          {"touch", At(0.5f, 0.5f, 56, 56, 30, -30), white}}},
        {"LASER MODE",
         "Keep the beam off the bare planet: ten hits fill the damage bar.",
         {{"planet", At(0.5f, 0.5f, 180, 180, 0, 20), planet},
          {"beam", At(0.5f, 0.5f, 200, 200, 30, 0), palette::kDanger},
          {"bar", At(0.5f, 0, 240, 26, 0, 14), {0, 0, 0, 0.5f}},
          {"bar", At(0.5f, 0, 140, 18, -46, 18), palette::kDanger}}},
        {"ROCKET MODE",
         "Planes fly loops around you. Drag to turn the planet under them.",
         {{"planet", At(0.5f, 0, 150, 150, 0, 75), planet},
          {"plane", At(0.5f, 0.5f, 110, 110, -60, 40), white},
          {"crosshair", At(0.5f, 0.5f, 90, 90, 50, 10), palette::kAccent}}},
        {"ROCKET MODE",
         "Press FIRE as a plane crosses the crosshair. Beat the clock!",
         {{"rocket", At(0.5f, 0.5f, 120, 120, -70, -40), palette::kDanger},
          {"plane", At(0.5f, 0.5f, 100, 100, 60, 60), white},
          {"clock", At(0.5f, 0.5f, 70, 70, 90, -70), palette::kAccent}}},
        // Levels 4 and 8 of both modes: walking keys or stick, a drag to look, and the words
        // the crosshair offers.
        {"ON FOOT",
         "Dodge the ghost, the clown and the cameras' view. USE on the trap drops the clown.",
         {{"arrow_up", At(0.5f, 0.5f, 44, 44, -160, 66), white},
          {"arrow_left", At(0.5f, 0.5f, 44, 44, -204, 22), white},
          {"arrow_down", At(0.5f, 0.5f, 44, 44, -160, 22), white},
          {"arrow_right", At(0.5f, 0.5f, 44, 44, -116, 22), white},
          {"crosshair", At(0.5f, 0.5f, 110, 110, 0, 30), palette::kDanger},
          {"turn_arrows", At(0.5f, 0.5f, 130, 130, 160, 30), white},
          {"touch", At(0.5f, 0.5f, 56, 56, 180, 10), palette::kAccent}},
         {{"Walk", "WALK\nWASD, ARROWS\nOR THE STICK", At(0.5f, 0.5f, 200, 70, -160, -60)},
          {"Use", "OPEN  GRAB\nUSE  TAKE", At(0.5f, 0.5f, 150, 70, 0, -60)},
          {"Look", "LOOK\nDRAG ANYWHERE", At(0.5f, 0.5f, 200, 70, 170, -60)}}},
    };
}

}  // namespace

// Builds all pages up front as siblings under one parent and hands that parent to the handler, so
// the order of the list is the order of the children. Only pages belong under it; the arrows and
// the close button are children of the body and so stay in view whichever page is showing.
void BuildTutorialPannel(GameObject& canvas, game::MainMenuHandler& menu) {
    ui::PopUpPanel panel = ui::MakePopUpPanel(canvas, "TutorialPannel", "TutorialPannelBody",
                                              {632, 560}, ui::BannersOver::Small);
    auto& handler = panel.root->AddComponent<game::TutorialPannelHandler>();
    GameObject& screens = ui::Stretch(*panel.body, "TutorialScreens");
    const std::vector<Page> pages = TutorialPages();
    // Taken from the list, so adding a page corrects the numbering by itself: with six pages the
    // first reads "1 / 6".
    const std::string count = " / " + std::to_string(pages.size());
    int number = 1;
    for (const Page& page : pages) {
        GameObject& root = ui::Stretch(screens, "Page" + std::to_string(number));
        ui::Label(root, "Heading", At(0.5f, 1, 440, 50, 0, -44), page.heading, 32,
                  engine::TextAnchor::MiddleCenter, palette::kAccent);
        GameObject& picture = ui::Element(root, "Picture", At(0.5f, 0.5f, 300, 300, 0, 40));
        // Pictures are only for show: their layers take no raycasts, so a press on one is not
        // caught by an image.
        for (const Layer& layer : page.picture)
            ui::Image(picture, layer.sprite, layer.place, layer.sprite, layer.color).raycastTarget =
                false;
        for (const Caption& caption : page.captions)
            ui::Label(picture, caption.name, caption.place, caption.text, 18,
                      engine::TextAnchor::MiddleCenter, palette::kAccent);
        ui::Label(root, "Text", At(0.5f, 0, 600, 80, 0, 120), page.text, 24);
        ui::Label(root, "Number", At(0.5f, 0, 200, 30, 0, 60), std::to_string(number) + count, 20);
        // Only the first page starts active. The pages fill the same area, so two active at once
        // would be drawn over each other.
        root.SetActive(number == 1);
        ++number;
    }
    // Raised by 40 from the middle, as the picture is, so the arrows stand level with it and clear
    // of the text below.
    engine::Button& left = ui::Button(*panel.body, "LeftArrow", At(0, 0.5f, 64, 64, 50, 40),
                                      palette::kButton, "arrow_left");
    ui::OnClick(left, handler, "TutorialScreenLeftBtnClick");
    engine::Button& right = ui::Button(*panel.body, "RightArrow", At(1, 0.5f, 64, 64, -50, 40),
                                       palette::kButton, "arrow_right");
    ui::OnClick(right, handler, "TutorialScreenRightBtnClick");
    ui::OnClick(CloseButton(*panel.body), handler, "TutorialCloseBtnClick");
    handler.TutorialPannel = Ref<GameObject>(*panel.root);
    handler.TutorialScreens = Ref<GameObject>(screens);
    menu.TutorialPannel = Ref<GameObject>(*panel.root);
}

// Made by hand instead of with MakePopUpPanel. The manager sits on the holder, which stays active,
// while the backdrop below it is what gets switched off. Nothing is stored in the menu: the caller
// receives the holder.
GameObject& BuildExitConfirmation(GameObject& canvas) {
    GameObject& holder = ui::Stretch(canvas, "EixtManager");
    auto& exit = holder.AddComponent<game::EixtManager>();
    GameObject& backdrop = ui::Stretch(holder, "BackGround");
    ui::AddImage(backdrop, "white", palette::kShade);
    // The backdrop stretches over the whole canvas, so the blocker covers the menu behind the box
    // for as long as the question is open.
    backdrop.AddComponent<engine::PressBlocker>();
    GameObject& box =
        ui::Image(backdrop, "ExitPanel", At(0.5f, 0.5f, 480, 300), "panel", palette::kPanel)
            .Owner();
    // The scale belongs to the box alone, so the shade behind it does not pop with it.
    SetScale(box, 0);
    ui::KeepClearOfBanners(box, ui::BannersOver::Small);
    ui::Label(box, "Question", At(0.5f, 1, 440, 60, 0, -70), "Leave Orbit Sweep?", 34);
    engine::Button& yes =
        ui::Button(box, "YesBtn", At(0.5f, 0, 180, 70, -105, 70), palette::kDanger, "", "YES", 28);
    ui::OnClick(yes, exit, "ExitYesBtn");
    engine::Button& no =
        ui::Button(box, "NoBtn", At(0.5f, 0, 180, 70, 105, 70), palette::kGood, "", "NO", 28);
    ui::OnClick(no, exit, "ExitNoBtn");
    // Escape answers NO, so pressing the key again while the question is open does not leave the
    // game.
    ui::BackKey(no);
    // Showing the question takes three things: switching on the backdrop, scaling up the box and
    // switching on the buttons. The manager is given references to all of them below; leaving one
    // out would open a question that is invisible or cannot be answered.
    yes.Owner().SetActive(false);
    no.Owner().SetActive(false);
    backdrop.SetActive(false);
    exit.BackGround = Ref<GameObject>(backdrop);
    exit.ExitPanel = Ref<GameObject>(box);
    exit.YesBtn = Ref<GameObject>(yes.Owner());
    exit.NoBtn = Ref<GameObject>(no.Owner());
    return holder;
}

}  // namespace content
