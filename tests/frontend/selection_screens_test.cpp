/*
 * Opens the level and mode selection screens in small scenes built by hand and checks which levels
 * take presses, what a rewarded unlock changes and what each button leaves behind. One progress
 * record is shared by the game manager and the level screens, so a test writes progress and the
 * selected mode first and opens the screen afterwards. Opening runs one frame, in which the screen
 * works out its open levels from those values. After that, the tests call the screen's handlers
 * directly and read the buttons, locks, caption, active scene and manager.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "frontend/LevelSelectionHandler.h"
#include "frontend/ModeSelectionHandler.h"
#include "panel_fixture.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

using namespace engine;
using namespace game;

namespace {

// The game manager, and the level selection screen as its scene lays it out: nine level buttons,
// only level 1's clickable, and eight visible locks, lock k on the button of level k + 2.
class SelectionScreensTest : public game::testing::PanelFixture {
  protected:
    // The base set-up resets the static instances, so it has to run before this test's manager is
    // created.
    void SetUp() override {
        PanelFixture::SetUp();
        LevelSelectionHandler::Instance.Reset();
        manager = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager->GData = data;
    }

    // A new visit of the screen, started by one frame.
    LevelSelectionHandler& OpenScreen() {
        // The selected mode and the record must be set before this call, because the frame at its
        // end already acts on them.
        GameObject& root = engine.CreateObject("LevelSelection");
        auto& screen = root.AddComponent<LevelSelectionHandler>();
        screen.GData = data;
        for (int level = 1; level <= 9; ++level) {
            GameObject& face = engine.CreateObject("LevelObjs" + std::to_string(level), &root);
            face.AddComponent<Button>().interactable = level == 1;
            screen.LevelObjs.push_back(Ref<GameObject>(face));
            // Level 1 has no lock, which leaves LockObjs one shorter than LevelObjs: level 2's
            // lock is at index 0 and level 9's at index 7.
            if (level == 1) continue;
            GameObject& lock = engine.CreateObject("LockObjs" + std::to_string(level - 1), &face);
            screen.LockObjs.push_back(Ref<GameObject>(lock));
        }
        GameObject& next = engine.CreateObject("NextButton", &root);
        screen.NextButtonCaption =
            Ref<Text>(engine.CreateObject("Caption", &next).AddComponent<Text>());
        // The buttons, locks and caption are all wired by now; the screen needs them in its first
        // frame.
        Frames(1);
        return screen;
    }

    static bool Clickable(const LevelSelectionHandler& screen, int level) {
        return screen.LevelObjs[level - 1].Get()->GetComponent<Button>()->interactable;
    }
    // Level 1 is answered before the index is formed, as level - 2 would be -1 for it.
    static bool Locked(const LevelSelectionHandler& screen, int level) {
        return level > 1 && screen.LockObjs[level - 2].Get()->ActiveSelf();
    }

    // Levels 1 to `open` take presses and show no lock; the others are locked and do not.
    static void ExpectOpenUpTo(const LevelSelectionHandler& screen, int open,
                               const std::string& why) {
        // With `open` at 4, levels 1 to 4 must be clickable without a lock, and 5 to 9 locked and
        // not clickable.
        for (int level = 1; level <= 9; ++level) {
            EXPECT_EQ(Clickable(screen, level), level <= open) << why << ", level " << level;
            EXPECT_EQ(Locked(screen, level), level > open) << why << ", level " << level;
        }
    }

    // The manager and each screen get this same pointer, so a value written here before a visit is
    // what that visit reads.
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    // Owned by the engine. Tests go on using it across scene loads, so it has to outlive them.
    GameManager* manager = nullptr;
};

TEST_F(SelectionScreensTest, StartUnlocksTheLevelAfterEachCompletedOneOfTheSelectedMode) {
    struct Row {
        int mode, levelCompleted, levelMode2;
        int openUpTo, lvlUnlocked;
    };
    // Mode 1 counts LevelCompleted and mode 2 counts LevelMode2: 3 completed gives LvlUnlocked 3
    // and opens level 4 as well. A count of 12 is held to 9, while -2 is kept as it is and still
    // leaves level 1 open. Mode 3 opens level 1 alone, even with both counts at 9.
    const Row rows[] = {
        {1, 0, 0, 1, 0},  {1, 3, 0, 4, 3},   {1, 8, 0, 9, 8},  {1, 9, 0, 9, 9},
        {1, 12, 0, 9, 9}, {1, -2, 0, 1, -2}, {1, 0, 9, 1, 0},  {2, 9, 0, 1, 0},
        {2, 0, 3, 4, 3},  {2, 0, 8, 9, 8},   {2, 0, 12, 9, 9}, {3, 9, 9, 1, 0},
    };
    for (const Row& row : rows) {
        manager->SelectedMode = row.mode;
        data->LevelCompleted = row.levelCompleted;
        data->LevelMode2 = row.levelMode2;
        LevelSelectionHandler& screen = OpenScreen();
        std::string why = "mode " + std::to_string(row.mode) + ", LevelCompleted " +
                          std::to_string(row.levelCompleted) + ", LevelMode2 " +
                          std::to_string(row.levelMode2);
        ExpectOpenUpTo(screen, row.openUpTo, why);
        EXPECT_EQ(screen.LvlUnlocked, row.lvlUnlocked) << why;
        // The next row needs a fresh start-up, so this screen goes first; `screen` must not be
        // used after this.
        engine.DestroyImmediate(screen.Owner());
    }
}

TEST_F(SelectionScreensTest, RewardedUnlockOpensOneLevelForThisVisitOnly) {
    manager->SelectedMode = 2;
    data->LevelMode2 = 2;
    LevelSelectionHandler& first = OpenScreen();
    // Asking only notes the level. Nothing opens until the reward arrives, which the check below
    // confirms.
    first.OnRewardVideoClick(6);
    ExpectOpenUpTo(first, 3, "before the reward");
    LevelSelectionHandler::Instance.Get()->RewardGivingForRewardedVideo();
    for (int level = 1; level <= 9; ++level) {
        // Two completed levels open 1 to 3, and the reward adds 6 alone; 4 and 5 stay locked in
        // between.
        bool open = level <= 3 || level == 6;
        EXPECT_EQ(Clickable(first, level), open) << "level " << level;
        EXPECT_EQ(Locked(first, level), !open) << "level " << level;
    }
    EXPECT_EQ(data->LevelMode2, 2) << "the reward is not progress";

    // The new visit works from the record, still at 2, so level 6 is locked again.
    engine.DestroyImmediate(first.Owner());
    ExpectOpenUpTo(OpenScreen(), 3, "the next visit");
}

TEST_F(SelectionScreensTest, RewardNoLockAskedForTouchesNothing) {
    manager->SelectedMode = 1;
    data->LevelCompleted = 1;
    LevelSelectionHandler& screen = OpenScreen();
    // 0: no lock was pressed on this screen; the others: a level no lock covers.
    for (int level : {0, 1, -1, 10, 11}) {
        // With lock k on level k + 2, these levels would need lock indexes -2, -1, -3, 8 and 9,
        // all outside 0 to 7.
        screen.RewardCurrentLevel = level;
        screen.RewardGivingForRewardedVideo();
        ExpectOpenUpTo(screen, 2, "reward for level " + std::to_string(level));
    }
}

TEST_F(SelectionScreensTest, RewardArrivingAfterTheScreenWentChangesNothing) {
    manager->SelectedMode = 1;
    LevelSelectionHandler& asked = OpenScreen();
    asked.OnRewardVideoClick(4);
    engine.DestroyImmediate(asked.Owner());
    // The scene that asked is gone: nothing is there to take the reward.
    EXPECT_EQ(LevelSelectionHandler::Instance.Get(), nullptr);

    // A later visit is the shared instance now, and no lock of its own has asked.
    LevelSelectionHandler& later = OpenScreen();
    // The request for level 4 belonged to the destroyed screen. If it were carried over, level 4
    // would open here.
    LevelSelectionHandler::Instance.Get()->RewardGivingForRewardedVideo();
    ExpectOpenUpTo(later, 1, "the later visit");
}

TEST_F(SelectionScreensTest, UnlockLevelsOpensButtonsUpToTheCountAndLeavesLocks) {
    manager->SelectedMode = 1;
    LevelSelectionHandler& screen = OpenScreen();
    screen.LvlUnlocked = 3;
    screen.UnlockLevels();
    for (int level = 1; level <= 9; ++level) {
        EXPECT_EQ(Clickable(screen, level), level <= 3) << "level " << level;
        // Levels 2 and 3 are clickable now but still show their locks, since this call changes
        // buttons only.
        EXPECT_EQ(Locked(screen, level), level > 1) << "level " << level;
    }
    // A count beyond the nine buttons must open them all without reaching past the end of the
    // list.
    screen.LvlUnlocked = 40;
    screen.UnlockLevels();
    for (int level = 1; level <= 9; ++level) EXPECT_TRUE(Clickable(screen, level)) << level;
}

TEST_F(SelectionScreensTest, ButtonsStoreTheChoiceThenOpenTheirScene) {
    for (const char* scene : {"Loading", "ModeSelection", "Levels", "Menu"})
        engine.GetScenes().Add(scene, [](Engine&) {});
    struct Row {
        const char* button;
        std::function<void()> press;
        int startLevel;
        int mode, level;
        const char* scene;
    };
    // These run inside press(), not when the rows are built, so each screen opens after its row's
    // mode and level are set.
    auto levels = [this] { return &OpenScreen(); };
    auto modes = [this] {
        auto& screen = engine.CreateObject("ModeSelection").AddComponent<ModeSelectionHandler>();
        screen.NextScene = "Levels";
        screen.PreviousScene = "Menu";
        return &screen;
    };
    // Each row starts from mode 1, every level open, and the level last played.
    data->LevelCompleted = 9;
    // The start level is 7 except in the row after level 9: there 10 is selected and the next
    // button falls back to 9. The back buttons must leave both mode and level alone.
    const Row rows[] = {
        {"level 5", [&] { levels()->LevelButtonPressed(5); }, 7, 1, 5, "Loading"},
        {"next", [&] { levels()->NextButtonClick(); }, 7, 1, 7, "Loading"},
        {"next after level 9", [&] { levels()->NextButtonClick(); }, 10, 1, 9, "Loading"},
        {"level back", [&] { levels()->BackButtonClick(); }, 7, 1, 7, "ModeSelection"},
        {"mode 2", [&] { modes()->OnModeButtonClick(2); }, 7, 2, 7, "Levels"},
        {"mode back", [&] { modes()->BackButtonClick(); }, 7, 1, 7, "Menu"},
    };
    for (const Row& row : rows) {
        engine.GetScenes().LoadNow("Menu");
        manager->SelectedMode = 1;
        manager->SelectedLevel = row.startLevel;
        row.press();
        // Gives the requested scene a frame to become active before its name is read.
        Frames(1);
        EXPECT_EQ(engine.GetScenes().ActiveName(), row.scene) << row.button;
        EXPECT_EQ(manager->SelectedMode, row.mode) << row.button;
        EXPECT_EQ(manager->SelectedLevel, row.level) << row.button;
    }
}

// The selected level comes from the game manager, and may have been chosen in the other mode,
// where more levels are open: the next button plays it only when it is open in this one.
TEST_F(SelectionScreensTest, NextButtonPlaysTheSelectedLevelOnlyWhenItIsOpenInThisMode) {
    engine.GetScenes().Add("Loading", [](Engine&) {});
    engine.GetScenes().Add("Menu", [](Engine&) {});
    struct Row {
        const char* why;
        int mode, selected, levelCompleted, levelMode2, rewarded;
        int plays;
    };
    // A selected level that is not open gives way to the highest open one. In the first row, two
    // completed levels in mode 2 open 1 to 3, so 5 becomes 3. With level 6 rewarded, 7 becomes 6
    // although 4 and 5 are locked.
    const Row rows[] = {
        {"laser level 5 carried into the rockets", 2, 5, 9, 2, 0, 3},
        {"open in this mode", 2, 3, 9, 2, 0, 3},
        {"below the highest open", 2, 2, 9, 2, 0, 2},
        {"nothing completed in this mode", 1, 7, 0, 9, 0, 1},
        {"one past the last level, all open", 1, 10, 9, 0, 0, 9},
        {"one past the last level, locked", 1, 10, 3, 0, 0, 4},
        {"a rewarded level is open too", 2, 7, 0, 2, 6, 6},
        {"the rewarded level itself", 2, 6, 0, 2, 6, 6},
        {"no level selected", 1, 0, 0, 0, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        engine.GetScenes().LoadNow("Menu");
        manager->SelectedMode = row.mode;
        manager->SelectedLevel = row.selected;
        data->LevelCompleted = row.levelCompleted;
        data->LevelMode2 = row.levelMode2;
        LevelSelectionHandler& screen = OpenScreen();
        // Zero means no reward. No frame runs between the reward and the caption check, so these
        // calls must themselves bring the caption up to date.
        if (row.rewarded) {
            screen.OnRewardVideoClick(row.rewarded);
            screen.RewardGivingForRewardedVideo();
        }
        EXPECT_EQ(screen.NextButtonCaption->text, "PLAY " + std::to_string(row.plays));
        screen.NextButtonClick();
        Frames(1);
        EXPECT_EQ(engine.GetScenes().ActiveName(), "Loading");
        // The manager must hold the level the caption promised, not the one first selected.
        EXPECT_EQ(manager->SelectedLevel, row.plays);
    }
}

}  // namespace
