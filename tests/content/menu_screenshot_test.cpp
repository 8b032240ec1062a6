/*
 * Renders the main menu and its panels offscreen, saves the pictures as PNGs and judges them by
 * their pixels and by the canvas rectangles of their elements. A table gives each screen the
 * message that opens it, the elements to look for and those that must stay apart. The fixture owns
 * the engine and the renderer; for each table entry it loads the menu scene afresh, sends the
 * message, runs frames until the opening is over, then takes one picture that serves the colour
 * checks. A separate test compares two pictures to prove that a panel's frame is opaque. Both
 * tests run in landscape and in portrait.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/art/GeneratedSprites.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiLayout.h"
#include "online/LeaderboardManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/desktop/font_locator.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/desktop/png_file.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "screenshot_fixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RgbaImage;
using engine::ScreenRect;
using namespace content::testing;
namespace palette = content::ui::palette;

// Simulated seconds per frame: panels open by the time passed to the engine, so the pictures don't
// depend on how fast the machine draws.
constexpr double kFrame = 1.0 / 60;

// What an element must show: letters of its colour over something else, or a face mostly of
// its colour; `Place` only asks that it lies on the screen.
enum class Shows { Letters, Face, Place };

// One element to look for in a screen's picture. The colour has no say for Place, so those entries
// leave it as {}.
struct Look {
    std::string path;  // from the menu's canvas
    Shows shows;
    Color colour;
};

// A screen of the main menu: the operation that opens it, how long its opening takes, what it
// must show and which of its elements must not overlap.
struct MenuScreen {
    // Stem of the picture's file name, and also the key by which Check recognises
    // "menu_change_name" and "menu_leaderboard". Renaming either of them here alone would drop its
    // preparation step.
    const char* shot;
    const char* object;  // the object whose components get `operation`; none for the menu
    // Null together with `object`: the plain menu needs no message, and Check sends one only when
    // `object` is set.
    const char* operation;
    double seconds;
    std::vector<Look> looks;
    // Paths from the canvas, compared pair by pair. An element and its own child can't both stand
    // here, since the child lies within its parent and would count as an overlap.
    std::vector<std::string> apart;
};

// Builds the table anew on each call. The prefixes end in a slash so that an element's name can be
// added directly; the scene's own spellings, such as "Pannel" and "EixtManager", must be kept, or
// the lookup fails.
std::vector<MenuScreen> Screens() {
    const Color facebook{0.23f, 0.35f, 0.60f, 1}, youtube{0.90f, 0.13f, 0.13f, 1};
    const std::string settings = "SettingPannel/SettingPannelBody/";
    const std::string share = "sharePannel/sharePannelBody/";
    const std::string info = "InfoPannel/SharePanel/";
    const std::string name = "ChangeNamePannel/ChangeNamePannelBody/";
    const std::string board = "LeaderBoardPannel/LeaderBoardPannelBody/";
    // The bare "Tab" is the list's first row.
    const std::string tab = board + "LeaderBoardList/Parent/Tab/";
    const std::string page = "TutorialPannel/TutorialPannelBody/TutorialScreens/Page1/";
    const std::string tutorial = "TutorialPannel/TutorialPannelBody/";
    const std::string exit = "EixtManager/BackGround/ExitPanel/";
    const std::vector<std::string> row = {
        "SettingsButton",  "ShareButton",         "InfoButton", "RateUsButton",
        "MoreGamesButton", "PrivacyPolicyButton", "SocialPlate"};
    // The screen title is the front-end kit's, laid out wider than a portrait screen.
    std::vector<std::string> menuApart = {"NameText",          "ChangeNameButton", "PlayButton",
                                          "LeaderBoardButton", "TutorialButton",   "ExitButton",
                                          "CrossPromotion"};
    // The seven names above and the seven of the row make 14 elements, so the menu alone is
    // checked for 91 pairs.
    menuApart.insert(menuApart.end(), row.begin(), row.end());
    return {
        {"main_menu",
         nullptr,
         nullptr,
         // The cross-promotion tile shows up after four and a half seconds.
         5,
         {{"NameText", Shows::Letters, palette::kText},
          {"PlayButton", Shows::Face, palette::kGood},
          {"PlayButton/Caption", Shows::Letters, palette::kText},
          {"LeaderBoardButton", Shows::Place, {}},
          {"TutorialButton", Shows::Face, palette::kButton},
          {"ChangeNameButton", Shows::Face, palette::kButton},
          {"ExitButton", Shows::Face, palette::kDanger},
          {"SettingsButton", Shows::Face, palette::kButton},
          {"ShareButton", Shows::Face, palette::kButton},
          {"InfoButton", Shows::Face, palette::kButton},
          {"RateUsButton", Shows::Face, palette::kAccent},
          {"MoreGamesButton", Shows::Face, palette::kButton},
          {"PrivacyPolicyButton", Shows::Face, palette::kButton},
          {"SocialPlate", Shows::Face, palette::kButton},
          {"CrossPromotion/Text", Shows::Letters, palette::kAccent},
          {"CrossPromotion/PlayButton", Shows::Face, palette::kGood}},
         menuApart},
        {"menu_settings",
         "MainMenuHandler",
         "SettingsButtonClick",
         1.6,
         {{settings + "Title", Shows::Letters, palette::kAccent},
          {settings + "Sound/Plate", Shows::Face, palette::kButton},
          {settings + "Music/Plate", Shows::Face, palette::kButton},
          {settings + "Vibration/Plate", Shows::Face, palette::kButton},
          {settings + "Vibration/Caption", Shows::Letters, palette::kText},
          {settings + "BackButton", Shows::Face, palette::kGood}},
         {settings + "Title", settings + "Sound", settings + "Music", settings + "Vibration",
          settings + "BackButton"}},
        {"menu_share",
         "MainMenuHandler",
         "ShareButtonClick",
         1,
         {{share + "Title", Shows::Letters, palette::kAccent},
          {share + "Logo/Invite", Shows::Letters, palette::kText},
          {share + "Logo/Site", Shows::Letters, palette::kAccent},
          {share + "BackButton", Shows::Face, palette::kGood}},
         {share + "Title", share + "Logo", share + "BackButton"}},
        {"menu_info",
         "MainMenuHandler",
         "InfoButtonClick",
         1.6,
         {{info + "Title", Shows::Letters, palette::kAccent},
          {info + "CompanyLogo/Name", Shows::Letters, palette::kAccent},
          {info + "FaceBookBtn", Shows::Face, facebook},
          {info + "YoutubeBtn", Shows::Face, youtube},
          {info + "TwitterBtn", Shows::Place, {}},
          {info + "BackBtn", Shows::Face, palette::kDanger}},
         {info + "Title", info + "CompanyLogo", info + "FaceBookBtn", info + "YoutubeBtn",
          info + "TwitterBtn", info + "BackBtn"}},
        {"menu_change_name",
         "ChangeNamePannel",
         // Opened by the menu first (below), then the empty entry is confirmed.
         "SetNamePannel",
         0.5,
         {{name + "Title", Shows::Letters, palette::kAccent},
          {name + "NameField", Shows::Face, palette::kText},
          {name + "NameField/Placeholder", Shows::Letters, {0.45f, 0.48f, 0.58f, 1}},
          {name + "WarningText", Shows::Letters, palette::kDanger},
          {name + "OkButton", Shows::Face, palette::kGood},
          {name + "CloseButton", Shows::Face, palette::kDanger}},
         {name + "Title", name + "NameField", name + "WarningText", name + "OkButton",
          name + "CloseButton"}},
        {"menu_leaderboard",
         "MainMenuHandler",
         "LeaderBoardButtonClick",
         1,
         // Filled first (below) with more rows than the list shows at once.
         {{board + "Title", Shows::Letters, palette::kAccent},
          {tab + "Rank", Shows::Letters, palette::kAccent},
          {tab + "Name", Shows::Letters, palette::kText},
          {tab + "Score", Shows::Letters, palette::kAccent},
          {board + "CloseButton", Shows::Face, palette::kDanger}},
         {board + "Title", board + "LeaderBoardList", board + "CloseButton"}},
        {"menu_tutorial",
         "MainMenuHandler",
         "TutorialButtonClick",
         0.6,
         {{page + "Heading", Shows::Letters, palette::kAccent},
          {page + "Text", Shows::Letters, palette::kText},
          {page + "Picture/planet", Shows::Face, palette::kButton},
          {tutorial + "LeftArrow", Shows::Face, palette::kButton},
          {tutorial + "RightArrow", Shows::Face, palette::kButton},
          {tutorial + "CloseButton", Shows::Face, palette::kDanger}},
         {page + "Heading", page + "Picture", page + "Text", page + "Number",
          tutorial + "LeftArrow", tutorial + "RightArrow", tutorial + "CloseButton"}},
        {"menu_exit",
         "EixtManager",
         "showExitPanel",
         0.8,
         {{exit + "Question", Shows::Letters, palette::kText},
          {exit + "YesBtn", Shows::Face, palette::kDanger},
          {exit + "NoBtn", Shows::Face, palette::kGood}},
         {exit + "Question", exit + "YesBtn", exit + "NoBtn"}},
    };
}

// The real main menu as a run of the game builds it, drawn offscreen at the orientation's
// size.
class MainMenuScreenshots : public ::testing::TestWithParam<Orientation> {
  protected:
    // Needs a renderer and a font before any scene is worth building. A skip or a fatal failure
    // here keeps the test's body from running, so the bodies use `renderer` without a null check.
    // The scenes are only registered; each test loads the menu itself.
    void SetUp() override {
        std::string why;
        renderer =
            content::testing::DrawOffscreen(engine, GetParam().width, GetParam().height, why);
        if (!renderer) GTEST_SKIP() << why;
        ASSERT_FALSE(engine::FindUiFont(false).empty())
            << "the menu's texts need DejaVu Sans: install Debian's fonts-dejavu-core";
        content::RegisterScenes(engine.GetScenes(), {});
    }

    // Steps whole frames until the time is used up, so a part of a frame counts as a full one: 0.5
    // seconds is about 30 frames, and 0.51 seconds is 31.
    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }

    // A missing object ends only this helper, not the caller: Check still goes on to take the
    // picture, which then shows the screen unopened.
    void Send(const char* object, const char* operation) {
        GameObject* target = engine.Find(object, true);
        ASSERT_NE(target, nullptr) << object;
        // Exactly one receiver must answer; 0 would mean that the operation's name no longer
        // matches the scene.
        EXPECT_EQ(target->SendMessage(operation), 1) << operation;
    }

    // The rows of a login's answer, as the backend manager hands them over.
    void FillLeaderboard() {
        // The manager is looked up through its static instance, so this has to run after the menu
        // scene is loaded.
        game::LeaderboardManager* board = game::LeaderboardManager::Instance.Get();
        ASSERT_NE(board, nullptr);
        // Both arrays need an entry for each of the seven rows. The third name and the fifth
        // origin are empty on purpose, so the picture also covers a player without a name and one
        // without an origin.
        const char* names[] = {"Nova", "Orion", "", "Vega", "Lyra", "Atlas", "Cassiopeia"};
        const char* origins[] = {"GooglePlay", "GameCenter", "CustomId",     "GooglePlay",
                                 "",           "GameCenter", "AndroidDevice"};
        std::vector<game::PlayerData> rows;
        // Positions count from 0 and scores fall by 1350 a row, from 9800 down to 1700, so the
        // rows arrive already in ranking order.
        for (int i = 0; i < 7; ++i)
            rows.push_back({names[i], "id" + std::to_string(i), i, 9800 - 1350 * i, origins[i]});
        board->OnLeaderboardReadyEvent("TotalScore", rows);
    }

    // Adds the "Canvas/" prefix and turns a path into its rectangle on the screen. A missing
    // object is recorded as a failure without stopping the test, so the remaining paths are still
    // checked; callers must handle the empty result.
    std::optional<ScreenRect> RectOf(const std::string& path) {
        GameObject* object = engine.Find("Canvas/" + path, true);
        if (!object) {
            ADD_FAILURE() << "no Canvas/" << path;
            return std::nullopt;
        }
        std::optional<ScreenRect> rect = engine::ScreenRectOf(*object);
        EXPECT_TRUE(rect) << path << " is under no canvas";
        return rect;
    }

    // Takes one table entry from a fresh scene to its verdict. The order matters: preparation,
    // opening message, running time, picture, and only then the checks.
    void Check(const MenuScreen& screen) {
        // A fresh load keeps the panel opened for the previous entry out of this picture.
        engine.GetScenes().LoadNow(content::kMainMenuScene);
        Run(0.1);
        // The name panel has to be open before its confirm message arrives. Nothing is typed in
        // between, and the confirmation of the empty entry is what should bring up the warning
        // text.
        if (std::string(screen.shot) == "menu_change_name") {
            Send("MainMenuHandler", "ChangeNameButtonClick");
            Run(0.5);
        }
        // The rows go in before the button's message, so the board opens with them in place.
        if (std::string(screen.shot) == "menu_leaderboard") FillLeaderboard();
        if (screen.object) Send(screen.object, screen.operation);
        Run(screen.seconds);
        RgbaImage image = renderer->Capture();
        // The rectangles are in screen units and are used directly as pixel positions, so a
        // picture of another size would make the checks below meaningless.
        ASSERT_EQ(image.width, GetParam().width);
        ASSERT_EQ(image.height, GetParam().height);
        std::filesystem::create_directories(ORBIT_SHOTS_DIR);
        // For example, "menu_share" in portrait becomes menu_share_portrait.png. The file is
        // written before the elements are judged, so a failing screen still leaves its picture to
        // look at.
        const std::string file =
            std::string(ORBIT_SHOTS_DIR) + "/" + screen.shot + "_" + GetParam().name + ".png";
        EXPECT_EQ(engine::WritePng(file, image), "") << file;
        const ScreenRect whole{0, 0, float(image.width), float(image.height)};
        for (const Look& look : screen.looks) {
            std::optional<ScreenRect> rect = RectOf(look.path);
            if (!rect) continue;
            EXPECT_TRUE(InsideScreen(look.path, *rect, image.width, image.height));
            // The part of the element's pixels close to its colour, with the rectangle cut to the
            // picture first so that an element hanging over the edge is measured only where there
            // are pixels.
            const double share = ShareNear(image, rect->Intersect(whole), look.colour);
            if (look.shows == Shows::Letters) {
                // In a box of 200 by 50, which is 10,000 pixels, letters must colour more than 50
                // and fewer than 6,000, while a face needs more than 4,000. The upper bound for
                // letters catches a box filled with the text's own colour.
                EXPECT_GT(share, 0.005) << look.path << " shows no letters in its colour";
                EXPECT_LT(share, 0.6) << look.path << " is a filled box, not letters";
            } else if (look.shows == Shows::Face) {
                EXPECT_GT(share, 0.4) << look.path << " does not show its colour";
            }
        }
        // Kept in step with `apart`, empty results included, so that index i still names the right
        // path in the failure message.
        std::vector<std::optional<ScreenRect>> rects;
        for (const std::string& path : screen.apart) rects.push_back(RectOf(path));
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                if (!rects[i] || !rects[j]) continue;
                ScreenRect overlap = rects[i]->Intersect(*rects[j]);
                // Neighbours may touch or share less than a pixel in one direction, which rounding
                // in the layout can cause; an overlap of a full pixel both ways fails.
                EXPECT_TRUE(overlap.width < 1 || overlap.height < 1)
                    << screen.apart[i] << " " << Describe(*rects[i]) << " overlaps "
                    << screen.apart[j] << " " << Describe(*rects[j]);
            }
    }

    // Declared before the renderer, so it is destroyed after it: the renderer was made for this
    // engine and must not outlive it.
    engine::Engine engine;
    std::unique_ptr<engine::OffscreenRenderer> renderer;
};

// A fatal failure inside Check returns only from Check, so the other screens are still drawn and
// judged; the trace tells which one failed.
TEST_P(MainMenuScreenshots, MenuAndEachPanelAreReadableAndUncluttered) {
    for (const MenuScreen& screen : Screens()) {
        SCOPED_TRACE(screen.shot);
        Check(screen);
    }
}

// The settings panel drawn over the menu and over the same menu without its buttons: where
// the panel's frame lies over them, nothing of them shows through.
TEST_P(MainMenuScreenshots, APanelHidesTheMenuButtonsBehindItsFrame) {
    engine.GetScenes().LoadNow(content::kMainMenuScene);
    Run(0.1);
    Send("MainMenuHandler", "SettingsButtonClick");
    Run(2);
    std::optional<ScreenRect> body = RectOf("SettingPannel/SettingPannelBody");
    std::optional<ScreenRect> play = RectOf("PlayButton");
    ASSERT_TRUE(body && play);
    const ScreenRect behind = body->Intersect(*play);
    // Without this the test could pass for nothing: with no shared area the loop below compares no
    // pixel and `worst` stays 0.
    ASSERT_GT(behind.width * behind.height, 1000) << "the play button is not behind the panel";
    // No frame is run between the two captures, so animations stand still and the hidden elements
    // are the only change between the pictures.
    RgbaImage over = renderer->Capture();
    for (const char* button : {"PlayButton", "LeaderBoardButton", "TutorialButton", "NameText"})
        if (GameObject* object = engine.Find(std::string("Canvas/") + button))
            object->SetActive(false);
    RgbaImage bare = renderer->Capture();
    int worst = 0;
    // Rounding the start up and the end down keeps to pixels wholly inside the shared area: from
    // 100.4 with a width of 50, x runs from 101 to 149. Edge pixels blended with the surroundings
    // would give false differences.
    for (int y = int(std::ceil(behind.y)); y < int(behind.y + behind.height); ++y)
        for (int x = int(std::ceil(behind.x)); x < int(behind.x + behind.width); ++x) {
            Rgb a = PixelAt(over, x, y), b = PixelAt(bare, x, y);
            // Keeps the largest difference in a single channel instead of an average, so even one
            // pixel showing the button through the frame is enough to fail.
            worst =
                std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 3) << "the play button shows through the settings panel's frame";
}

// The orientation's name ends the test's name as well as the picture's file name, so it must be
// unique and made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Orientations, MainMenuScreenshots,
                         ::testing::Values(Orientation{"landscape", 1280, 720},
                                           Orientation{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
