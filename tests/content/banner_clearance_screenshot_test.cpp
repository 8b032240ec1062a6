#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/MonetizationManager.h"
#include "content/scenes/Scenes.h"
#include "platform/ads/ad_overlay.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "screenshot_fixture.h"
#include "state/GameManager.h"
#include "world/stealth/EnemyDirection.h"

// Every screen of the game under the banners the game shows over it, at the phone sizes of
// three aspect ratios in both orientations: no button, panel frame or text lies under a
// banner, and all of them stay on the screen.
namespace {

using namespace content::testing;

// The ads a player meets, with no interstitial to cover the screen being checked.
engine::AdTestConfig BannersFilling() {
    engine::AdTestConfig config;
    config.loadLatency = 0.1;
    for (const char* unit :
         {"default", "orbit-interstitial-1", "orbit-interstitial-2", "orbit-interstitial-3"})
        config.units[unit].fillChance = 0;
    return config;
}

enum class Banners { None, Small, SmallAndBig };

class BannerClearance : public ScreenshotTest {
  protected:
    BannerClearance() : ScreenshotTest("", BannersFilling()) {}

    // The big banner goes with the panel that showed it, as the panels' back buttons take it.
    void Open(const char* scene, int mode = 1, int level = 1) {
        if (game::MonetizationManager* ads = game::MonetizationManager::instance.Get())
            ads->HideBigBanner();
        content::RegisterScenes(engine.GetScenes(), {mode, level});
        engine.GetScenes().LoadNow(scene);
    }

    // The menu first, as a player comes: it puts up the small banner that stays on.
    void FromMenu(const char* scene, int mode = 1, int level = 1) {
        Open(content::kMainMenuScene);
        Run(0.5);
        // The game manager outlives the scenes: it carries the level a player picked.
        game::GameManager* manager = game::GameManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
        manager->SelectedMode = mode;
        manager->SelectedLevel = level;
        Open(scene, mode, level);
    }

    void Send(const std::string& path, const char* operation) {
        GameObject* target = engine.Find(path, true);
        ASSERT_NE(target, nullptr) << path;
        EXPECT_EQ(target->SendMessage(operation), 1) << operation;
    }

    // A level past its opening eye and objective, its HUD up.
    void PlayLevel(int mode, int level) {
        FromMenu(content::kGamePlayScene, mode, level);
        Run(11);
        Send("HUD", "ObjectPannelOKBtnClick");
        Run(0.5);
    }

    // Every button, text and image that shows under `path`: what a banner must not cover. A
    // backdrop that covers the whole screen is the panel's shade, not its frame.
    std::vector<std::pair<std::string, ScreenRect>> Shown(const std::string& path) {
        std::vector<std::pair<std::string, ScreenRect>> shown;
        GameObject* top = engine.Find(path, true);
        EXPECT_NE(top, nullptr) << path;
        if (!top || !top->ActiveInHierarchy()) return shown;
        const float width = float(GetParam().width), height = float(GetParam().height);
        std::function<void(GameObject&)> walk = [&](GameObject& object) {
            if (!object.ActiveInHierarchy()) return;
            const bool drawn = object.GetComponent<engine::Button>() ||
                               object.GetComponent<engine::Text>() ||
                               object.GetComponent<engine::Image>();
            if (std::optional<ScreenRect> rect = engine::ScreenRectOf(object);
                drawn && rect && rect->width >= 1 && rect->height >= 1 &&
                !(rect->width >= width && rect->height >= height))
                shown.emplace_back(object.Path(), *rect);
            for (GameObject* child : object.Children()) walk(*child);
        };
        walk(*top);
        return shown;
    }

    std::vector<std::pair<std::string, ScreenRect>> BannersUp(Banners expected) {
        std::vector<std::pair<std::string, ScreenRect>> up;
        for (const char* name : {"AdBanner", "AdMediumRectangle"}) {
            GameObject* banner =
                engine.Find(std::string(engine::AdOverlay::kRootName) + "/" + name, false);
            if (banner && banner->ActiveInHierarchy())
                up.emplace_back(name, *engine::ScreenRectOf(*banner));
        }
        const size_t want = expected == Banners::None ? 0 : expected == Banners::Small ? 1 : 2;
        EXPECT_EQ(up.size(), want) << "the banners the game shows here are not all up";
        return up;
    }

