#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/Scenes.h"
#include "content/scenes/UiLayout.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "screenshot_fixture.h"

namespace {

using namespace content::testing;
namespace palette = content::ui::palette;

// The ads a player meets, over the real scenes: every unit fills a tenth of a second after
// its load, except those `empty` names.
engine::AdTestConfig AdsFilling(const std::vector<std::string>& empty = {}) {
    engine::AdTestConfig config;
    config.loadLatency = 0.1;
    for (const std::string& unit : empty) config.units[unit].fillChance = 0;
    return config;
}

class AdScreenshots : public ScreenshotTest {
  protected:
    AdScreenshots() : ScreenshotTest("") {}

    // Replaces the default networks by ones configured as the test needs, before any scene.
    void UseAds(const engine::AdTestConfig& config) {
        engine.SetService<engine::UnitAdNetwork>(
            std::make_unique<engine::SimulatedUnitNetwork>(engine, config));
        engine.SetService<engine::PlacementAdNetwork>(
            std::make_unique<engine::SimulatedPlacementNetwork>(engine, config));
    }

    void Open(const char* scene, int mode = 1, int level = 1) {
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(scene);
    }

    // Level 2 of the laser mode, past its opening eye and objective, with the pause button
    // just pressed.
    void PauseALevel() {
        Open(content::kGamePlayScene, 1, 2);
        Run(11);
        Hud("ObjectPannelOKBtnClick");
        Run(0.5);
        Hud("OnGamePausePannelShow");
    }

    void Hud(const char* operation) {
        engine::GameObject* hud = engine.Find("HUD");
        ASSERT_NE(hud, nullptr);
        ASSERT_EQ(hud->SendMessage(operation), 1) << operation;
    }
};

TEST_P(AdScreenshots, MainMenuBannerSitsBelowTheMenusButtons) {
    UseAds(AdsFilling());
    Open(content::kMainMenuScene);
    Run(1);
    RgbaImage image = Shoot("ads_main_menu");
    CheckApart({"AdOverlay/AdBanner", "Canvas/SettingsButton", "Canvas/RateUsButton",
                "Canvas/PrivacyPolicyButton", "Canvas/SocialPlate"});
    std::optional<ScreenRect> banner = RectOf("AdOverlay/AdBanner");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(InsideScreen("AdOverlay/AdBanner", *banner));
    EXPECT_LT(banner->y, 1) << "the small banner is not at the bottom";
}

TEST_P(AdScreenshots, PausePanelKeepsItsButtonsBesideTheBigBanner) {
    // Nothing to show as an interstitial once the buttons are in: the picture is the panel.
    UseAds(AdsFilling(
        {"default", "orbit-interstitial-1", "orbit-interstitial-2", "orbit-interstitial-3"}));
    PauseALevel();
    Run(1.6);
    RgbaImage image = Shoot("ads_pause_big_banner");
    std::optional<ScreenRect> banner = RectOf("AdOverlay/AdMediumRectangle");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(InsideScreen("AdOverlay/AdMediumRectangle", *banner));
    const std::string body = "HUD/PausePannel/PausePannelBody/";
    CheckLooks(image, {
                          {body + "Resume", Shows::Face, palette::kGood},
                          {body + "Restart", Shows::Face, palette::kButton},
                          {body + "MainMenu", Shows::Face, palette::kButton},
                      });
}

TEST_P(AdScreenshots, AnInterstitialCoversTheGameWithItsCloseButton) {
    UseAds(AdsFilling());
    PauseALevel();
    Run(2);
    RgbaImage image = Shoot("ads_interstitial");
    std::optional<ScreenRect> close = RectOf("AdOverlay/AdInterstitial/CloseButton");
    ASSERT_TRUE(close);
    EXPECT_TRUE(InsideScreen("AdOverlay/AdInterstitial/CloseButton", *close));
    std::optional<ScreenRect> resume = RectOf("HUD/PausePannel/PausePannelBody/Resume");
    ASSERT_TRUE(resume);
    EXPECT_LT(ShareNear(image, *resume, palette::kGood), 0.1)
        << "the game's buttons show through the interstitial";
}

INSTANTIATE_TEST_SUITE_P(Orientations, AdScreenshots, PhoneOrientations(), OrientationName);

}  // namespace
