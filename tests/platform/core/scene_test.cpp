/*
 * Loads scenes, builds templates and destroys objects in a real Engine, then checks what exists
 * afterwards and which hooks ran. Scenes are builder functions registered by name: a load removes
 * the objects that do not survive and runs the builder. Load takes effect at the end of the frame,
 * and LoadNow at once unless a hook calls it. The components here ask for loads or create objects
 * from inside such hooks, while recorders write into a journal that the tests compare line by
 * line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "recorder.h"
#include "testkit/web_skip.h"

using namespace engine;
using test::AddRecorder;
using Journal = std::vector<std::string>;

namespace {

// The value tells a survivor that was carried over from a fresh one built by a reloaded scene,
// which starts at 0.
struct Keeper : Component {
    int value = 0;
};

// Two scenes: "First" with a survivor carrying state, "Second" with one plain object.
void AddScenes(Engine& e) {
    // The order of the Add calls sets the positions: "First" is 0 and "Second" is 1, which loads
    // by number rely on.
    e.GetScenes().Add("First", [](Engine& engine) {
        engine.CreateObject("plain");
        GameObject& keep = engine.CreateObject("keep");
        keep.AddComponent<Keeper>();
        // Runs with every load of "First", so each load adds one more survivor beside those
        // already kept.
        engine.SurviveSceneLoads(keep);
    });
    e.GetScenes().Add("Second", [](Engine& engine) { engine.CreateObject("second"); });
}

// Asks for an immediate load of `scene` from its frame hook or its destroy hook.
struct LoadsNow : Component {
    std::string scene;
    bool fromFrame = true;
    void OnFrame() override {
        if (fromFrame) Load();
    }
    void OnDestroy() override {
        if (!fromFrame) Load();
    }
    void Load() {
        // Emptying `scene` before the call makes the request a single one: a hook that runs later
        // finds nothing to load. LoadNow gets the old name as a temporary.
        if (!scene.empty()) Owner().GetEngine().GetScenes().LoadNow(std::exchange(scene, ""));
    }
};

// Spawns a recorded object when destroyed, and a child of `keepUnder` while that lives.
struct SpawnsOnDestroy : Component {
    // Must be set before the object is destroyed, since OnDestroy uses it unchecked.
    Journal* journal = nullptr;
    Ref<GameObject> keepUnder;
    void OnDestroy() override {
        Engine& e = Owner().GetEngine();
        AddRecorder(e.CreateObject("debris"), *journal, "debris");
        // The reference yields null once its object is gone, so a spawner that outlives
        // `keepUnder` makes only the debris.
        if (GameObject* keep = keepUnder.Get()) e.CreateObject("kept", keep);
    }
};

// Lines of one label. Only release builds check journals of an immediate load from a hook:
// debug builds check its assertion.
[[maybe_unused]] Journal Only(const Journal& j, const std::string& label) {
    // Lines are matched with the colon included, so the label "a" picks "a:frame" but not a line
    // of a label that merely begins with an a.
    Journal picked;
    for (const std::string& line : j)
        if (line.starts_with(label + ":")) picked.push_back(line);
    return picked;
}

}  // namespace

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    Engine e;
    AddScenes(e);
    ASSERT_TRUE(e.GetScenes().LoadNow("First"));
    // These references turn false when their target is destroyed, so they can be tested after the
    // load, where a plain pointer would dangle.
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
    // Position 0 is "First" again. The old Keeper still lives and the builder makes another, hence
    // two.
    e.GetScenes().Load(0);
    e.Frame(0.1);
    EXPECT_EQ(e.FindComponents<Keeper>().size(), 2u) << "the reloaded scene brings its own";
}

TEST(Scenes, AsyncLoadWaitsAtNinetyPercentWhileActivationIsHeld) {
    Engine e;
    AddScenes(e);
    e.GetScenes().LoadNow("First");
    auto load = e.GetScenes().LoadAsync(std::string_view("Second"));
    load->allowSceneActivation = false;
    // Many more frames than the load needs, so a load that finished in spite of the hold would
    // show up here.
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
    // Gives any request that was queued by mistake its chance to run; an index of -1 then shows
    // that no scene was loaded.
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
    // Away from the origin on purpose: if the position given to Create were taken as local, the
    // rocket would end up at x = 11 instead of 1.
    parent.SetPosition({10, 0, 0});
    GameObject* rocket =
        e.GetTemplates().Create("rocket", {1, 2, 3}, Quaternion::Euler(0, 90, 0), &parent);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(rocket->Parent(), &parent);
    EXPECT_TRUE(NearlyEqual(rocket->Position(), {1, 2, 3}));
    // The quarter turn about Y carries the local offset (0, 0, -1) to (-1, 0, 0), so the trail is
    // at (1 - 1, 2, 3) = (0, 2, 3).
    EXPECT_TRUE(NearlyEqual(rocket->FindChild("Trail")->Position(), {0, 2, 3}));
    // An unregistered name and a builder that returns null both give null, but each logs an error
    // of its own.
    EXPECT_EQ(e.GetTemplates().Create("missing", {}, {}), nullptr);
    EXPECT_EQ(e.GetTemplates().Create("empty", {}, {}), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "'missing'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "'empty' built nothing"), 1);
}

TEST(Scenes, ImmediateLoadFromAHookWaitsForTheEndOfTheFrame) {
    struct Case {
        const char* name;
        bool fromFrame;
        std::function<void(Engine&)> trigger;
        const char* activeAfterTrigger;
        Journal oldSceneHooks;
    };
    // `activeAfterTrigger` is the scene before the postponed load of "Second" runs. In the middle
    // two cases "Third" is already being loaded and is finished first; in the last one nothing has
    // been loaded, so "First" stays. An "a:frame" is expected wherever a frame runs before "First"
    // goes away, so only the immediate load of "Third" lacks it.
    const Case cases[] = {
        {"from a frame hook",
         true,
         [](Engine& e) { e.Frame(0.1); },
         "Second",
         {"a:frame", "a:disable", "a:destroy"}},
        {"from a destroy hook while a load unloads the scene",
         false,
         [](Engine& e) {
             e.GetScenes().Load("Third");
             e.Frame(0.1);
         },
         "Third",
         {"a:frame", "a:disable", "a:destroy"}},
        {"from a destroy hook while an immediate load unloads the scene",
         false,
         [](Engine& e) { e.GetScenes().LoadNow("Third"); },
         "Third",
         {"a:disable", "a:destroy"}},
        {"from a destroy hook outside a frame",
         false,
         [](Engine& e) { e.DestroyImmediate(*e.Find("loader")); },
         "First",
         {"a:frame", "a:disable", "a:destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal j;
        Engine e;
        e.GetScenes().Add("First", [&](Engine& engine) {
            engine.CreateObject("loader").AddComponent<LoadsNow>().fromFrame = c.fromFrame;
            AddRecorder(engine.CreateObject("a"), j, "a");  // after the loader in the frame pass
        });
        e.GetScenes().Add("Second",
                          [&](Engine& engine) { AddRecorder(engine.CreateObject("n"), j, "n"); });
        e.GetScenes().Add("Third", [](Engine& engine) { engine.CreateObject("t"); });
        e.GetScenes().LoadNow("First");
        e.Frame(0.1);
        // Drops the hooks of building and of the first frame, so the journal holds only what the
        // trigger and later steps cause.
        j.clear();
        e.FindComponent<LoadsNow>()->scene = "Second";
        // Without NDEBUG the trigger runs in a child process that has to die with this message,
        // and the engine here stays untouched. With NDEBUG it runs in this process, which is why
        // the checks of its effect are compiled only then.
        EXPECT_DEBUG_DEATH(c.trigger(e), "LoadNow from a hook");
        // Where only a death test's child ran the trigger, the loader is still armed.
        if (auto* loader = e.FindComponent<LoadsNow>()) loader->scene.clear();
#ifdef NDEBUG
        EXPECT_EQ(e.GetScenes().ActiveName(), c.activeAfterTrigger);
        e.Frame(0.1);
        EXPECT_EQ(e.GetScenes().ActiveName(), "Second");
        EXPECT_EQ(Only(j, "a"), c.oldSceneHooks);
        EXPECT_EQ(std::count(j.begin(), j.end(), "n:create"), 1) << "built once";
#endif
    }
}

TEST(Scenes, ObjectsSpawnedWhileTheSceneGoesAwayGoWithIt) {
    for (bool byLoad : {true, false}) {
        SCOPED_TRACE(byLoad ? "a scene load" : "the engine's teardown");
        // Declared outside the engine's scope because the teardown still writes to it.
        Journal j;
        {
            Engine e;
            e.GetScenes().Add("First", [&](Engine& engine) {
                GameObject& keep = engine.CreateObject("keep");
                engine.SurviveSceneLoads(keep);
                auto& spawner = engine.CreateObject("doomed").AddComponent<SpawnsOnDestroy>();
                spawner.journal = &j;
                spawner.keepUnder = keep;
            });
            e.GetScenes().Add("Second", [](Engine& engine) { engine.CreateObject("second"); });
            e.GetScenes().LoadNow("First");
            if (byLoad) {
                e.GetScenes().Load("Second");
                e.Frame(0.1);
                EXPECT_EQ(e.Find("debris", true), nullptr);
                EXPECT_NE(e.Find("keep/kept"), nullptr) << "a child of a survivor survives";
                // The survivor, its new child and the object of "Second".
                EXPECT_EQ(e.ObjectCount(), 3u);
            }
        }
        // Read once the engine is gone. The debris gets its full set of paired hooks but neither
        // start nor frame, because it goes away before a frame reaches it.
        EXPECT_EQ(j,
                  (Journal{"debris:create", "debris:enable", "debris:disable", "debris:destroy"}));
    }
}
