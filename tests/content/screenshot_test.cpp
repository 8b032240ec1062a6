#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/UiKit.h"
#include "content/art/GeneratedSprites.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/desktop/font_locator.h"
#include "platform/desktop/offscreen_fixture.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/desktop/png_file.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RgbaImage;
using engine::ScreenRect;
using engine::Vector2;
using engine::testing::PixelAt;
using engine::testing::Rgb;
namespace palette = content::ui::palette;

constexpr double kFrame = 1.0 / 60;

struct Orientation {
    const char* name;
    int width, height;
};

void PrintTo(const Orientation& o, std::ostream* out) {
    *out << o.name << " " << o.width << "x" << o.height;
}

Rgb ToRgb(Color c) {
    auto channel = [](float v) {
        return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

// The share of the rectangle's pixels within `tolerance` of the colour, per channel.
double ShareNear(const RgbaImage& image, const ScreenRect& r, Color colour, int tolerance = 40) {
    Rgb want = ToRgb(colour);
    int near = 0, total = 0;
    for (int y = int(std::ceil(r.y)); y < int(r.y + r.height); ++y)
        for (int x = int(std::ceil(r.x)); x < int(r.x + r.width); ++x) {
            near += engine::testing::Near(PixelAt(image, x, y), want, tolerance);
            ++total;
        }
    return total ? double(near) / total : 0;
}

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

std::string Describe(const ScreenRect& r) {
    return "(" + std::to_string(int(r.x)) + ", " + std::to_string(int(r.y)) + ") " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height));
}

// What an element must show in the picture.
enum class Shows {
    Letters,  // a text in its colour over something else: neither absent nor a filled box
    Face,     // a widget mostly of its colour (a button with an icon or caption on top)
};

struct Look {
    std::string path;  // from the HUD canvas
    Shows shows;
    Color colour;
};

// An outcome panel: the HUD operation that opens it and what it must show.
struct Outcome {
    const char* shot;
    int mode;
    const char* operation;
    const char* panel;
    Color titleColour;
    std::vector<std::pair<const char*, Color>> buttons;
};

// The real gameplay scene as a run of the game sets it up (the runner's services, the
// memory preference store for SQLite's), drawn offscreen at the orientation's size.
class GamePlayScreenshots : public ::testing::TestWithParam<Orientation> {
  protected:
    void SetUp() override {
        engine::Screen::Of(engine).SetSize(GetParam().width, GetParam().height);
        engine.System<engine::InputSystem>();
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        engine.SetService<engine::SpriteSource>(std::make_unique<content::GeneratedSprites>());
        std::string why;
        renderer = engine::OffscreenRenderer::Create(engine, why);
        if (!renderer)
            GTEST_SKIP() << "no offscreen OpenGL here, so nothing can be drawn (" << why
                         << "); Mesa's EGL and llvmpipe (libegl-mesa0, libgl1-mesa-dri) provide it";
        ASSERT_FALSE(engine::FindUiFont(false).empty())
            << "the HUD's texts need DejaVu Sans: install Debian's fonts-dejavu-core";
    }

    void Run(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) engine.Frame(kFrame);
    }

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

    GameObject* Object(const std::string& path) {
        GameObject* object = engine.Find(root + path, true);
        EXPECT_NE(object, nullptr) << "no " << root << path;
        return object;
    }

    std::optional<ScreenRect> RectOf(const std::string& path) {
        GameObject* object = Object(path);
        if (!object) return std::nullopt;
        std::optional<ScreenRect> rect = engine::ScreenRectOf(*object);
        EXPECT_TRUE(rect) << path << " is under no canvas";
        return rect;
    }

    // Draws the frame, writes it as shots/NAME_ORIENTATION.png and checks that it is the
    // screen's size and not one flat colour.
    RgbaImage Shoot(const std::string& name) {
        RgbaImage image = renderer->Capture();
        EXPECT_EQ(image.width, GetParam().width);
        EXPECT_EQ(image.height, GetParam().height);
        if (image.Empty()) return image;
        std::filesystem::create_directories(ORBIT_SHOTS_DIR);
        std::string file =
            std::string(ORBIT_SHOTS_DIR) + "/" + name + "_" + GetParam().name + ".png";
        EXPECT_EQ(engine::WritePng(file, image), "") << file;
        int darkest = 255, brightest = 0;
        for (int y = 0; y < image.height; y += 5)
            for (int x = 0; x < image.width; x += 5) {
                int luma = PixelAt(image, x, y).Luma();
                darkest = std::min(darkest, luma);
                brightest = std::max(brightest, luma);
            }
        EXPECT_GT(brightest - darkest, 120) << name << " is blank";
        return image;
    }

    ::testing::AssertionResult InsideScreen(const std::string& path, const ScreenRect& r) {
        const float w = float(GetParam().width), h = float(GetParam().height), slack = 0.5f;
        if (r.width > 0 && r.height > 0 && r.x >= -slack && r.y >= -slack &&
            r.x + r.width <= w + slack && r.y + r.height <= h + slack)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << path << " at " << Describe(r) << " is not inside the " << GetParam().width << "x"
               << GetParam().height << " screen";
    }

    // Every element lies inside the screen and shows what it must.
    void CheckLooks(const RgbaImage& image, const std::vector<Look>& looks) {
        for (const Look& look : looks) {
            std::optional<ScreenRect> rect = RectOf(look.path);
            if (!rect) continue;
            EXPECT_TRUE(InsideScreen(look.path, *rect));
            double share =
                ShareNear(image, rect->Intersect({0, 0, float(image.width), float(image.height)}),
                          look.colour);
            if (look.shows == Shows::Letters) {
                EXPECT_GT(share, 0.005) << look.path << " shows no letters in its colour";
                EXPECT_LT(share, 0.6) << look.path << " is a filled box, not letters";
            } else {
                EXPECT_GT(share, 0.4) << look.path << " does not show its colour";
            }
        }
    }

    // No two of the elements share any of the screen: a HUD that overlaps is cramped.
    void CheckApart(const std::vector<std::string>& paths) {
        std::vector<std::optional<ScreenRect>> rects;
        for (const std::string& path : paths) rects.push_back(RectOf(path));
        for (size_t i = 0; i < paths.size(); ++i)
            for (size_t j = i + 1; j < paths.size(); ++j) {
                if (!rects[i] || !rects[j]) continue;
                ScreenRect overlap = rects[i]->Intersect(*rects[j]);
                EXPECT_TRUE(overlap.width < 1 || overlap.height < 1)
                    << paths[i] << " " << Describe(*rects[i]) << " overlaps " << paths[j] << " "
                    << Describe(*rects[j]);
            }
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

    engine::Engine engine;
    std::unique_ptr<engine::OffscreenRenderer> renderer;
    // Where the element paths start.
    std::string root = "HUD/";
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
                          {"TimeHandler", Shows::Letters, palette::kText},
                      });
    std::optional<ScreenRect> fill = RectOf("vUi1/healthBar");
    ASSERT_TRUE(fill);
    EXPECT_TRUE(InsideScreen("vUi1/healthBar", *fill));
    // The bar fills from the left: red up to 0.4 of it, the dark back beyond.
    EXPECT_GT(ShareNear(image, Columns(*fill, 0.02f, 0.36f), palette::kDanger), 0.8);
    EXPECT_LT(ShareNear(image, Columns(*fill, 0.45f, 1), palette::kDanger), 0.05);
    CheckApart({"vUi1/healthBarBack", "vUi1/healthBarLabel", "vUi1/PauseButton",
                "vUi1/SettingButton", "vUi1/SlowMotionButton", "vUi1/Cashtxt", "TimeHandler"});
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
                "vUi2/SlowMotionButton", "vUi2/Cashtxt", "TimeHandler"});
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

