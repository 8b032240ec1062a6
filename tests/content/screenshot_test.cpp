#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/scenes/UiLayout.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "screenshot_fixture.h"

namespace {

using namespace content::testing;
using engine::Vector2;
namespace palette = content::ui::palette;

// The share of the rectangle's pixels whose brightness (0 to 255) lies in [low, high].
double ShareOfLuma(const RgbaImage& image, const ScreenRect& r, int low, int high) {
    int inside = 0, total = 0;
    for (int y = int(std::ceil(r.y)); y < int(r.y + r.height); ++y)
        for (int x = int(std::ceil(r.x)); x < int(r.x + r.width); ++x) {
            int luma = PixelAt(image, x, y).Luma();
            inside += luma >= low && luma <= high;
            ++total;
        }
    return total ? double(inside) / total : 0;
}

// The brightness (0 to 255) below which the given share of the rectangle's pixels lies.
int LumaAtShare(const RgbaImage& image, const ScreenRect& r, double share) {
    std::vector<int> lumas;
    for (int y = int(std::ceil(r.y)); y < int(r.y + r.height); ++y)
        for (int x = int(std::ceil(r.x)); x < int(r.x + r.width); ++x)
            lumas.push_back(PixelAt(image, x, y).Luma());
    if (lumas.empty()) return 0;
    std::sort(lumas.begin(), lumas.end());
    return lumas[std::min(lumas.size() - 1, size_t(share * double(lumas.size())))];
}

// The part of a rectangle between two fractions of its width.
ScreenRect Columns(const ScreenRect& r, float from, float to) {
    return {r.x + r.width * from, r.y, r.width * (to - from), r.height};
}

// An outcome panel: the HUD operation that opens it and what it must show.
struct Outcome {
    const char* shot;
    int mode;
    const char* operation;
    const char* panel;
    Color titleColour;
    std::vector<std::pair<const char*, Color>> buttons;
};

// The real gameplay scene, drawn offscreen at the orientation's size; paths are from the HUD.
class GamePlayScreenshots : public ScreenshotTest {
  protected:
    GamePlayScreenshots() : ScreenshotTest("HUD/") {}

    // Starts the level straight into the gameplay scene, waits for the opening eye to open
    // and, unless asked to keep it, closes the objective panel with its OK.
    void Play(int mode, int level, bool keepObjective = false) {
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(content::kGamePlayScene);
        GameObject* eye = engine.Find("HUD/EyeOpener", true);
        ASSERT_NE(eye, nullptr);
        // The eye takes ten real seconds; a little over that bounds the wait.
        for (int frame = 0; eye->ActiveSelf() && frame < 12 * 60; ++frame) engine.Frame(kFrame);
        ASSERT_FALSE(eye->ActiveSelf()) << "the opening eye is still shut";
        if (!keepObjective) {
            Hud("ObjectPannelOKBtnClick");
            Run(0.5);
        }
    }

    // Calls the HUD's operation by name, as its buttons and the level's events do.
    void Hud(const char* operation) {
        GameObject* hud = engine.Find("HUD");
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(hud->SendMessage(operation), 1) << operation;
    }

