#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "content/scenes/Scenes.h"
#include "content/scenes/UiLayout.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/text.h"
#include "screenshot_fixture.h"

namespace {

using namespace content::testing;
namespace palette = content::ui::palette;

constexpr Color kSoftText{0.78f, 0.82f, 0.92f, 1};

// The splash and the loading screen as a run brings them up; paths are from their canvas.
class SplashScreenshots : public ScreenshotTest {
  protected:
    SplashScreenshots() : ScreenshotTest("Canvas/") {}

    void Open(const char* scene, content::StartSelection start) {
        content::RegisterScenes(engine.GetScenes(), start);
        engine.GetScenes().LoadNow(scene);
    }

    // The bar fills from the left: its colour up to about `fill`, the dark back beyond.
    void CheckBar(const RgbaImage& image, float fill) {
        std::optional<ScreenRect> bar = RectOf("LoadingBar");
        ASSERT_TRUE(bar);
        EXPECT_TRUE(InsideScreen("LoadingBar", *bar));
        auto part = [&](float from, float to) {
            return ScreenRect{bar->x + bar->width * from, bar->y, bar->width * (to - from),
                              bar->height};
        };
        EXPECT_GT(ShareNear(image, part(0.02f, fill - 0.05f), palette::kGood), 0.8);
        EXPECT_LT(ShareNear(image, part(fill + 0.05f, 1), palette::kGood), 0.05);
    }
};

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
    GameObject* what = engine.Find("Canvas/LoadingWhat");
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
    EXPECT_NE(engine.Find("Mode2Level7Planet"), nullptr) << "the selected level is up";
}

INSTANTIATE_TEST_SUITE_P(Orientations, SplashScreenshots, PhoneOrientations(), OrientationName);

}  // namespace
