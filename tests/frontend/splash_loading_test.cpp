/*
 * Steps the splash and loading screens frame by frame and checks how their bars fill and which
 * scene follows. The splash waits in real time while its bar runs on game time, so the two are
 * checked at different time scales. The loading screen is tested first through its progress step
 * alone, then through a whole staged load with each drawn fill recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/LoadingScriptHandler.h"
#include "frontend/SplashLoading.h"
#include "panel_fixture.h"
#include "platform/core/clock.h"

namespace game {

using namespace engine;
namespace {

using testing::kFrame;

class SplashLoadingTest : public testing::PanelFixture {
  protected:
    // A screen: a canvas with the bar at `startFill` and the screen's component on it.
    template <class Screen>
    Screen& PlaceScreen(float startFill) {
        GameObject& canvas = engine.CreateObject("Canvas");
        Item("LoadingBar", &canvas, 1, startFill);
        return canvas.AddComponent<Screen>();
    }
    // Searches by name on each call, so it needs a scene that has a bar at that moment.
    Image& Bar() { return *Named("LoadingBar").GetComponent<Image>(); }

    // Every frame's drawing of the "LoadingBar" fill, while there is one: what the screen shows.
    struct DrawnFills : FrameSystem {
        Engine& engine;
        std::vector<float> fills;
        explicit DrawnFills(Engine& e) : engine(e) {}
        // Once the bar's scene is gone nothing is added, so the list ends with the last fill
        // shown.
        void Draw() override {
            if (GameObject* bar = engine.Find("LoadingBar"))
                fills.push_back(bar->GetComponent<Image>()->FillAmount());
        }
    };
};

TEST_F(SplashLoadingTest, SplashOpensTheMainMenuAfterFiveRealSecondsAtAnyTimeScale) {
    const struct {
        float timeScale;
        float fillAtHandOver;
    } cases[] = {{1, 1}, {0, 0.2f}};
    // At scale 1 the bar is full at the hand-over; at scale 0 it stays at its starting 0.2, yet
    // the scene still changes on time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        engine.GetScenes().Add("Splash", [this](Engine&) {
            SplashLoading& splash = PlaceScreen<SplashLoading>(0.2f);
            splash.LoadingBar = Ref<GameObject>(Named("LoadingBar"));
        });
        engine.GetScenes().Add("MainMenu", [](Engine&) {});
        engine.GetScenes().LoadNow("Splash");
        Time::SetScale(c.timeScale);
        double start = engine.GetClock().RealTime();
        // This reference turns empty when the splash scene goes, so lastFill keeps the last value
        // seen before the hand-over.
        Ref<Image> bar(Bar());
        float lastFill = -1;
        // The six second limit ends the loop even if the splash never hands over.
        while (engine.GetScenes().ActiveName() == "Splash" &&
               engine.GetClock().RealTime() - start < 6) {
            engine.Frame(kFrame);
            if (bar) lastFill = bar->FillAmount();
        }
        EXPECT_EQ(engine.GetScenes().ActiveName(), "MainMenu");
        // Started in the first frame: over in the first frame at which 5 s have passed since.
        EXPECT_NEAR(engine.GetClock().RealTime() - start, 5 + kFrame, 1e-6);
        EXPECT_NEAR(lastFill, c.fillAtHandOver, 1e-4) << "the bar runs on game time";
        // The scale is global and would otherwise carry over into the next case.
        Time::SetScale(1);
    }
}

TEST_F(SplashLoadingTest, LoadingBarShowsProgressOverNinetyPercentUntilTheLoadIsDone) {
    const struct {
        float progress;
        bool isDone;
        bool goesOn;
        float fill;
    } cases[] = {
        {0, false, true, 0},     {0.45f, false, true, 0.5f}, {0.9f, false, true, 1},
        {0.95f, false, true, 1}, {1, true, false, 0.3f},  // a done load leaves the bar as it is
    };
    LoadingScriptHandler& loading = PlaceScreen<LoadingScriptHandler>(0.3f);
    loading.LoadingBar = Ref<Image>(Bar());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // Starting each case from 0.3 shows whether the call itself moved the bar.
        Bar().SetFillAmount(0.3f);
        AsyncLoad load;
        load.progress = c.progress;
        load.isDone = c.isDone;
        EXPECT_EQ(loading.ShowProgress(load), c.goesOn);
        EXPECT_NEAR(Bar().FillAmount(), c.fill, 1e-6);
    }
}

TEST_F(SplashLoadingTest, LoadingScreenFillsItsBarStepByStepThenHandsOverToPositionFour) {
    // Positions count from 0 in the order of adding: these four take 0 to 3 and GamePlay takes 4.
    // Adding a scene before it would change where the loading screen leads.
    for (const char* name : {"Splash", "MainMenu", "ModeSelection", "LevelSelection"})
        engine.GetScenes().Add(name, [](Engine&) {});
    // Two build steps share the 0.9, which gives the halfway stop at 0.45.
    engine.GetScenes().AddSteps("GamePlay", [](SceneBuild& build) {
        build.GetEngine().CreateObject("Level1");
        build.Then([](Engine& e) { e.CreateObject("Level2"); });
    });
    engine.GetScenes().Add("Loading", [this](Engine&) {
        LoadingScriptHandler& loading = PlaceScreen<LoadingScriptHandler>(0.3f);
        loading.LoadingBar = Ref<Image>(Bar());
    });
    // Set up before the load so that the first drawn frame is recorded too.
    DrawnFills& drawn = engine.System<DrawnFills>();
    engine.GetScenes().LoadNow("Loading");
    for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
    // Progress 0, 0.45 and 0.9 at the checks, one a frame; the scene follows the full bar.
    EXPECT_EQ(drawn.fills, (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(engine.GetScenes().ActiveName(), "GamePlay");
    // Level2 comes from the second build step, so finding it shows that the whole scene was built.
    EXPECT_NE(engine.Find("Level2"), nullptr);
}

}  // namespace
}  // namespace game
