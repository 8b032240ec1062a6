/*
 * Drives GamePlayHandler through an engine with a hand-built scene and checks what a level start,
 * enemy reports, a delayed failure and a camera reset do to the rig, the HUD and the log. Start
 * stores the selection in the GameManager, fills the controller while its object is inactive and
 * runs one frame, so the level has already begun when a test goes on. Outcomes are read from the
 * panels of the current hud, which SetUp creates and NewHud replaces. Time moves only through
 * engine.Frame, and the time scale decides whether game time moves with it.
 */
#include <gtest/gtest.h>

#include "level/GamePlayHandler.h"
#include "level/UIManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_prefs_store.h"
#include "state/GameManager.h"

using namespace engine;
using namespace game;

namespace {

// A gameplay scene of two modes with three levels each, a HUD root per mode, the countdown
// object, the counter text, and a HUD with its outcome panels and overlay.
class LevelController : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        manager = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        NewHud();
    }

    // The HUD of a freshly loaded level, with nothing decided.
    void NewHud() {
        // hud is null on the call from SetUp; later calls destroy the old HUD at once, so two of
        // them never stand side by side when a controller starts.
        if (hud) engine.DestroyImmediate(hud->Owner());
        GameObject& hudObject = engine.CreateObject("HUD");
        hud = &hudObject.AddComponent<UIManager>();
        hud->LevelCompletePannel = Panel("LevelCompletePannel");
        hud->LevelFailedPannel = Panel("LevelFailedPannel");
        hud->AnimatorImage = Ref<GameObject>(engine.CreateObject("AnimatorImage"));
        hud->AnimatorImage->SetActive(false);
    }

    // The root starts inactive, so a test can read ActiveSelf as proof that the outcome was shown.
    Ref<GameObject> Panel(const char* name) {
        GameObject& root = engine.CreateObject(name);
        engine.CreateObject("Body", &root);
        root.SetActive(false);
        return Ref<GameObject>(root);
    }

    // Builds the controller for the selection; its level start runs in the next frame.
    GamePlayHandler& Start(int mode, int level) {
        manager->SelectedMode = mode;
        manager->SelectedLevel = level;
        GameObject& object = engine.CreateObject("GamePlayHandler");
        // Inactive until the lists and references below are filled in, so the controller does not
        // start with an empty configuration.
        object.SetActive(false);
        auto& controller = object.AddComponent<GamePlayHandler>();
        for (int m = 1; m <= 2; ++m) {
            Modes levels;
            for (int l = 1; l <= 3; ++l) {
                LevelSetting setting;
                GameObject& planet = engine.CreateObject("Planet" + std::to_string(m * 10 + l));
                // Level 3 lies at x = 300 in either mode: the position tells the levels apart, and
                // the active flags tell the modes apart.
                planet.SetPosition({static_cast<float>(l) * 100, 5, 0});
                planet.SetActive(false);
                GameObject& player = engine.CreateObject("Player" + std::to_string(m * 10 + l));
                // A rotation other than zero, so a level start that overwrote it would show.
                player.SetEulerAngles({0, 45, 0});
                engine.CreateObject("Eye", &player);
                player.SetActive(false);
                setting.Planet = Ref<GameObject>(planet);
                setting.Player = Ref<GameObject>(player);
                setting.EnemiesToKill = 2;
                levels.GameLevel.push_back(setting);
            }
            controller.GameModes.push_back(levels);
            GameObject& root = engine.CreateObject("vUi" + std::to_string(m));
            root.SetActive(false);
            controller.vUi.push_back(Ref<GameObject>(root));
        }
        GameObject& countdown = engine.CreateObject("TimeHandler");
        countdown.SetActive(false);
        controller.TimeHandler = Ref<GameObject>(countdown);
        controller.TargetEnemies = Ref<Text>(engine.CreateObject("Targets").AddComponent<Text>());
        object.SetActive(true);
        engine.Frame(0.02);
        return controller;
    }

    LevelSetting& Level(GamePlayHandler& c, int mode, int level) {
        // Modes and levels count from 1, the vectors from 0: mode 2, level 3 is
        // GameModes[1].GameLevel[2]. Nothing checks the range, so pass only what Start builds,
        // modes 1 to 2 and levels 1 to 3.
        return c.GameModes[static_cast<size_t>(mode - 1)].GameLevel[static_cast<size_t>(level - 1)];
    }

    // Declared before the engine and therefore destroyed after it, so the capture spans the
    // engine's whole life.
    LogCapture log;
    Engine engine;
    GameManager* manager = nullptr;
    UIManager* hud = nullptr;
};

}  // namespace