INSTANTIATE_TEST_SUITE_P(Orientations, GamePlayScreenshots,
                         ::testing::Values(Orientation{"landscape", 1280, 720},
                                           Orientation{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

// The screens between the others, as a run brings them up; paths from their canvas.
class SplashScreenshots : public GamePlayScreenshots {
  protected:
    void Open(const char* scene, content::StartSelection start) {
        root = "Canvas/";
        content::RegisterScenes(engine.GetScenes(), start);
        engine.GetScenes().LoadNow(scene);
    }

    // The bar fills from the left: its colour up to about `fill`, the dark back beyond.
    void CheckBar(const RgbaImage& image, float fill) {
        std::optional<ScreenRect> bar = RectOf("LoadingBar");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(InsideScreen("LoadingBar", *bar));
        EXPECT_GT(ShareNear(image, Columns(*bar, 0.02f, fill - 0.05f), palette::kGood), 0.8);
        EXPECT_LT(ShareNear(image, Columns(*bar, fill + 0.05f, 1), palette::kGood), 0.05);
    }
};

constexpr Color kSoftText{0.78f, 0.82f, 0.92f, 1};

TEST_P(SplashScreenshots, SplashShowsTitleTaglineAndItsBarFilling) {
    Open(content::kSplashScene, {});
    // Half of the five seconds: the out-quad fill stands at three quarters.
    Run(2.5);
    ASSERT_EQ(engine.GetScenes().ActiveName(), content::kSplashScene);
    RgbaImage image = Shoot("splash");
    CheckLooks(image, {{"Title", Shows::Letters, palette::kAccent},
                       {"Tagline", Shows::Letters, kSoftText}});
    CheckBar(image, 0.75f);
    CheckApart({"Title", "Tagline", "Planet", "Moon", "LoadingBarBack"});
}

TEST_P(SplashScreenshots, LoadingScreenShowsWhatLoadsAndTheLoadsProgress) {
    Open(content::kLoadingScene, {2, 7});
    // A level a frame: after ten of the twenty steps the bar is half full.
    for (int frame = 0; frame < 11; ++frame) engine.Frame(kFrame);
    ASSERT_EQ(engine.GetScenes().ActiveName(), content::kLoadingScene);
    RgbaImage image = Shoot("loading");
    GameObject* what = Object("LoadingWhat");
    ASSERT_NE(what, nullptr);
    EXPECT_EQ(what->GetComponent<engine::Text>()->text, "ROCKET MODE  \u00b7  LEVEL 7");
    CheckLooks(image, {{"Title", Shows::Letters, palette::kAccent},
                       {"LoadingWhat", Shows::Letters, palette::kText},
                       {"LoadingTip", Shows::Letters, kSoftText}});
    CheckBar(image, 0.5f);
    CheckApart({"Title", "Planet", "Moon", "LoadingWhat", "LoadingTip", "LoadingBarBack"});
    for (int frame = 0; frame < 40 && engine.GetScenes().ActiveName() != content::kGamePlayScene;
         ++frame)
        engine.Frame(kFrame);
    ASSERT_EQ(engine.GetScenes().ActiveName(), content::kGamePlayScene);
    engine.Frame(kFrame);
    GameObject* planet = engine.Find("Mode2Level7Planet");
    ASSERT_NE(planet, nullptr) << "the selected level is up";
}

INSTANTIATE_TEST_SUITE_P(Orientations, SplashScreenshots,
                         ::testing::Values(Orientation{"landscape", 1280, 720},
                                           Orientation{"portrait", 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
