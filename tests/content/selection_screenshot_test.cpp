/*
 * Renders the mode and level selection scenes in the orientations of the suite below and judges
 * them by the picture. A test sets the progress it needs, opens a scene, takes one shot, gathers
 * the expected looks in a list and then checks the colours and that the parts keep apart. Progress
 * lives in the shared game data, which outlasts a test, so it must be set before the scene loads
 * and is cleared afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/SceneCommon.h"
#include "content/scenes/Scenes.h"
#include "content/scenes/UiLayout.h"
#include "platform/core/scene_manager.h"
#include "screenshot_fixture.h"

namespace {

using namespace content::testing;
namespace palette = content::ui::palette;

// The real mode and level selection screens; paths are from their canvas.
class SelectionScreenshots : public ScreenshotTest {
  protected:
    SelectionScreenshots() : ScreenshotTest("Canvas/") {}

    // The game data is global: without this reset, the three completed levels of one test would
    // carry over into the next.
    void TearDown() override { *content::TheGameData() = {}; }

    void Open(const char* scene, int mode) {
        content::RegisterScenes(engine.GetScenes(), {mode, 1});
        engine.GetScenes().LoadNow(scene);
        // Gives the freshly loaded scene some frames before the picture is taken.
        Run(0.2);
    }
};

TEST_P(SelectionScreenshots, ModeCardsShowTheirPictureAndCaption) {
    Open(content::kModeSelectionScene, 1);
    RgbaImage image = Shoot("mode_selection");
    std::vector<Look> looks = {{"Title", Shows::Letters, palette::kAccent},
                               {"BackButton", Shows::Face, palette::kButton}};
    // Each literal becomes a std::string, so that + can append a child's path.
    for (const std::string card : {"ModeButton1", "ModeButton2"}) {
        looks.push_back({card, Shows::Face, palette::kButton});
        looks.push_back({card + "/Picture", Shows::Letters, palette::kText});
        looks.push_back({card + "/Caption", Shows::Letters, palette::kText});
        looks.push_back({card + "/Line", Shows::Letters, palette::kAccent});
    }
    CheckLooks(image, looks);
    CheckApart({"Title", "ModeButton1", "ModeButton2", "BackButton"});
    // The parts of a card lie on its face, so they are compared with each other and not with the
    // card.
    CheckApart({"ModeButton1/Picture", "ModeButton1/Caption", "ModeButton1/Line"});
}

TEST_P(SelectionScreenshots, LevelGridShowsCompletedOpenAndLockedLevels) {
    // Three completed levels make 1 to 3 completed, 4 open and 5 to 9 locked; the limits in the
    // loop follow from this number.
    content::TheGameData()->LevelCompleted = 3;
    Open(content::kLevelSelectionScene, 1);
    RgbaImage image = Shoot("level_selection");
    std::vector<Look> looks = {{"Title", Shows::Letters, palette::kAccent},
                               {"NextButton", Shows::Face, palette::kGood},
                               {"BackButton", Shows::Face, palette::kButton}};
    std::vector<std::string> apart = {"Title", "NextButton", "BackButton"};
    for (int level = 1; level <= 9; ++level) {
        std::string button = "LevelObjs" + std::to_string(level);
        apart.push_back(button);
        looks.push_back({button + "/Number", Shows::Letters, palette::kText});
        if (level <= 4) {
            looks.push_back({button, Shows::Face, palette::kButton});
        } else {
            // A locked level is dimmed under its lock, so it does not read as open.
            std::optional<ScreenRect> rect = RectOf(button);
            ASSERT_TRUE(rect);
            EXPECT_LT(ShareNear(image, *rect, palette::kButton), 0.1) << button;
            // Locks are numbered one behind their level: level 5 has LevelObjs5/LockObjs4.
            std::string lock = button + "/LockObjs" + std::to_string(level - 1);
            looks.push_back({lock + "/LockIcon", Shows::Letters, palette::kText});
            looks.push_back({lock + "/WatchVideoButton", Shows::Face, palette::kAccent});
            CheckApart({lock + "/LockIcon", lock + "/WatchVideoButton"});
        }
        // Completed levels carry a check mark; the others none.
        if (level <= 3) {
            looks.push_back({button + "/Completed", Shows::Face, palette::kGood});
        } else if (engine::GameObject* badge =
                       engine.Find("Canvas/" + button + "/Completed", true)) {
            // A level that is not completed may lack the badge altogether or have it inactive;
            // both pass.
            EXPECT_FALSE(badge->ActiveInHierarchy()) << button;
        }
    }
    CheckLooks(image, looks);
    CheckApart(apart);
}

INSTANTIATE_TEST_SUITE_P(Orientations, SelectionScreenshots, PhoneOrientations(), OrientationName);

}  // namespace
