#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"

using namespace engine;

namespace {

struct Keeper : Component {
    int value = 0;
};

// Two scenes: "First" with a survivor carrying state, "Second" with one plain object.
void AddScenes(Engine& e) {
    e.GetScenes().Add("First", [](Engine& engine) {
        engine.CreateObject("plain");
        GameObject& keep = engine.CreateObject("keep");
        keep.AddComponent<Keeper>();
        engine.SurviveSceneLoads(keep);
    });
    e.GetScenes().Add("Second", [](Engine& engine) { engine.CreateObject("second"); });
}

}  // namespace

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    Engine e;
    AddScenes(e);
    ASSERT_TRUE(e.GetScenes().LoadNow("First"));
    Ref<GameObject> plain = e.Find("plain");
    Ref<Keeper> keeper = e.Find("keep")->GetComponent<Keeper>();
    keeper->value = 42;
    EXPECT_TRUE(e.GetScenes().Load("Second"));
    EXPECT_EQ(e.GetScenes().ActiveName(), "First") << "not before the end of the frame";
    EXPECT_TRUE(plain);
    e.Frame(0.1);
    EXPECT_EQ(e.GetScenes().ActiveName(), "Second");
    EXPECT_FALSE(plain);
    ASSERT_TRUE(keeper);
    EXPECT_EQ(keeper->value, 42);
    EXPECT_EQ(keeper->Owner().SceneName(), "DontDestroyOnLoad");
    EXPECT_NE(e.Find("second"), nullptr);
    e.GetScenes().Load(0);
    e.Frame(0.1);
    EXPECT_EQ(e.FindComponents<Keeper>().size(), 2u) << "the reloaded scene brings its own";
}

TEST(Scenes, AsyncLoadRisesToNinetyPercentAndIsDoneOnlyOnceActive) {
    Engine e;
    AddScenes(e);
    e.GetScenes().LoadNow("First");
    auto load = e.GetScenes().LoadAsync(1);
    ASSERT_TRUE(load);
    EXPECT_EQ(load->progress, 0.0f);
    std::vector<float> seen;
    while (!load->isDone && seen.size() < 20) {
        e.Frame(0.1);
        seen.push_back(load->progress);
        if (!load->isDone) {
            EXPECT_EQ(e.GetScenes().ActiveName(), "First");
        }
    }
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(e.GetScenes().ActiveName(), "Second");
    ASSERT_GE(seen.size(), 3u) << "over several frames";
    for (size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
}

TEST(Scenes, AsyncLoadWaitsAtNinetyPercentWhileActivationIsHeld) {
    Engine e;
    AddScenes(e);
    e.GetScenes().LoadNow("First");
    auto load = e.GetScenes().LoadAsync(std::string_view("Second"));
    load->allowSceneActivation = false;
    for (int i = 0; i < 20; ++i) e.Frame(0.1);
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    load->allowSceneActivation = true;
    e.Frame(0.1);
    EXPECT_TRUE(load->isDone);
}

TEST(Scenes, UnknownScenesAreClearErrors) {
    Engine e;
    AddScenes(e);
    LogCapture log;
    EXPECT_FALSE(e.GetScenes().Load("Nowhere"));
    EXPECT_FALSE(e.GetScenes().Load(7));
    EXPECT_FALSE(e.GetScenes().Load(-1));
    EXPECT_EQ(e.GetScenes().LoadAsync(9), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "'Nowhere'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "position 7"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "position 9"), 1);
    e.Frame(0.1);
    EXPECT_EQ(e.GetScenes().ActiveIndex(), -1);
}

TEST(Templates, CreatePlacesTheTreeAndRejectsBadTemplates) {
    Engine e;
    LogCapture log;
    e.GetTemplates().Register("rocket", [](Engine& engine) {
        GameObject& root = engine.CreateObject("Rocket");
        engine.CreateObject("Trail", &root).SetLocalPosition({0, 0, -1});
        return &root;
    });
    e.GetTemplates().Register("empty", [](Engine&) -> GameObject* { return nullptr; });
    GameObject& parent = e.CreateObject("launcher");
    parent.SetPosition({10, 0, 0});
    GameObject* rocket = e.GetTemplates().Create("rocket", {1, 2, 3},
                                                 Quaternion::Euler(0, 90, 0), &parent);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->Parent(), &parent);
    EXPECT_TRUE(NearlyEqual(rocket->Position(), {1, 2, 3}));
    EXPECT_TRUE(NearlyEqual(rocket->FindChild("Trail")->Position(), {0, 2, 3}));
    EXPECT_EQ(e.GetTemplates().Create("missing", {}, {}), nullptr);
    EXPECT_EQ(e.GetTemplates().Create("empty", {}, {}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "'missing'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'empty' built nothing"), 1);
}
