/*
 * Tests the simulated unit network's banners in a headless scene: where they sit, how long they
 * stay, what they are drawn under and what replaces them. A test creates a view, calls LoadAd and
 * steps the engine past the load delay, because the banner object under "AdOverlay" appears only
 * once a load has filled. That object goes away with the view returned by CreateBanner, so a test
 * holds the view for as long as it needs the banner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad_scene.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ui/text.h"

using namespace engine;

namespace {

struct PlaceCase {
    AdSize size;
    AdPosition position;
    int width, height;
    const char* name;
    // Where the rectangle's bottom-left corner lands on a 1280x720 screen.
    float x, y;
};

}  // namespace

// The corners follow from the sizes. A banner here is 480 by 75 pixels, or 320 by 50 points:
// centred, x is (1280 - 480) / 2 = 400, at the right 1280 - 480 = 800, and at the top y is 720 -
// 75 = 645. The medium rectangle is 450 by 375 pixels, so on the 720 wide screen x is (720 - 450)
// / 2 = 135.
TEST(UnitNetworkBanner, SitsAtItsPositionInPointsOfTheShorterSide) {
    // 720 pixels on the shorter side are 480 points: a point is 1.5 pixels.
    const std::vector<PlaceCase> table = {
        {AdSize::Banner, AdPosition::Top, 1280, 720, "AdBanner", 400, 645},
        {AdSize::Banner, AdPosition::Bottom, 1280, 720, "AdBanner", 400, 0},
        {AdSize::Banner, AdPosition::TopLeft, 1280, 720, "AdBanner", 0, 645},
        {AdSize::Banner, AdPosition::TopRight, 1280, 720, "AdBanner", 800, 645},
        {AdSize::Banner, AdPosition::BottomLeft, 1280, 720, "AdBanner", 0, 0},
        {AdSize::Banner, AdPosition::BottomRight, 1280, 720, "AdBanner", 800, 0},
        {AdSize::Banner, AdPosition::Center, 1280, 720, "AdBanner", 400, 322.5f},
        {AdSize::MediumRectangle, AdPosition::TopLeft, 1280, 720, "AdMediumRectangle", 0, 345},
        {AdSize::MediumRectangle, AdPosition::Bottom, 720, 1280, "AdMediumRectangle", 135, 0},
    };
    for (const PlaceCase& row : table) {
        SCOPED_TRACE(std::string(row.name) + " at " +
                     std::to_string(static_cast<int>(row.position)) + " on " +
                     std::to_string(row.width) + "x" + std::to_string(row.height));
        AdScene s;
        // The size replaces the scene's 1280x720 before the banner exists. The shorter side is 720
        // in the portrait row too, so the factor 1.5 below holds for every row.
        Screen::Of(s.engine).SetSize(row.width, row.height);
        auto banner = s.units.CreateBanner("banner-unit", row.size, row.position);
        banner->LoadAd({});
        s.StepSeconds(0.6);
        GameObject* shown = s.Find(std::string("AdOverlay/") + row.name);
        ASSERT_TRUE(shown && shown->ActiveInHierarchy());
        const ScreenRect rect = ScreenRectOf(*shown).value();
        const Vector2 points = AdOverlay::BannerPoints(row.size);
        EXPECT_FLOAT_EQ(rect.width, points.x * 1.5f);
        EXPECT_FLOAT_EQ(rect.height, points.y * 1.5f);
        EXPECT_FLOAT_EQ(rect.x, row.x);
        EXPECT_FLOAT_EQ(rect.y, row.y);
        auto* label = shown->FindChild("AdLabel")->GetComponent<Text>();
        EXPECT_NE(label->text.find("banner-unit"), std::string::npos);
    }
}

TEST(UnitNetworkBanner, ShowsFromItsLoadAcrossSceneLoadsUntilHiddenOrDestroyed) {
    AdScene s;
    auto banner = s.units.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    // The two waits bracket the load: after 0.4 s it is still pending, after 0.6 s in total it is
    // done.
    s.StepSeconds(0.4);
    EXPECT_FALSE(s.Find("AdBanner")) << "shown before its load";
    s.StepSeconds(0.2);
    EXPECT_TRUE(s.Shown("AdOverlay/AdBanner"));
    s.engine.GetScenes().Load("Second");
    s.Step(2);
    EXPECT_TRUE(s.Shown("AdOverlay/AdBanner")) << "a scene load took the banner";
    banner->Hide();
    // Hide and Show take effect at once, without a frame in between, while destroying the view
    // needs one step before its object is gone.
    EXPECT_FALSE(s.Shown("AdOverlay/AdBanner"));
    banner->Show();
    EXPECT_TRUE(s.Shown("AdOverlay/AdBanner"));
    banner.reset();
    s.Step();
    EXPECT_FALSE(s.Find("AdBanner")) << "the view object went, its banner stayed";
}

TEST(UnitNetworkBanner, HiddenBeforeItsLoadStaysHiddenAndNoFillShowsNothing) {
    AdTestConfig config;
    config.units["empty-unit"].fillChance = 0;
    AdScene s(config);
    auto hidden = s.units.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Top);
    auto empty = s.units.CreateBanner("empty-unit", AdSize::MediumRectangle, AdPosition::Center);
    hidden->LoadAd({});
    // Hide is called while the load is still running, so the view has to remember it and must not
    // show itself when the load completes.
    hidden->Hide();
    empty->LoadAd({});
    s.StepSeconds(1);
    EXPECT_FALSE(s.Shown("AdBanner"));
    // A load without fill creates no object at all, hence Find here where the hidden banner is
    // only checked for not being shown.
    EXPECT_FALSE(s.Find("AdMediumRectangle"));
    EXPECT_TRUE(s.log.Contains("unit network: no fill for banner 'empty-unit'"));
    empty->Destroy();
    // Loading a destroyed view is allowed and only leaves a log line.
    empty->LoadAd({});
    EXPECT_TRUE(s.log.Contains("banner 'empty-unit' was destroyed"));
}

TEST(UnitNetworkBanner, LetsPressesThroughAndStaysUnderAFullScreenAd) {
    AdScene s;
    auto interstitial = s.units.CreateInterstitial("slot-1");
    interstitial->LoadAd({});
    s.StepSeconds(0.6);
    interstitial->Show();
    // Loaded while the interstitial is up: drawn beneath it all the same.
    auto banner = s.units.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    s.StepSeconds(0.6);
    GameObject& root = AdOverlay::Root(s.engine);
    ASSERT_EQ(root.ChildCount(), 2u);
    // Later children are drawn over earlier ones, so the banner has to be put in front of the
    // interstitial in the child list although it loaded second.
    EXPECT_EQ(root.Child(0)->Name(), "AdBanner");
    EXPECT_EQ(root.Child(1)->Name(), "AdInterstitial");
    s.Click("AdOverlay/AdInterstitial/CloseButton");
    s.Step();
    ASSERT_TRUE(s.Shown("AdOverlay/AdBanner"));
    s.Click("AdOverlay/AdBanner");
    // The game's button fills the whole canvas and so lies beneath both clicks. A count of exactly
    // one also shows that the press on the interstitial's close button did not reach it.
    EXPECT_EQ(s.gameClicks, 1) << "the banner caught the press";
}

// The assignment creates the new view before the old one is destroyed, so two views of one unit
// exist for a moment. Removing the old one must not take the new one's banner with it.
TEST(UnitNetworkBanner, ReplacedByANewViewOfTheUnitShowsOnlyTheNewOne) {
    AdScene s;
    auto banner = s.units.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Bottom);
    banner->LoadAd({});
    s.StepSeconds(0.6);
    // The game's repeated show: a new view replaces the old one, which goes.
    banner = s.units.CreateBanner("banner-unit", AdSize::Banner, AdPosition::Top);
    banner->LoadAd({});
    s.Step();
    // One frame is enough to remove the old banner but not to load the new one, so nothing may be
    // found here.
    EXPECT_FALSE(s.Find("AdBanner")) << "the destroyed banner is still on screen";
    s.StepSeconds(0.6);
    ASSERT_TRUE(s.Shown("AdOverlay/AdBanner"));
    EXPECT_EQ(AdOverlay::Root(s.engine).ChildCount(), 1u);
}
