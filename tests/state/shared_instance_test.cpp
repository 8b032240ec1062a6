/*
 * Exercises the rules by which components claim a static Instance reference, then the GameManager
 * that keeps the player's choices across scenes. Components register from OnCreate while a test or
 * a scene builder places them. The statics outlive each test's engine, so a test may start with a
 * reference to a component that is already gone, and the rules must treat that as empty.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"

using namespace engine;
using namespace game;

namespace {

// One stand-in class per registration rule.
struct FirstWins : Component {
    static inline Ref<FirstWins> Instance;
    void OnCreate() override { SharedInstanceRule::FirstLiveOneWins(Instance, *this); }
};
struct LatestWins : Component {
    static inline Ref<LatestWins> Instance;
    void OnCreate() override { SharedInstanceRule::LatestWins(Instance, *this); }
};
struct EmptyElseSurvive : Component {
    static inline Ref<EmptyElseSurvive> Instance;
    void OnCreate() override { SharedInstanceRule::RegisterIfEmptyElseSurvive(Instance, *this); }
};

// Callers read Instance right after this without running a frame, so registration must be complete
// when AddComponent returns.
template <class T>
T& Place(Engine& e, const char* name) {
    return e.CreateObject(name).AddComponent<T>();
}

}  // namespace

TEST(SharedInstances, AReloadedSceneRegistersItsFreshComponentDespiteTheStaleStatic) {
    Engine e;
    e.GetScenes().Add("GamePlay", [](Engine& engine) { Place<FirstWins>(engine, "UI"); });
    e.GetScenes().LoadNow("GamePlay");
    Ref<FirstWins> first = FirstWins::Instance;
    ASSERT_TRUE(first);
    // Load needs the frame below before anything can be compared, whereas LoadNow above took
    // effect at once. By then the old component must be gone and `first` empty.
    e.GetScenes().Load("GamePlay");
    e.Frame(0.1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(FirstWins::Instance);
    EXPECT_EQ(FirstWins::Instance.Get(), e.FindComponent<FirstWins>());
}

TEST(SharedInstances, FirstLiveOneWinsAgainstTheLatestWins) {
    Engine e;
    FirstWins& a = Place<FirstWins>(e, "a");
    Place<FirstWins>(e, "b");
    Place<LatestWins>(e, "c");
    LatestWins& d = Place<LatestWins>(e, "d");
    EXPECT_EQ(FirstWins::Instance.Get(), &a);
    EXPECT_EQ(LatestWins::Instance.Get(), &d);
}

TEST(SharedInstances, RegisterIfEmptyElseTheNewcomerSurvivesLoads) {
    Engine e;
    e.GetScenes().Add("S", [](Engine& engine) { Place<EmptyElseSurvive>(engine, "catalogue"); });
    e.GetScenes().LoadNow("S");
    Ref<EmptyElseSurvive> registered = EmptyElseSurvive::Instance;
    EXPECT_FALSE(registered->Owner().SurvivesSceneLoads());
    // The same scene again: the registered one is still alive while the newcomer is created.
    EmptyElseSurvive& newcomer = Place<EmptyElseSurvive>(e, "second");
    EXPECT_TRUE(newcomer.Owner().SurvivesSceneLoads());
    EXPECT_EQ(EmptyElseSurvive::Instance.Get(), registered.Get());
}

TEST(GameManagerCopies, ASecondCopyIsDestroyedAtOnceAndTheSelectionKeepsItsValues) {
    Engine e;
    e.GetScenes().Add("Menu", [](Engine& engine) {
        auto& manager = engine.CreateObject("GameManager").AddComponent<GameManager>();
        // The builder runs again on the second load and gives 1 and 1 to the newcomer. Reading 2
        // and 7 afterwards shows that the first copy stayed in place.
        manager.SelectedMode = 1;
        manager.SelectedLevel = 1;
    });
    e.GetScenes().LoadNow("Menu");
    Ref<GameManager> first = GameManager::Instance;
    first->SelectedMode = 2;
    first->SelectedLevel = 7;
    first->Vibration = false;
    e.GetScenes().Load("Menu");
    e.Frame(0.1);
    ASSERT_TRUE(first);
    EXPECT_EQ(GameManager::Instance.Get(), first.Get());
    EXPECT_EQ(e.FindComponents<GameManager>().size(), 1u);
    EXPECT_EQ(first->SelectedMode, 2);
    EXPECT_EQ(first->SelectedLevel, 7);
    EXPECT_FALSE(first->Vibration);
    EXPECT_EQ(first->Owner().SceneName(), "DontDestroyOnLoad");
}

TEST(GameManagerCopies, CompletingALowerLevelLeavesTheCounter) {
    GameData data;
    // The first argument picks the counter: 1 raises LevelCompleted, 2 raises LevelMode2. After 5,
    // a report of 3 changes nothing.
    data.RaiseCompletedLevel(1, 5);
    data.RaiseCompletedLevel(1, 3);
    data.RaiseCompletedLevel(2, 2);
    EXPECT_EQ(data.LevelCompleted, 5);
    EXPECT_EQ(data.LevelMode2, 2);
}
