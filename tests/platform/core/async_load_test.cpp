/*
 * Checks loading a scene in steps, spread over frames, while the old scene stays active. AddScenes
 * registers the scenes and has "Built" write to a shared journal and a list of references, which
 * the tests read to see which hooks ran and which objects still exist. What a load has built stays
 * hidden and inactive until activation, when its hooks run together. The tests cover a load that
 * completes, a direct load of the same scene, and a load that is cut short.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "recorder.h"

using namespace engine;
using test::AddRecorder;
using test::Recorder;
using Journal = std::vector<std::string>;

namespace {

struct Ticker : Component {
    int frames = 0;
    void OnFrame() override { ++frames; }
};

// "Old": one ticking object. "Built": a recorded root in the first step, then three steps: a
// recorded child of the root each, the second also a root "loose" that is switched off and on
// and asked to survive scene loads. "Other": one plain object. `made` collects what "Built"
// creates.
void AddScenes(Engine& e, Journal& j, std::vector<Ref<GameObject>>& made) {
    e.GetScenes().Add("Old",
                      [](Engine& engine) { engine.CreateObject("ticker").AddComponent<Ticker>(); });
    // The builder is itself the first step and queues three more with Then, which makes four in
    // all.
    e.GetScenes().AddSteps("Built", [&j, &made](SceneBuild& build) {
        GameObject& root = build.GetEngine().CreateObject("built");
        AddRecorder(root, j, "root");
        made.emplace_back(root);
        // A step runs after the builder has returned, frames later in an asynchronous load, so it
        // takes the root as a Ref and its number by value.
        for (int i = 1; i <= 3; ++i)
            build.Then([&j, &made, i, parent = Ref<GameObject>(root)](Engine& engine) {
                std::string name = "part" + std::to_string(i);
                GameObject& part = engine.CreateObject(name, parent.Get());
                AddRecorder(part, j, name);
                made.emplace_back(part);
                if (i != 2) return;
                GameObject& loose = engine.CreateObject("loose");
                // Switching it on must not make it active while the scene is still being built,
                // nor run its hooks early.
                loose.SetActive(false);
                loose.SetActive(true);
                AddRecorder(loose, j, "loose");
                engine.SurviveSceneLoads(loose);
                made.emplace_back(loose);
            });
    });
    e.GetScenes().Add("Other", [](Engine& engine) { engine.CreateObject("other"); });
}

// Tree order, not creation order: "loose" is created in the second step, before part3, but as a
// root of its own it comes after the whole tree of "built".
const Journal kActivation = {"root:create",  "root:enable",  "part1:create", "part1:enable",
                             "part2:create", "part2:enable", "part3:create", "part3:enable",
                             "loose:create", "loose:enable"};

}  // namespace

TEST(AsyncLoad, BuildsAStepAFrameWhileTheOldScenePlaysOnUntilActivation) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    std::vector<Ref<GameObject>> made;
    Engine e;
    AddScenes(e, j, made);
    e.GetScenes().LoadNow("Old");
    Ref<Ticker> ticker = e.FindComponent<Ticker>();
    auto load = e.GetScenes().LoadAsync(std::string_view("Built"));
    ASSERT_TRUE(load);
    EXPECT_EQ(load->progress, 0.0f);
    std::vector<float> seen;
    // The limit of 20 frames ends the loop if the load never finishes.
    while (!load->isDone && seen.size() < 20) {
        int framesBefore = ticker->frames;
        e.Frame(0.1);
        seen.push_back(load->progress);
        // In the frame that activates the new scene the old one goes away, ticker included, so the
        // checks below no longer apply.
        if (load->isDone) break;
        EXPECT_EQ(ticker->frames, framesBefore + 1) << "the old scene keeps getting frames";
        EXPECT_EQ(e.GetScenes().ActiveName(), "Old");
        EXPECT_TRUE(j.empty()) << "no hook of the new scene runs before activation";
        EXPECT_EQ(e.Roots().size(), 1u);
        EXPECT_EQ(e.Find("built", true), nullptr);
        EXPECT_EQ(e.Find("loose", true), nullptr);
        EXPECT_TRUE(e.FindComponents<Recorder>(true).empty());
        for (const Ref<GameObject>& object : made) {
            ASSERT_TRUE(object);
            EXPECT_FALSE(object->ActiveInHierarchy()) << object->Name();
        }
    }
    // One step a frame: the fraction of the steps known so far, scaled to 0.9; then a frame
    // at 0.9 before the scene is activated.
    const std::vector<float> expected = {0.9f * 0.25f, 0.9f * 0.5f, 0.9f * 0.75f, 0.9f, 1.0f};
    // With four steps the values are 0.225, 0.45, 0.675 and 0.9, then 1.0 in a fifth frame that
    // activates the scene.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_FLOAT_EQ(seen[i], expected[i]) << i;
    ASSERT_TRUE(load->isDone);
    EXPECT_EQ(e.GetScenes().ActiveName(), "Built");
    EXPECT_FALSE(ticker);
    EXPECT_EQ(j, kActivation) << "hooks run at activation, in tree order";
    ASSERT_NE(e.Find("built/part3"), nullptr);
    ASSERT_NE(e.Find("loose"), nullptr);
    EXPECT_TRUE(e.Find("loose")->SurvivesSceneLoads());
    // Leaves only what the next frame adds, which shows that start runs in the frame after
    // activation and not together with create and enable.
    j.clear();
    e.Frame(0.1);
    EXPECT_EQ(j.front(), "root:start");
}

TEST(AsyncLoad, SceneBuiltInStepsLoadsWholeWhenLoadedDirectly) {
    const std::vector<std::pair<const char*, std::function<void(Engine&)>>> loads = {
        {"at the end of a frame", [](Engine& e) { e.GetScenes().Load("Built"), e.Frame(0.1); }},
        {"at once", [](Engine& e) { e.GetScenes().LoadNow("Built"); }},
    };
    for (const auto& [name, load] : loads) {
        SCOPED_TRACE(name);
        Journal j;
        std::vector<Ref<GameObject>> made;
        Engine e;
        AddScenes(e, j, made);
        e.GetScenes().LoadNow("Old");
        load(e);
        EXPECT_EQ(e.GetScenes().ActiveName(), "Built");
        EXPECT_EQ(made.size(), 5u);
        for (const Ref<GameObject>& object : made) {
            ASSERT_TRUE(object);
            EXPECT_TRUE(object->ActiveInHierarchy()) << object->Name();
        }
        EXPECT_EQ(std::count(j.begin(), j.end(), "part3:create"), 1);
    }
}

TEST(AsyncLoad, LoadOrTeardownDuringItLeavesNothingOfTheHalfBuiltScene) {
    struct Case {
        const char* name;
        std::function<void(Engine&)> end;
    };
    const Case cases[] = {
        {"a load by name",
         [](Engine& e) {
             e.GetScenes().Load("Other");
             e.Frame(0.1);
         }},
        {"another asynchronous load",
         [](Engine& e) {
             auto other = e.GetScenes().LoadAsync(std::string_view("Other"));
             for (int i = 0; i < 5 && !other->isDone; ++i) e.Frame(0.1);
             EXPECT_TRUE(other->isDone);
         }},
        {"an immediate load", [](Engine& e) { e.GetScenes().LoadNow("Other"); }},
        {"the engine's teardown", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        std::vector<Ref<GameObject>> made;
        {
            Engine e;
            AddScenes(e, j, made);
            e.GetScenes().LoadNow("Old");
            auto load = e.GetScenes().LoadAsync(std::string_view("Built"));
            // Three frames run the root's step, part1's step and the one that makes part2 and
            // "loose", so four objects exist and part3 does not.
            for (int i = 0; i < 3; ++i) e.Frame(0.1);
            ASSERT_EQ(made.size(), 4u) << "three of four steps done";
            if (!c.end) continue;
            c.end(e);
            EXPECT_EQ(e.GetScenes().ActiveName(), "Other");
            // A dropped load never reports that it is done, so code that waits on this flag alone
            // would wait forever.
            EXPECT_FALSE(load->isDone);
            for (const Ref<GameObject>& object : made) EXPECT_FALSE(object);
            // Just "other" is left, so neither the old scene nor the half-built one has left an
            // object behind.
            EXPECT_EQ(e.ObjectCount(), 1u);
            EXPECT_EQ(e.Find("loose", true), nullptr) << "nor what it asked to keep";
            e.Frame(0.1);
            EXPECT_EQ(e.GetScenes().ActiveName(), "Other") << "the dropped load stays dropped";
        }
        EXPECT_TRUE(j.empty()) << "what never ran gets no hooks, not even OnDestroy";
    }
}
