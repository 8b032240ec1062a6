/*
 * Runs the level HUD, a UIManager, in a small scene and steps it by frames of fixed length, so
 * that waits, pops and time scale can be checked almost to the frame. The fixture builds the scene
 * and keeps one shared GameData record, through which the game manager, the HUD and the tests see
 * the same counters. Most tests loop over a table of cases, return the scene to a level in play,
 * set the selection and the record, make a request to the HUD, then step frames and read panels,
 * log and counters. ClosePanels replaces the HUD, so it has to come before a case's listeners,
 * selection and requests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/MonetizationManager.h"
#include "audio/SoundManager.h"
#include "frontend/PausePannelHandler.h"
#include "level/GamePlayHandler.h"
#include "level/LevelReward.h"
#include "level/TimerScript.h"
#include "level/UIManager.h"
#include "online/PlayFabManager.h"
#include "platform/audio/null_mixer.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/json/json.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/GameManager.h"
#include "state/Singleton.h"

using namespace engine;
using namespace game;
using namespace engine;

namespace {

// 1/64 s: exact in binary, so 0.25 s is 16 frames and sums of frames carry no drift.
constexpr double kFrame = 1.0 / 64;

// Stands in for the completion panel's button handler: counts the HUD's "AppearBtns".
class AppearBtnsCounter : public Component {
  public:
    int calls = 0;
    void AppearBtns() { ++calls; }
    // The table lets a method be called by its name in text. It is static, so it is built once and
    // shared by the counters on both panels.
    const CallTable* Calls() const override {
        static const CallTable table =
            CallTable::Of<AppearBtnsCounter>({{"AppearBtns", &AppearBtnsCounter::AppearBtns}});
        return &table;
    }
};

// The gameplay scene around the HUD: the game manager with the selection and the shared
// record, a backend manager, the level controller on an inactive object (only its HUD roots
// and level times are read; its own level start stays out of the way), the HUD with both
// outcome panels, and sound services. One frame has run, so the HUD's listeners are in.
class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // These handles are static and outlive a test's engine. They are cleared before a
        // component is made, or a test would start with handles left from the one before.
        Singleton<SoundManager>::ResetForNewRun();
        UIManager::Instance.Reset();
        GamePlayHandler::SharedInstance.Reset();
        GameManager::Instance.Reset();
        PlayFabManager::Instance.Reset();
        MonetizationManager::instance.Reset();
        // Services go in before the first object, so components find them from the start.
        // Preferences are kept in memory, so a test begins without a saved record.
        engine.SetService<PrefsStore>(std::make_unique<MemoryPrefsStore>());
        engine.SetService<Mixer>(std::make_unique<NullMixer>(engine));

        manager = &engine.CreateObject("GameManager").AddComponent<GameManager>();
        manager->GData = data;
        engine.CreateObject("PlayFabManager").AddComponent<PlayFabManager>().Gdata = data;

        // The holder is switched off before the controller is added, and the handle the HUD looks
        // it up by is then set by hand.
        GameObject& holder = engine.CreateObject("GamePlayHandler");
        holder.SetActive(false);
        controller = &holder.AddComponent<GamePlayHandler>();
        controller->GameModes.resize(2);
        // Modes count from 1 and the vectors from 0: mode 2 has its levels and its HUD root at
        // index 1. Each mode gets nine levels, the number after which NextLevelTest expects the
        // mode to end.
        for (int mode = 1; mode <= 2; ++mode) {
            controller->GameModes[static_cast<size_t>(mode - 1)].GameLevel.resize(9);
            controller->vUi.push_back(engine.CreateObject("vUi" + std::to_string(mode)));
        }
        GamePlayHandler::SharedInstance = Ref<GamePlayHandler>(*controller);

        completePanel = Panel("LevelCompletePannel");
        // The counter sits on the panel's root, not on the body that pops. Each panel has its own,
        // so a test can tell which one was called or add the two up.
        appearBtns = &completePanel->AddComponent<AppearBtnsCounter>();
        failedPanel = Panel("LevelFailedPannel");
        failedAppearBtns = &failedPanel->AddComponent<AppearBtnsCounter>();
        reason = &engine.CreateObject("FailReason").AddComponent<Text>();
        // The HUD comes after the controller, the panels and the reason text that it works with.
        // The selection is made before the first frame, so the HUD starts with mode 1, level 1
        // selected.
        hud = &NewHud();
        Select(1, 1);
        engine.Frame(kFrame);
    }

    // The HUD of a freshly loaded level, on the scene's panels.
    UIManager& NewHud() {
        // The fields are filled before the next frame runs. The panels and the text are the
        // fixture's, so a new HUD takes over the same objects from the one it replaces.
        GameObject& object = engine.CreateObject("UIManager");
        auto& made = object.AddComponent<UIManager>();
        made.Gdata = data;
        made.LevelCompletePannel = completePanel;
        made.LevelFailedPannel = failedPanel;
        made.FailReason = Ref<Text>(*reason);
        return made;
    }

    // A closed panel: an inactive root whose first child, the popping body, rests at 0.
    Ref<GameObject> Panel(const std::string& name) {
        // The body has to be the root's first child, because BodyScale and ClosePanels reach it as
        // Child(0).
        GameObject& root = engine.CreateObject(name);
        engine.CreateObject(name + "Body", &root).SetLocalScale({0, 0, 0});
        root.SetActive(false);
        return root;
    }
    // Reads x alone as the measure of the pop: 0 is closed, 1 is fully open.
    static float BodyScale(const Ref<GameObject>& panel) { return panel->Child(0)->LocalScale().x; }

    // Writes to the manager alone. ClosePanels does not reset the selection, so a case that
    // depends on it must select again.
    void Select(int mode, int level) {
        manager->SelectedMode = mode;
        manager->SelectedLevel = level;
    }
    // `mode` is 1 or 2; 0 would wrap to a huge index.
    GameObject& HudRoot(int mode) { return *controller->vUi[static_cast<size_t>(mode - 1)]; }

    // Back to a level in play, as a reload leaves it: a new HUD with nothing decided, both
    // panels closed, every HUD root shown, time at 1.
    void ClosePanels() {
        // The old HUD is destroyed before the new one is made, so two never run side by side. The
        // new one gets its first frame before the counts, panels and log are cleared, so nothing
        // from that frame is counted in the case. The GameData record is left as it is: a case
        // that checks its counters sets them itself.
        engine.DestroyImmediate(hud->Owner());
        hud = &NewHud();
        engine.Frame(kFrame);
        appearBtns->calls = 0;
        failedAppearBtns->calls = 0;
        reason->text = "";
        for (const Ref<GameObject>& panel : {hud->LevelCompletePannel, hud->LevelFailedPannel}) {
            panel->SetActive(false);
            panel->Child(0)->SetLocalScale({0, 0, 0});
        }
        for (const Ref<GameObject>& root : controller->vUi) root->SetActive(true);
        Time::SetScale(1);
        log.Clear();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.Frame(kFrame);
    }
    // Takes real seconds, whatever the time scale; the added half rounds to the nearest frame.
    // Run(0.125) is 8 frames, Run(1.5) is 96.
    void Run(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Steps frames until `done` holds; the real seconds that took, or -1 after `maxSeconds`.
    double RealSecondsUntil(const std::function<bool()>& done, double maxSeconds) {
        // The condition is tested before the first frame, so one that already holds gives 0. On a
        // timeout the -1 also fails the callers' lower bounds, so they need no separate check for
        // it.
        double start = Time::RealTime();
        while (!done()) {
            if (Time::RealTime() - start > maxSeconds) return -1;
            engine.Frame(kFrame);
        }
        return Time::RealTime() - start;
    }

    // Declared before the engine, so it is built first and destroyed last: the engine never runs
    // without it.
    LogCapture log;
    Engine engine;
    std::shared_ptr<GameData> data = std::make_shared<GameData>();
    // Plain pointers to components the engine's objects own. ClosePanels points `hud` at a new
    // HUD, so a reference taken from the old one must not be used after it.
    GameManager* manager = nullptr;
    GamePlayHandler* controller = nullptr;
    UIManager* hud = nullptr;
    Ref<GameObject> completePanel;
    Ref<GameObject> failedPanel;
    AppearBtnsCounter* appearBtns = nullptr;
    AppearBtnsCounter* failedAppearBtns = nullptr;
    Text* reason = nullptr;
};

}  // namespace

// The selected mode's counter ends at the larger of its old value and the level just played: level
// 4 leaves a 7 alone, level 8 makes it 8. The other mode's counter must keep its value in every
// case.
TEST_F(HudTest, CompletionRaisesOnlyTheSelectedModesCounterOnceThePanelHasPoppedIn) {
    struct Case {
        const char* name;
        int mode;
        int level;
        int levelCompletedBefore;
        int levelMode2Before;
        int levelCompletedAfter;
        int levelMode2After;
    };
    const Case cases[] = {
        {"mode 1, an earlier level", 1, 4, 7, 3, 7, 3},
        {"mode 1, the next level", 1, 8, 7, 3, 8, 3},
        {"mode 1, the same level again", 1, 8, 8, 3, 8, 3},
        {"mode 1, the first level ever", 1, 1, 0, 0, 1, 0},
        {"mode 2, an earlier level", 2, 2, 7, 3, 7, 3},
        {"mode 2, the next level", 2, 4, 7, 3, 7, 4},
        {"mode 2, the same level again", 2, 4, 7, 4, 7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePanels();
        Select(c.mode, c.level);
        data->LevelCompleted = c.levelCompletedBefore;
        data->LevelMode2 = c.levelMode2Before;
        // A save merges the stored record in: each case starts from none.
        Prefs::DeleteKey("GameData");

        hud->OnLevelCompletePannelShow();
        EXPECT_TRUE(hud->LevelCompletePannel->ActiveSelf());
        EXPECT_FALSE(HudRoot(c.mode).ActiveSelf());
        // With modes 1 and 2, 3 - mode is the other one.
        EXPECT_TRUE(HudRoot(3 - c.mode).ActiveSelf()) << "only the selected mode's root hides";
        // The pop takes 0.25 s, 16 frames. After 15 it must still be running, with nothing
        // recorded.
        Frames(15);
        EXPECT_EQ(data->LevelCompleted, c.levelCompletedBefore) << "before the pop ends";
        EXPECT_EQ(data->LevelMode2, c.levelMode2Before) << "before the pop ends";
        EXPECT_EQ(log.Count("LEVEL COMPLETE"), 0);

        // 17 frames in all: one more than the pop needs, as slack for the frame on which its end
        // is noticed.
        Frames(2);
        EXPECT_EQ(log.Count("LEVEL COMPLETE"), 1);
        EXPECT_EQ(data->LevelCompleted, c.levelCompletedAfter);
        EXPECT_EQ(data->LevelMode2, c.levelMode2After);
        // Saved after the counter was raised.
        EXPECT_EQ(Prefs::GetString("GameData"), json::ToJson(*data));
        EXPECT_EQ(BodyScale(hud->LevelCompletePannel), 1);
    }
}

// Both outcome pops run on game time: frozen at scale 0, twice as long at 0.5.
TEST_F(HudTest, OutcomePanelRequestedAtScaleZeroWaitsForTimeThenPopsOnGameTime) {
    // Member pointers let one loop body check both outcomes. They are applied to `hud` inside the
    // loop, after ClosePanels has replaced it.
    struct Case {
        const char* stepLog;
        Ref<GameObject> UIManager::*panel;
        void (UIManager::*show)();
        int levelCompletedAfter;  // only the completion records the level
    };
    const Case cases[] = {
        {"LEVEL COMPLETE", &UIManager::LevelCompletePannel, &UIManager::OnLevelCompletePannelShow,
         6},
        {"LEVEL Failked", &UIManager::LevelFailedPannel, &UIManager::OnLevelFailedPannelShow, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stepLog);
        ClosePanels();
        Select(1, 6);
        // Starting from 0 makes a recorded level visible: completing level 6 raises the counter to
        // 6, while a failure must leave it at 0.
        data->LevelCompleted = 0;
        const Ref<GameObject>& panel = hud->*c.panel;
        Time::SetScale(0);
        // std::invoke, not ->*: GCC 12's sanitizer misreads `(hud->*member)()` in a fixture.
        std::invoke(c.show, hud);
        EXPECT_TRUE(panel->ActiveSelf());
        EXPECT_FALSE(HudRoot(1).ActiveSelf());
        // Three real seconds, twelve times the length of the pop, so a pop running on real time
        // would have ended here.
        Run(3);
        EXPECT_EQ(BodyScale(panel), 0) << "no growth at scale 0";
        EXPECT_EQ(log.Count(c.stepLog), 0);
        EXPECT_EQ(data->LevelCompleted, 0);

        Time::SetScale(0.5f);
        // 0.25 game seconds at scale 0.5 are 0.5 real seconds. The upper bound leaves two frames,
        // about 0.03 s, for starting and noticing the end.
        double took = RealSecondsUntil([&] { return log.Count(c.stepLog) > 0; }, 5);
        EXPECT_GE(took, 0.5);
        EXPECT_LE(took, 0.5 + 2 * kFrame);
        EXPECT_EQ(BodyScale(panel), 1);
        EXPECT_EQ(data->LevelCompleted, c.levelCompletedAfter);
    }
}

// The camera's wait is 1.5 seconds of game time, so at scale 0.5 it lasts 3 real seconds. Time-up
// has no wait, and its panel must be open as soon as the event returns.
TEST_F(HudTest, CameraCaptureFailsOneAndAHalfGameSecondsLaterAndTimeUpAtOnce) {
    struct Case {
        const char* name;
        EventList<> UIManager::*event;
        float scale;
        double frozenFirst;  // real seconds at scale 0 right after the report
        double realDelay;    // from the end of the freeze to the failure panel
    };
    const Case cases[] = {
        {"camera at scale 1", &UIManager::OnCameraCaught, 1, 0, 1.5},
        {"camera under slow motion", &UIManager::OnCameraCaught, 0.5f, 0, 3},
        {"camera, then time stopped", &UIManager::OnCameraCaught, 1, 4, 1.5},
        {"time-up", &UIManager::OnTimesUp, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePanels();
        Time::SetScale(c.scale);
        (hud->*c.event).Invoke();
        EXPECT_FALSE(HudRoot(1).ActiveSelf()) << "the HUD root hides at once";
        GameObject& failed = *hud->LevelFailedPannel;
        // Checked without stepping a frame, which is what "at once" means here.
        if (c.realDelay == 0) {
            EXPECT_TRUE(failed.ActiveSelf());
            continue;
        }
        EXPECT_FALSE(failed.ActiveSelf());
        // The 4 frozen seconds are longer than the 1.5 of the wait, so a wait on real time would
        // open the panel during the freeze. Once time moves again the full 1.5 seconds must still
        // be left, as the freeze began right after the report.
        if (c.frozenFirst > 0) {
            Time::SetScale(0);
            Run(c.frozenFirst);
            EXPECT_FALSE(failed.ActiveSelf()) << "the wait stands still at scale 0";
            Time::SetScale(c.scale);
        }
        double took = RealSecondsUntil([&] { return failed.ActiveSelf(); }, 10);
        EXPECT_GE(took, c.realDelay);
        EXPECT_LE(took, c.realDelay + 2 * kFrame);
        // One real second is at least 0.5 game seconds at the scales used, enough for the 0.25 s
        // pop that ends in the log line.
        Run(1);
        EXPECT_EQ(log.Count("LEVEL Failked"), 1);
    }
}

// A second message replaces the text but does not extend the time. Shown 1.5 s after the first, it
// is hidden at 3 s with only half of its own three seconds gone. The run at scale 0 shows that the
// timer counts real time.
TEST_F(HudTest, FirstMessagesTimerHidesTheLineThreeRealSecondsLaterEvenOverTheSecondMessage) {
    Text& line = engine.CreateObject("ExceptionText").AddComponent<Text>();
    // Starts hidden, so the checks below show that the message itself switches the line on.
    line.Owner().SetActive(false);
    hud->ExceptionText = line;
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::SetScale(scale);
        double firstAt = Time::RealTime();
        hud->OpenExceptionText("Find the planet");
        EXPECT_TRUE(line.Owner().ActiveSelf());
        Run(1.5);
        hud->OpenExceptionText("Watch the camera");
        EXPECT_EQ(line.text, "Watch the camera");
        EXPECT_TRUE(line.Owner().ActiveSelf());

        // About 1.5 s should be left. The limit of 3 lets a line that stays until the second
        // timer, at 4.5 s, show up as a wrong time below.
        double hiddenAfter = RealSecondsUntil([&] { return !line.Owner().ActiveSelf(); }, 3);
        ASSERT_GE(hiddenAfter, 0) << "the line was not hidden";
        double sinceFirst = Time::RealTime() - firstAt;
        EXPECT_GE(sinceFirst, 3);
        EXPECT_LE(sinceFirst, 3 + 2 * kFrame);
        // Goes from about 3 s to 5 s after the first message, past the second timer's end at 4.5
        // s. It also leaves no timer running into the next scale.
        Run(2);  // the second timer runs out on a hidden line
        EXPECT_FALSE(line.Owner().ActiveSelf());
    }
}

// Without faces a press changes the HUD's own flag, while the picture, the sound manager and the
// log stay as they were. With faces all of them follow the flag.
TEST_F(HudTest, SettingsSwitchWithoutFacesOnlyFlipsItsStateAndWithFacesFollowsEverywhere) {
    struct Case {
        const char* name;
        void (UIManager::*press)();
        bool UIManager::*status;
        Ref<GameObject> UIManager::*button;
        SpriteHandle UIManager::*enableFace;
        SpriteHandle UIManager::*disableFace;
        bool (SoundManager::*soundSwitch)() const;
        const char* logText;
        bool facesSet;
    };
    const Case cases[] = {
        {"music, faces unset", &UIManager::OnMusicButtonClick, &UIManager::musicStatus,
         &UIManager::MusicButton, &UIManager::MusicButtonEnable, &UIManager::MusicButtonDisable,
         &SoundManager::MusicEnabled, "Music Status", false},
        {"music, faces set", &UIManager::OnMusicButtonClick, &UIManager::musicStatus,
         &UIManager::MusicButton, &UIManager::MusicButtonEnable, &UIManager::MusicButtonDisable,
         &SoundManager::MusicEnabled, "Music Status", true},
        {"effects, faces unset", &UIManager::OnSoundButtonClick, &UIManager::effectStatus,
         &UIManager::EffectsButton, &UIManager::EffectButtonEnable, &UIManager::EffectButtonDisable,
         &SoundManager::EffectsEnabled, "Effects Status", false},
        {"effects, faces set", &UIManager::OnSoundButtonClick, &UIManager::effectStatus,
         &UIManager::EffectsButton, &UIManager::EffectButtonEnable, &UIManager::EffectButtonDisable,
         &SoundManager::EffectsEnabled, "Effects Status", true},
    };
    SoundManager& sound = *SoundManager::Instance();
    const SpriteHandle designerFace = MakeSprite("designer face");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // The cases share one HUD and one sound manager, so each begins by putting both switches
        // and the flag back to on. The first press then gives false and the second true.
        sound.SetMusicEnabled(true);
        sound.SetEffectsEnabled(true);
        hud->*c.status = true;
        Image& image = engine.CreateObject(c.name).AddComponent<Image>();
        image.sprite = designerFace;
        hud->*c.button = image.Owner();
        // A null handle is a face that was not set. The image still has the designer's face, so an
        // unwanted change of picture would be seen.
        const SpriteHandle on = c.facesSet ? MakeSprite("on") : nullptr;
        const SpriteHandle off = c.facesSet ? MakeSprite("off") : nullptr;
        hud->*c.enableFace = on;
        hud->*c.disableFace = off;

        for (bool expected : {false, true}) {
            SCOPED_TRACE(expected ? "second press" : "first press");
            std::invoke(c.press, hud);
            EXPECT_EQ(hud->*c.status, expected);
            // The state is joined on without a space, as in "Music StatusFalse". The log was
            // cleared at the start of the case and each state comes up once, so each line counts
            // 1.
            const std::string line = std::string(c.logText) + (expected ? "True" : "False");
            if (c.facesSet) {
                EXPECT_EQ(image.ActiveSprite(), expected ? on : off);
                EXPECT_EQ((sound.*c.soundSwitch)(), expected);
                EXPECT_EQ(log.Count(LogLevel::Info, line), 1);
            } else {
                EXPECT_EQ(image.sprite, designerFace);
                EXPECT_TRUE((sound.*c.soundSwitch)());
                EXPECT_EQ(log.Count(c.logText), 0);
            }
        }
    }
}

// Resuming sets the scale to 1 but leaves ScaleTimed true. The next press therefore goes the "off"
// way, from 1 to 1, and it takes one more press to get back to 0.5.
TEST_F(HudTest, SlowMotionSwitchAfterPauseAndResumeTurnsSlowMotionOffFirst) {
    GameObject& pause = engine.CreateObject("PausePannel");
    GameObject& body = engine.CreateObject("PausePannelBody", &pause);
    // The body begins at scale 0, like those of the outcome panels, and the root is closed once
    // its handler has its buttons.
    body.SetLocalScale({0, 0, 0});
    auto& handler = pause.AddComponent<PausePannelHandler>();
    handler.Resume = engine.CreateObject("Resume", &body);
    handler.Restart = engine.CreateObject("Restart", &body);
    handler.MainMenu = engine.CreateObject("MainMenu", &body);
    pause.SetActive(false);
    hud->PausePannel = pause;

    hud->ScaleTime();
    ASSERT_EQ(Time::Scale(), 0.5f);
    ASSERT_TRUE(hud->ScaleTimed);
    hud->OnGamePausePannelShow();
    // Resume is called after the scale has really reached 0, so it starts from a full pause and
    // not from one still on its way.
    ASSERT_GE(RealSecondsUntil([] { return Time::Scale() == 0; }, 3), 0) << "the pause stops time";
    hud->OnGameResume();
    Run(2);
    EXPECT_FALSE(pause.ActiveSelf());
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_TRUE(hud->ScaleTimed) << "nothing clears the switch behind its back";

    hud->ScaleTime();
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(hud->ScaleTimed);
    hud->ScaleTime();
    EXPECT_EQ(Time::Scale(), 0.5f);
    EXPECT_TRUE(hud->ScaleTimed);
}

// The first request decides, also while its panel waits; whatever comes later, of either
// kind, opens nothing, logs nothing, sends no statistic and asks for no interstitial.
TEST_F(HudTest, EveryOutcomeRequestAfterTheFirstDoesNothing) {
    using Request = std::function<void(UIManager&)>;
    // Each request takes the HUD as an argument instead of capturing it, because ClosePanels makes
    // a new one for every case.
    const Request complete = [](UIManager& h) { h.OnLevelCompletePannelShow(); };
    const Request fail = [](UIManager& h) { h.OnLevelFailedPannelShow(); };
    const Request camera = [](UIManager& h) { h.OnCameraCaught.Invoke(); };
    const Request timeUp = [](UIManager& h) { h.OnTimesUp.Invoke(); };
    // The two direct requests bring their own wait: 4.2 real seconds for the catch, 3 game seconds
    // for the shapes.
    const Request caught = [](UIManager& h) {
        h.FailLevel("Caught by the clown", OutcomeWait::Real(4.2f));
    };
    const Request shapesDone = [](UIManager& h) { h.CompleteLevel(OutcomeWait::Game(3)); };
    struct Case {
        const char* name;
        Request first;
        double gap;  // seconds between the two requests
        Request late;
        // Both results belong to the first request, whatever the late one is. A win expects the
        // empty reason that ClosePanels left.
        bool won;
        const char* reason;
    };
    const Case cases[] = {
        {"two completions, the second while the first pops", complete, 0.125, complete, true, ""},
        {"two completions, the second after the pop", complete, 0.5, complete, true, ""},
        {"won, then a failure", complete, 1, fail, true, ""},
        {"lost, then a completion", timeUp, 1, complete, false, "Time is up"},
        {"two cameras", camera, 0.5, camera, false, "A camera saw you"},
        {"a camera, then time-up while it waits", camera, 0.5, timeUp, false, "A camera saw you"},
        {"a catch, then a completion while it waits", caught, 1, complete, false,
         "Caught by the clown"},
        {"a catch, then a camera while it waits", caught, 1, camera, false, "Caught by the clown"},
        {"the shapes won, then a camera while they wait", shapesDone, 1, camera, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePanels();
        c.first(*hud);
        // The gap places the late request. 0.125 s falls inside the 0.25 s pop and 0.5 s after it;
        // for a camera, 0.5 s is inside the 1.5 s wait, and 1 s is inside the waits of 3 and 4.2
        // s.
        Run(c.gap);
        c.late(*hud);
        // Longer than the longest wait, 4.2 s, plus a pop, so a late request that was wrongly
        // accepted would have shown its panel by now.
        Run(8);
        EXPECT_EQ(hud->LevelCompletePannel->ActiveSelf(), c.won);
        EXPECT_EQ(hud->LevelFailedPannel->ActiveSelf(), !c.won);
        EXPECT_EQ(log.Count("LEVEL COMPLETE"), c.won ? 1 : 0);
        EXPECT_EQ(log.Count("LEVEL Failked"), c.won ? 0 : 1);
        // The two counters are added up, so a second request counts whichever panel it went to.
        EXPECT_EQ(appearBtns->calls + failedAppearBtns->calls, 1) << "one interstitial request";
        EXPECT_EQ(reason->text, c.reason);
    }
}

TEST_F(HudTest, CountdownNeverRunsOutOnceEitherOutcomePanelHasOpened) {
    struct Case {
        const char* name;
        void (UIManager::*show)();
    };
    const Case cases[] = {
        {"completion", &UIManager::OnLevelCompletePannelShow},
        {"failure", &UIManager::OnLevelFailedPannelShow},
    };
    // Kept across both cases: it must still be 0 at the end of the second.
    int timesUp = 0;
    // Index 0, 0 is mode 1, level 1, the level selected below. Two seconds are enough to catch the
    // display at "00:01" with time still to run.
    controller->GameModes[0].GameLevel[0].Time = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosePanels();
        // Listens on this case's HUD, so it has to be added after ClosePanels has made it.
        hud->OnTimesUp.AddListener([&] { ++timesUp; });
        Select(1, 1);
        GameObject& countdown = engine.CreateObject("TimeHandler");
        auto& timer = countdown.AddComponent<TimerScript>();
        Text& display = engine.CreateObject("TimeText", &countdown).AddComponent<Text>();
        timer.text = display;
        ASSERT_GE(RealSecondsUntil([&] { return display.text == "00:01"; }, 3), 0);

        std::invoke(c.show, hud);
        // Well past the second or so that was left, so a countdown still running would reach zero
        // and report time-up.
        Run(5);
        EXPECT_EQ(timesUp, 0);
        EXPECT_EQ(display.text, "00:01");
        // The failure case logs its own single pop; a completion must log none.
        EXPECT_EQ(log.Count("LEVEL Failked"),
                  c.show == &UIManager::OnLevelFailedPannelShow ? 1 : 0);
        // ClosePanels does not remove the countdown, and a leftover one would run on beside the
        // next case's timer.
        engine.DestroyImmediate(countdown);
    }
}

namespace {

struct NextLevelCase {
    int from;
    const char* scene;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NextLevelCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const NextLevelCase& c, std::ostream* out) {
    *out << "from level " << c.from << " to " << c.scene;
}

class NextLevelTest : public HudTest, public ::testing::WithParamInterface<NextLevelCase> {};

}  // namespace

// The selected level goes up by one even after the ninth: from 9 it becomes 10 and the main menu
// loads, while from 8 it becomes 9 and the loading scene follows.
TEST_P(NextLevelTest, NextLevelCountsOnAndLeavesTheModeAfterItsNinthLevel) {
    // Both scenes load as empty ones, since the test asks just for the name of the active scene.
    for (const char* name : {"MainMenu", "Loading"}) engine.GetScenes().Add(name, [](Engine&) {});
    Select(2, GetParam().from);
    data->LevelMode2 = GetParam().from;
    // Starts with time stopped, so the scale of 1 checked below must come from OnNextLevel.
    Time::SetScale(0);

    hud->OnNextLevel();
    EXPECT_EQ(manager->SelectedLevel, GetParam().from + 1);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_EQ(log.Count("Game data is GameData"), 1);
    EXPECT_EQ(log.Count("Selected level" + std::to_string(GetParam().from + 1)), 1);
    // The selection, the scale and the log are checked right after the call; the scene is checked
    // after a frame, in which the change is carried out.
    engine.Frame(kFrame);
    EXPECT_EQ(engine.GetScenes().ActiveName(), GetParam().scene);
    EXPECT_EQ(data->LevelMode2, GetParam().from) << "the counters are the completion's";
    EXPECT_EQ(GameManager::Instance->SelectedLevel, GetParam().from + 1);
}

INSTANTIATE_TEST_SUITE_P(FromLevel, NextLevelTest,
                         ::testing::Values(NextLevelCase{9, "MainMenu"},
                                           NextLevelCase{3, "Loading"},
                                           NextLevelCase{8, "Loading"}),
                         [](const ::testing::TestParamInfo<NextLevelCase>& info) {
                             // Becomes the end of the test's name, so each `from` in the list must
                             // be different.
                             return std::to_string(info.param.from);
                         });

// Level 3 pays three times CashPerLevel, and a second PayReward adds nothing. The earned score is
// the gain during the level, 120 - 100 = 20, not the total.
TEST_F(HudTest, LevelRewardPaysTheLevelsCashOnceAndShowsWhatTheLevelEarned) {
    Select(2, 3);
    data->TotalScores = 100;
    data->Cash = 10;
    GameObject& holder = engine.CreateObject("LevelReward");
    auto& reward = holder.AddComponent<LevelReward>();
    reward.Gdata = data;
    reward.EarnedText = Ref<Text>(engine.CreateObject("EarnedText").AddComponent<Text>());
    // One cash and one score text per mode, at index mode - 1, so the selected mode 2 uses index
    // 1.
    for (int mode = 1; mode <= 2; ++mode) {
        reward.CashTexts.emplace_back(engine.CreateObject("Cash").AddComponent<Text>());
        reward.ScoreTexts.emplace_back(engine.CreateObject("Score").AddComponent<Text>());
    }
    // The reward gets its first frame while the total is still 100, before a score is added; the
    // "+20" below is counted from there.
    Frames(1);
    EXPECT_EQ(reward.CashTexts[1]->text, "10");
    EXPECT_EQ(hud->Cashtxt.Get(), reward.CashTexts[1].Get()) << "the selected mode's counter";

    hud->AddScore();
    hud->AddScore();
    Frames(1);
    // Index 0 belongs to mode 1, which is not selected: its score text has to follow the total as
    // well.
    EXPECT_EQ(reward.ScoreTexts[0]->text, "SCORE 120");
    reward.PayReward();
    reward.PayReward();
    EXPECT_EQ(data->Cash, 10 + 3 * reward.CashPerLevel);
    EXPECT_EQ(reward.CashTexts[1]->text, std::to_string(data->Cash));
    EXPECT_EQ(reward.EarnedText->text,
              "+20 SCORE   +" + std::to_string(3 * reward.CashPerLevel) + " CASH");
}