TEST_F(LevelController, LevelStartPlacesTheRigAndShowsTheModesHudAndCountdown) {
    // Stands for a scale left over from earlier play; the level start has to bring it back to 1.
    Time::SetScale(0.5f);
    GamePlayHandler& c = Start(2, 3);
    LevelSetting& level = Level(c, 2, 3);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_TRUE(NearlyEqual(level.Player->Position(), {300, 5, 0}));
    EXPECT_NEAR(level.Player->EulerAngles().y, 45, 1e-3) << "the rig keeps its rotation";
    EXPECT_TRUE(level.Player->ActiveSelf());
    EXPECT_TRUE(level.Planet->ActiveSelf());
    // One neighbour differs only in the level and the other only in the mode, so a mix-up of
    // either index shows.
    EXPECT_FALSE(Level(c, 2, 2).Planet->ActiveSelf());
    EXPECT_FALSE(Level(c, 1, 3).Player->ActiveSelf());
    EXPECT_TRUE(c.vUi[1]->ActiveSelf());
    EXPECT_FALSE(c.vUi[0]->ActiveSelf());
    EXPECT_TRUE(c.TimeHandler->ActiveSelf());
    EXPECT_EQ(c.TargetEnemies->text, "2");
    EXPECT_EQ(c.TotalLevelEnemies, 2);
}

TEST_F(LevelController, TargetReportsCountDownBelowZeroAndEachCompletes) {
    struct Case {
        int mode;
        int reports;
        int totalAfter;
        int completions;
    };
    // Mode 2 starts at the configured 2 and completes at 0 and on each report after it: four
    // reports give 1, 0, -1, -2, so three completions. In mode 1 a single report ends at -1, so
    // the count there starts from 0 and not from the configured 2.
    const Case cases[] = {{2, 1, 1, 0}, {2, 2, 0, 1}, {2, 4, -2, 3}, {1, 1, -1, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE("mode " + std::to_string(k.mode) + ", " + std::to_string(k.reports) +
                     " reports");
        // The log is shared by the cases, and without clearing it the counts would add up.
        log.Clear();
        NewHud();
        GamePlayHandler& c = Start(k.mode, 1);
        for (int i = 0; i < k.reports; ++i) c.OnSingleEnemyDead();
        EXPECT_EQ(c.TotalLevelEnemies, k.totalAfter);
        EXPECT_EQ(log.Count("Level Complete"), k.completions);
        EXPECT_EQ(hud->LevelCompletePannel->ActiveSelf(), k.completions > 0);
        EXPECT_EQ(log.Count("Dead Enemies" + std::to_string(k.reports)), 1);
        if (k.mode == 2) {
            EXPECT_EQ(c.TargetEnemies->text, std::to_string(k.totalAfter));
        }
        engine.DestroyImmediate(c.Owner());
    }
}

TEST_F(LevelController, DelayedFailureAsksOnceAfterRealSecondsEvenWhenPaused) {
    GamePlayHandler& c = Start(1, 1);
    // Game time stands still at scale 0, so a panel that still opens was timed in real time.
    Time::SetScale(0);
    c.OnlevelFailedCalled();
    c.OnlevelFailedCalled();
    // Twelve frames make 1.2 s, which is too early; the two after the loop reach 1.4 s, so the
    // delay must end between the two.
    for (int i = 0; i < 12; ++i) engine.Frame(0.1);
    EXPECT_FALSE(hud->LevelFailedPannel->ActiveSelf());
    engine.Frame(0.1);
    engine.Frame(0.1);
    EXPECT_TRUE(hud->LevelFailedPannel->ActiveSelf());
    // Closed by hand so that a second opening would be seen; the 3 s that follow are longer than
    // the delay.
    hud->LevelFailedPannel->SetActive(false);
    for (int i = 0; i < 30; ++i) engine.Frame(0.1);
    EXPECT_FALSE(hud->LevelFailedPannel->ActiveSelf()) << "a second request does nothing";
}

TEST_F(LevelController, ResetCameraAtScaleZeroKeepsTheOverlayUntilFiveGameSeconds) {
    GamePlayHandler& c = Start(1, 2);
    LevelSetting& level = Level(c, 1, 2);
    // Moves and turns the rig away from its start. The reset must restore the position, but leave
    // the turn of 90 degrees alone.
    level.Player->SetPosition({1, 2, 3});
    level.Player->SetEulerAngles({0, 90, 0});
    Time::SetScale(0);
    c.ResetCamera();
    EXPECT_TRUE(NearlyEqual(level.Player->Position(), {200, 5, 0}));
    EXPECT_NEAR(level.Player->EulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(hud->AnimatorImage->ActiveSelf());
    // Ten real seconds at scale 0 add no game time, so the overlay has to stay.
    for (int i = 0; i < 100; ++i) engine.Frame(0.1);
    EXPECT_TRUE(hud->AnimatorImage->ActiveSelf());
    Time::SetScale(1);
    // 49 frames reach 4.9 game seconds, and the two after them 5.1. The second one leaves room for
    // rounding in the sum of 0.1 steps.
    for (int i = 0; i < 49; ++i) engine.Frame(0.1);
    EXPECT_TRUE(hud->AnimatorImage->ActiveSelf());
    engine.Frame(0.1);
    engine.Frame(0.1);
    EXPECT_FALSE(hud->AnimatorImage->ActiveSelf());
}

TEST_F(LevelController, ASelectionWithoutAConfiguredLevelIsAnErrorNotACrash) {
    // Mode 2 exists but has three levels, so only the level is out of range. That Start returns at
    // all shows that the frame ran through.
    Start(2, 9);
    EXPECT_EQ(log.Count(LogLevel::Error, "no level 9 configured for mode 2"), 1);
}