    // Writes the picture, then checks the elements under `paths` against the banners.
    void Check(const std::string& shot, Banners banners, const std::vector<std::string>& paths) {
        SCOPED_TRACE(shot);
        Shoot(shot);
        const auto up = BannersUp(banners);
        for (const std::string& path : paths) ExpectOnScreenAndClear(path, up);
    }

    // Everything shown under `path` is on the screen and meets none of `taken`.
    void ExpectOnScreenAndClear(const std::string& path,
                                const std::vector<std::pair<std::string, ScreenRect>>& taken) {
        for (const auto& [what, rect] : Shown(path)) {
            EXPECT_TRUE(InsideScreen(what, rect));
            for (const auto& [other, area] : taken) {
                ScreenRect overlap = rect.Intersect(area);
                EXPECT_TRUE(overlap.width < 1 || overlap.height < 1)
                    << what << " " << Describe(rect) << " meets " << other << " " << Describe(area);
            }
        }
    }
};

TEST_P(BannerClearance, ScreensOutsideTheLevelsKeepClearOfTheBanners) {
    Open(content::kSplashScene);
    Run(1);
    Check("clear_splash", Banners::None, {"Canvas"});

    struct Screen {
        const char* shot;
        const char* scene;
        const char* path;
    };
    const Screen screens[] = {
        {"clear_main_menu", content::kMainMenuScene, "Canvas"},
        {"clear_mode_selection", content::kModeSelectionScene, "Canvas"},
        {"clear_level_selection", content::kLevelSelectionScene, "Canvas"},
        {"clear_loading", content::kLoadingScene, "Canvas"},
    };
    for (const Screen& screen : screens) {
        FromMenu(screen.scene);
        Run(screen.scene == std::string(content::kLoadingScene) ? 0.1 : 4);
        Check(screen.shot, Banners::Small, {screen.path});
    }
}

TEST_P(BannerClearance, MainMenuPanelsKeepClearOfTheBanners) {
    struct Panel {
        const char* shot;
        const char* object;
        const char* operation;
        const char* path;
        Banners banners;
    };
    const Panel panels[] = {
        {"clear_menu_settings", "MainMenuHandler", "SettingsButtonClick", "Canvas/SettingPannel",
         Banners::SmallAndBig},
        {"clear_menu_share", "MainMenuHandler", "ShareButtonClick", "Canvas/sharePannel",
         Banners::SmallAndBig},
        {"clear_menu_info", "MainMenuHandler", "InfoButtonClick", "Canvas/InfoPannel",
         Banners::Small},
        {"clear_menu_tutorial", "MainMenuHandler", "TutorialButtonClick", "Canvas/TutorialPannel",
         Banners::Small},
        {"clear_menu_change_name", "MainMenuHandler", "ChangeNameButtonClick",
         "Canvas/ChangeNamePannel", Banners::Small},
        {"clear_menu_leaderboard", "MainMenuHandler", "LeaderBoardButtonClick",
         "Canvas/LeaderBoardPannel", Banners::Small},
        {"clear_menu_exit", "Canvas/EixtManager", "showExitPanel", "Canvas/EixtManager",
         Banners::Small},
    };
    for (const Panel& panel : panels) {
        Open(content::kMainMenuScene);
        Run(0.5);
        Send(panel.object, panel.operation);
        Run(2);
        Check(panel.shot, panel.banners, {panel.path});
    }
}

TEST_P(BannerClearance, LevelHudsAndPanelsKeepClearOfTheBanners) {
    FromMenu(content::kGamePlayScene, 1, 2);
    Run(11);
    Check("clear_objective", Banners::Small, {"HUD/ObjectivePannel"});

    struct Level {
        const char* shot;
        int mode, level;
        std::vector<std::string> paths;
    };
    const Level levels[] = {
        {"clear_hud_laser", 1, 2, {"HUD"}},
        {"clear_hud_rockets", 2, 2, {"HUD"}},
        {"clear_hud_laser_on_foot", 1, 4, {"HUD", "Mode1Level4Player/FootHud"}},
        {"clear_hud_rockets_on_foot", 2, 8, {"HUD", "Mode2Level8Player/FootHud"}},
    };
    for (const Level& level : levels) {
        PlayLevel(level.mode, level.level);
        // Everything the on-foot HUD may show at once: the crosshair's and the reach's
        // buttons and the stick of a touch screen.
        const std::string rig =
            "Mode" + std::to_string(level.mode) + "Level" + std::to_string(level.level) + "Player";
        for (const char* part :
             {"/FootHud/GeneralDoorButton", "/FootHud/GrabButton", "/FootHud/InteractableButon",
              "/FootHud/Reach/GrabButton", "/FootHud/MoveStick"})
            if (GameObject* object = engine.Find(rig + part, true)) object->SetActive(true);
        Run(0.1);
        Check(level.shot, Banners::Small, level.paths);
    }

    struct Panel {
        const char* shot;
        const char* operation;
        const char* path;
    };
    const Panel panels[] = {
        {"clear_pause", "OnGamePausePannelShow", "HUD/PausePannel"},
        {"clear_level_complete", "OnLevelCompletePannelShow", "HUD/LevelCompletePannel"},
        {"clear_level_failed", "OnLevelFailedPannelShow", "HUD/LevelFailedPannel"},
    };
    for (const Panel& panel : panels) {
        PlayLevel(1, 2);
        Send("HUD", panel.operation);
        Run(3);
        Check(panel.shot, Banners::SmallAndBig, {panel.path});
    }

    PlayLevel(1, 2);
    Send("HUD", "OnSettingButtonClick");
    Run(3);
    Check("clear_level_settings", Banners::Small, {"HUD/SettingPanel"});

    // The offer of a video opens over the failure panel and its big banner.
    PlayLevel(1, 2);
    Send("HUD", "OnLevelFailedPannelShow");
    Run(3);
    Send("HUD", "RewardVideoOpener");
    Run(1.5);
    Check("clear_video_offer", Banners::SmallAndBig, {"HUD/WatchVideoPannel"});
}

// The house's marker, with the goal ahead, off each edge of the screen and behind the player:
// wherever it shows it draws over none of the HUD's widgets nor the banner.
TEST_P(BannerClearance, TheDirectionMarkerKeepsOffTheHudAndTheBanner) {
    PlayLevel(1, 4);
    const std::string rigPath = "Mode1Level4Player";
    GameObject* rig = engine.Find(rigPath);
    GameObject* point = engine.Find("Mode1Level4Planet", true);
    ASSERT_TRUE(rig && point);
    point = point->FindChild("StealthPieces/DirectionMarkerTarget/DirectionMarker");
    ASSERT_NE(point, nullptr);
    auto* direction = point->GetComponent<game::EnemyDirection>();
    ASSERT_NE(direction, nullptr);
    for (const char* part :
         {"/FootHud/GeneralDoorButton", "/FootHud/GrabButton", "/FootHud/InteractableButon",
          "/FootHud/Reach/GrabButton", "/FootHud/MoveStick", "/FootHud/InventoryPannel"})
        if (GameObject* object = engine.Find(rigPath + part, true)) object->SetActive(true);
    Run(0.1);
    const engine::Vector3 to = point->Position() - rig->Position();
    const float ahead = std::atan2(to.x, to.z) * 57.29578f;
    struct Look {
        const char* where;
        const char* shot;
        float yaw, pitch;
    };
    const Look looks[] = {
        {"ahead", "ahead", 0, 0},           {"off the left", "left", 70, 0},
        {"off the right", "right", -70, 0}, {"above", "above", 0, 50},
        {"below", "below", 0, -50},         {"behind", "behind", 180, 0},
    };
    for (const Look& look : looks) {
        SCOPED_TRACE(look.where);
        rig->SetEulerAngles({0, ahead + look.yaw, 0});
        rig->Child(0)->SetLocalEulerAngles({look.pitch, 0, 0});
        Run(0.2);
        GameObject* marker = direction->WayPoint.Get();
        ASSERT_NE(marker, nullptr);
        if (!marker->ActiveInHierarchy()) {
            EXPECT_STREQ(look.where, "behind") << "the marker went with the goal in front";
            continue;
        }
        Shoot(std::string("clear_marker_") + look.shot);
        std::vector<std::pair<std::string, ScreenRect>> hud = Shown("HUD");
        for (auto& shown : Shown(rigPath + "/FootHud"))
            if (shown.first.find("/cross") == std::string::npos) hud.push_back(shown);
        for (auto& banner : BannersUp(Banners::Small)) hud.push_back(banner);
        ExpectOnScreenAndClear(marker->Path(), hud);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, BannerClearance,
                         ::testing::Values(Orientation{"landscape_16x9", 1280, 720},
                                           Orientation{"landscape_19x9", 1560, 720},
                                           Orientation{"landscape_4x3", 960, 720},
                                           Orientation{"portrait_16x9", 720, 1280},
                                           Orientation{"portrait_19x9", 720, 1560},
                                           Orientation{"portrait_4x3", 720, 960}),
                         OrientationName);

}  // namespace