    // Opens the panel mid-level, waits for its buttons and checks its title and buttons.
    void ShowOutcome(const Outcome& outcome) {
        Play(outcome.mode, 5);
        if (HasFatalFailure()) return;
        Hud(outcome.operation);
        // The panel pops in a quarter second, then its buttons fill one after another.
        Run(1.5);
        RgbaImage image = Shoot(outcome.shot);
        const std::string body = std::string(outcome.panel) + "/" + outcome.panel + "Body/";
        std::vector<Look> looks = {{body + "Title", Shows::Letters, outcome.titleColour}};
        std::vector<std::string> paths = {body + "Title"};
        for (const auto& [name, colour] : outcome.buttons) {
            looks.push_back({body + name, Shows::Face, colour});
            paths.push_back(body + name);
        }
        CheckLooks(image, looks);
        CheckApart(paths);
    }
};

TEST_P(GamePlayScreenshots, LaserHudShowsDamageBarButtonsAndCountdown) {
    Play(1, 4);
    if (HasFatalFailure()) return;
    // Four counted planet hits, as the laser leaves the bar mid-level.
    GameObject* bar = Object("vUi1/healthBar");
    ASSERT_NE(bar, nullptr);
    bar->GetComponent<engine::Image>()->SetFillAmount(0.4f);
    RgbaImage image = Shoot("mode1_hud");
    CheckLooks(image, {
                          {"vUi1/healthBarLabel", Shows::Letters, palette::kText},
                          {"vUi1/PauseButton", Shows::Face, palette::kButton},
                          {"vUi1/SettingButton", Shows::Face, palette::kButton},
                          {"vUi1/SlowMotionButton", Shows::Face, palette::kAccent},
                          {"vUi1/Cashtxt", Shows::Letters, palette::kAccent},
                          {"vUi1/ScoreTxt", Shows::Letters, palette::kText},
                          {"TimeHandler", Shows::Letters, palette::kText},
                      });
    std::optional<ScreenRect> fill = RectOf("vUi1/healthBar");
    ASSERT_TRUE(fill);
    EXPECT_TRUE(InsideScreen("vUi1/healthBar", *fill));
    // The bar fills from the left: red up to 0.4 of it, the dark back beyond.
    EXPECT_GT(ShareNear(image, Columns(*fill, 0.02f, 0.36f), palette::kDanger), 0.8);
    EXPECT_LT(ShareNear(image, Columns(*fill, 0.45f, 1), palette::kDanger), 0.05);
    CheckApart({"vUi1/healthBarBack", "vUi1/healthBarLabel", "vUi1/PauseButton",
                "vUi1/SettingButton", "vUi1/SlowMotionButton", "vUi1/Cashtxt", "vUi1/ScoreTxt",
                "TimeHandler"});
}

TEST_P(GamePlayScreenshots, RocketHudShowsTargetsCounterAndFireButton) {
    Play(2, 3);
    if (HasFatalFailure()) return;
    // A message line as long as the game's longest, popped in.
    GameObject* hud = engine.Find("HUD");
    ASSERT_NE(hud, nullptr);
    hud->GetComponent<game::UIManager>()->OpenExceptionText(
        "The camera has seen you! Hide behind the planet before it looks again.");
    Run(0.5);
    RgbaImage image = Shoot("mode2_hud");
    CheckLooks(image, {
                          {"vUi2/TargetsLabel", Shows::Letters, palette::kText},
                          {"vUi2/TargetEnemies", Shows::Letters, palette::kAccent},
                          {"vUi2/FireButton", Shows::Face, palette::kDanger},
                          {"vUi2/FireButton/Caption", Shows::Letters, palette::kText},
                          {"vUi2/PauseButton", Shows::Face, palette::kButton},
                          {"vUi2/SettingButton", Shows::Face, palette::kButton},
                          {"vUi2/SlowMotionButton", Shows::Face, palette::kAccent},
                          {"TimeHandler", Shows::Letters, palette::kText},
                          {"ExceptionText", Shows::Letters, palette::kAccent},
                      });
    CheckApart({"vUi2/TargetsBack", "vUi2/FireButton", "vUi2/PauseButton", "vUi2/SettingButton",
                "vUi2/SlowMotionButton", "vUi2/Cashtxt", "vUi2/ScoreTxt", "TimeHandler"});
    // The crosshair in the middle reads on the planet behind it: light lines on a dark rim.
    ScreenRect middle{float(GetParam().width) / 2 - 40, float(GetParam().height) / 2 - 40, 80, 80};
    EXPECT_GT(ShareOfLuma(image, middle, 210, 255), 0.03) << "no light crosshair lines";
    EXPECT_GT(ShareOfLuma(image, middle, 0, 40), 0.03) << "no dark rim round the crosshair";
}

TEST_P(GamePlayScreenshots, CountdownStaysReadableOverAnyBackground) {
    Play(2, 3);
    if (HasFatalFailure()) return;
    std::optional<ScreenRect> countdown = RectOf("TimeHandler");
    engine::Camera* camera = engine::Camera::Main(engine);
    ASSERT_TRUE(countdown && camera);
    // The worst that can pass behind the digits (a moon, the sky's bright band): plain white.
    Vector2 middle = countdown->Center();
    GameObject& white = engine.CreateObject("WhiteBehindCountdown");
    white.SetPosition(camera->ScreenToWorldPoint({middle.x, middle.y, 20}));
    white.SetLocalScale({12, 6, 0.1f});
    white.AddComponent<engine::MeshRenderer>(
        engine::PrimitiveType::Cube,
        std::make_shared<engine::Material>("White", Color::White(), false));
    Run(kFrame);
    RgbaImage image = Shoot("countdown_over_white");
    // White digits on a ground dark enough to stand out from.
    EXPECT_GE(LumaAtShare(image, *countdown, 0.98), 230) << "no white digits";
    EXPECT_LE(LumaAtShare(image, *countdown, 0.5), 128) << "the digits stand on a light ground";
}

TEST_P(GamePlayScreenshots, ObjectivePanelShowsTheLevelsTextAndOk) {
    // Level 1 has the longest objective text of the table.
    Play(1, 1, true);
    if (HasFatalFailure()) return;
    RgbaImage image = Shoot("objective");
    CheckLooks(
        image,
        {
            {"ObjectivePannel/ObjectivePannelBody", Shows::Face, palette::kPanel},
            {"ObjectivePannel/ObjectivePannelBody/ObjectiveText", Shows::Letters, palette::kText},
            {"ObjectivePannel/ObjectivePannelBody/ObjectiveOkButton", Shows::Face, palette::kGood},
        });
}

TEST_P(GamePlayScreenshots, PausePanelShowsItsButtonsAtRest) {
    Play(1, 2);
    if (HasFatalFailure()) return;
    Hud("OnGamePausePannelShow");
    // The body pops, then the three buttons one after another: a second and a quarter.
    Run(1.6);
    RgbaImage image = Shoot("pause");
    const std::string body = "PausePannel/PausePannelBody/";
    CheckLooks(image, {
                          {"PausePannel/PausePannelBody", Shows::Face, palette::kPanel},
                          {body + "Title", Shows::Letters, palette::kText},
                          {body + "Resume", Shows::Face, palette::kGood},
                          {body + "Resume/Caption", Shows::Letters, palette::kText},
                          {body + "Restart", Shows::Face, palette::kButton},
                          {body + "MainMenu", Shows::Face, palette::kButton},
                      });
    CheckApart({body + "Title", body + "Resume", body + "Restart", body + "MainMenu"});
}

TEST_P(GamePlayScreenshots, SettingPanelShowsSwitchesSliderAndBack) {
    Play(1, 3);
    if (HasFatalFailure()) return;
    Hud("OnSettingButtonClick");
    Run(0.5);
    RgbaImage image = Shoot("settings");
    const std::string body = "SettingPanel/SettingPanelBody/";
    CheckLooks(image, {
                          {body + "Title", Shows::Letters, palette::kText},
                          {body + "MusicButton", Shows::Face, palette::kButton},
                          {body + "EffectsButton", Shows::Face, palette::kButton},
                          {body + "SensLabel", Shows::Letters, palette::kText},
                          {body + "SettingBackButton", Shows::Face, palette::kGood},
                      });
    std::optional<ScreenRect> slider = RectOf(body + "SensSlider");
    std::optional<ScreenRect> fill = RectOf(body + "SensSlider/Fill");
    ASSERT_TRUE(slider && fill);
    EXPECT_TRUE(InsideScreen("SensSlider", *slider));
    // The value's fill lies within its track, the knob on the track's middle line.
    EXPECT_TRUE(fill->x >= slider->x - 0.5f && fill->y >= slider->y - 0.5f &&
                fill->x + fill->width <= slider->x + slider->width + 0.5f &&
                fill->y + fill->height <= slider->y + slider->height + 0.5f)
        << "the fill " << Describe(*fill) << " leaves the track " << Describe(*slider);
    std::optional<ScreenRect> knob = RectOf(body + "SensSlider/Handle");
    ASSERT_TRUE(knob);
    EXPECT_NEAR(knob->Center().y, slider->Center().y, 0.5f);
    CheckApart({body + "Title", body + "MusicButton", body + "SensLabel", body + "SensSlider",
                body + "SettingBackButton"});
}

TEST_P(GamePlayScreenshots, CompletionPanelShowsGreenTitleAndFilledButtons) {
    ShowOutcome({"level_complete",
                 1,
                 "OnLevelCompletePannelShow",
                 "LevelCompletePannel",
                 palette::kGood,
                 {{"NextLevelBtn", palette::kGood},
                  {"RestartBtn", palette::kButton},
                  {"MainMenuBtn", palette::kButton}}});
}

TEST_P(GamePlayScreenshots, FailurePanelShowsRedTitleAndFilledButtons) {
    ShowOutcome({"level_failed",
                 2,
                 "OnLevelFailedPannelShow",
                 "LevelFailedPannel",
                 palette::kDanger,
                 {{"RestartBtn", palette::kButton},
                  {"MainMenuBtn", palette::kButton},
                  {"WatchVideoButton", palette::kAccent}}});
}

INSTANTIATE_TEST_SUITE_P(Orientations, GamePlayScreenshots, PhoneOrientations(), OrientationName);

}  // namespace
