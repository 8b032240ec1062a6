/*
 * Pins down the order in which the engine calls component hooks as objects are created, switched
 * on and off, and destroyed. Recorders append "name:hook" lines to a journal, and the tests
 * compare that journal with the exact expected sequence, often clearing it first so that only the
 * step in question shows. The later tests change the scene from inside a hook, where the engine is
 * in the middle of walking its objects. References are used to see whether an object is still
 * alive.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "recorder.h"

using namespace engine;
using test::AddRecorder;
using Journal = std::vector<std::string>;

TEST(Lifecycle, HooksRunInOrderThroughActivationAndDestruction) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine e;
    GameObject& o = e.CreateObject("o");
    AddRecorder(o, j, "a");
    EXPECT_EQ(j, (Journal{"a:create", "a:enable"}));
    e.Frame(0.1);
    e.Frame(0.1);
    EXPECT_EQ(j, (Journal{"a:create", "a:enable", "a:start", "a:frame", "a:frame"}));
    j.clear();
    o.SetActive(false);
    e.Frame(0.1);
    o.SetActive(true);
    e.Frame(0.1);
    // The second activation brings no "a:start": start runs once in a component's life, while
    // enable and disable follow each switch.
    EXPECT_EQ(j, (Journal{"a:disable", "a:enable", "a:frame"}));
    j.clear();
    e.Destroy(o);
    EXPECT_TRUE(j.empty()) << "destruction waits for the end of the frame";
    e.Frame(0.1);
    // An object waiting for destruction still gets its hooks for the current frame, and disable
    // comes before destroy.
    EXPECT_EQ(j, (Journal{"a:frame", "a:disable", "a:destroy"}));
}

TEST(Lifecycle, InactiveObjectGetsNoHooksUntilActivated) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    // Switched off before the child exists, so the child is inactive through its parent from the
    // start and even its create hook has to wait.
    parent.SetActive(false);
    GameObject& child = e.CreateObject("child", &parent);
    AddRecorder(child, j, "c");
    e.Frame(0.1);
    EXPECT_TRUE(j.empty());
    parent.SetActive(true);
    EXPECT_EQ(j, (Journal{"c:create", "c:enable"}));
    e.Frame(0.1);
    EXPECT_EQ(j, (Journal{"c:create", "c:enable", "c:start", "c:frame"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine e;
    GameObject& o = e.CreateObject("o");
    // With the object off, the recorder can be disabled before any hook runs; on an active object
    // AddRecorder would already have journalled create and enable.
    o.SetActive(false);
    auto& r = AddRecorder(o, j, "a");
    r.SetEnabled(false);
    o.SetActive(true);
    e.Frame(0.1);
    EXPECT_EQ(j, (Journal{"a:create"}));
    r.SetEnabled(true);
    e.Frame(0.1);
    EXPECT_EQ(j, (Journal{"a:create", "a:enable", "a:start", "a:frame"}));
}

namespace {
// Creates a recorded object in its first frame and destroys another one mid-frame.
struct Spawner : Component {
    Journal* journal = nullptr;
    GameObject* victim = nullptr;
    bool immediate = false;
    void OnFrame() override {
        if (!journal) return;
        Journal* j = journal;
        // Cleared before anything is spawned, so the component acts in one frame only and later
        // frames return at the check above.
        journal = nullptr;
        AddRecorder(Owner().GetEngine().CreateObject("spawned"), *j, "s");
        if (victim) {
            if (immediate)
                Owner().GetEngine().DestroyImmediate(*victim);
            else
                Owner().GetEngine().Destroy(*victim);
        }
    }
};
}  // namespace

TEST(Lifecycle, ObjectsCreatedAndDestroyedMidFrame) {
    struct Case {
        bool immediate;
        Journal firstFrame;
    };
    // Both victims start, since starts come before the frame pass. Destroyed at the end of the
    // frame, the victim still gets "v:frame"; destroyed at once by the spawner, which runs earlier
    // in the pass, it does not.
    const Case cases[] = {
        {false, {"v:start", "s:create", "s:enable", "v:frame", "v:disable", "v:destroy"}},
        {true, {"v:start", "s:create", "s:enable", "v:disable", "v:destroy"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.immediate ? "destroyed at once" : "destroyed at end of frame");
        Journal j;
        Engine e;
        auto& spawner = e.CreateObject("spawner").AddComponent<Spawner>();
        GameObject& victim = e.CreateObject("victim");  // after the spawner in the frame pass
        AddRecorder(victim, j, "v");
        spawner.journal = &j;
        spawner.victim = &victim;
        spawner.immediate = c.immediate;
        // Drops the victim's create and enable lines, which were written while the scene was being
        // set up.
        j.clear();
        e.Frame(0.1);
        EXPECT_EQ(j, c.firstFrame);
        j.clear();
        e.Frame(0.1);
        EXPECT_EQ(j, (Journal{"s:start", "s:frame"})) << "the newcomer starts the next frame";
    }
}

TEST(Lifecycle, RefsReadEmptyAfterDestroyAndNothingDangles) {
    Journal j;
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    GameObject& child = e.CreateObject("child", &parent);
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Component> recorderRef;
    recorderRef = &AddRecorder(child, j, "c");
    e.Destroy(parent);
    // Destroy only marks the parent for removal, so references stay filled until the frame has
    // run.
    EXPECT_TRUE(childRef);
    e.Frame(0.1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(e.ObjectCount(), 0u);
    // A new object may reuse the slot; the old ref must not see it.
    GameObject& fresh = e.CreateObject("fresh");
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST(Lifecycle, DestroyAfterDelayUsesGameTime) {
    Engine e;
    GameObject& o = e.CreateObject("o");
    Ref<GameObject> ref(o);
    e.Destroy(o, 1.0f);
    // The delay is set before the scale, but it is counted in game time. Each 0.1 s frame adds
    // 0.05 s, so 19 frames reach 0.95 s and the twentieth reaches the 1 s limit.
    e.GetClock().SetScale(0.5f);
    for (int i = 0; i < 19; ++i) e.Frame(0.1);
    EXPECT_TRUE(ref);
    e.Frame(0.1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ComponentDestroyedAloneLeavesItsObject) {
    Journal j;  // outlives the engine, whose teardown still writes to it
    Engine e;
    GameObject& o = e.CreateObject("o");
    auto& a = AddRecorder(o, j, "a");
    AddRecorder(o, j, "b");
    e.Destroy(a);
    e.Frame(0.1);
    EXPECT_EQ(o.Components().size(), 1u);
    EXPECT_NE(std::find(j.begin(), j.end(), "a:destroy"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "b:destroy"), j.end());
}

TEST(Lifecycle, EngineTeardownDestroysEverythingOnce) {
    Journal j;
    {
        Engine e;
        AddRecorder(e.CreateObject("a"), j, "a");
        GameObject& survivor = e.CreateObject("keep");
        AddRecorder(survivor, j, "k");
        // Surviving scene loads must not keep an object alive past the engine itself.
        e.SurviveSceneLoads(survivor);
        e.Frame(0.1);
        // Cleared inside the scope, so the counts below cover only what the engine's destructor
        // causes.
        j.clear();
    }
    EXPECT_EQ(std::count(j.begin(), j.end(), "a:destroy"), 1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "k:destroy"), 1);
}

namespace {
// When disabled, destroys a sibling (a component or an object) at once.
struct DestroysWhenDisabled : Component {
    Ref<Component> component;
    Ref<GameObject> object;
    void OnDisable() override {
        Engine& e = Owner().GetEngine();
        // Get gives null for an unset reference and for a target already gone, so one component
        // serves both variants and a second disable does no harm.
        if (Component* c = component.Get()) e.DestroyImmediate(*c);
        if (GameObject* o = object.Get()) e.DestroyImmediate(*o);
    }
};
}  // namespace

TEST(Lifecycle, DeactivationReachesEverySiblingWhenAHookDestroysAnEarlierOne) {
    for (bool siblingsAreObjects : {false, true}) {
        SCOPED_TRACE(siblingsAreObjects ? "child objects" : "components of one object");
        Journal j;
        Engine e;
        GameObject& parent = e.CreateObject("parent");
        // Gives either a new child of the parent or the parent itself, so the same three roles
        // become sibling objects or sibling components.
        auto place = [&](const char* name) {
            return siblingsAreObjects ? &e.CreateObject(name, &parent) : &parent;
        };
        GameObject* first = place("first");
        auto& victim = AddRecorder(*first, j, "victim");
        auto& killer = place("killer")->AddComponent<DestroysWhenDisabled>();
        if (siblingsAreObjects)
            killer.object = first;
        else
            killer.component = victim;
        auto& next = AddRecorder(*place("next"), j, "next");
        e.Frame(0.1);
        j.clear();
        parent.SetActive(false);
        EXPECT_FALSE(next.IsActiveAndEnabled());
        e.Frame(0.1);
        // The victim is disabled first, then the killer's hook removes it. That shortens the list
        // being walked, and "next" must still be reached exactly once rather than skipped.
        EXPECT_EQ(j, (Journal{"victim:disable", "victim:destroy", "next:disable"}));
    }
}

TEST(Lifecycle, ChildSpawnedByAnOnDestroyGoesWithItsParent) {
    struct SpawnsChild : Component {
        Ref<GameObject>* spawned = nullptr;
        // The child is created under an owner that is already being destroyed, so it has to be
        // taken down in the same destruction instead of being left as an orphan.
        void OnDestroy() override { *spawned = Owner().GetEngine().CreateObject("late", &Owner()); }
    };
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "destroyed at once" : "destroyed at the end of the frame");
        Engine e;
        GameObject& parent = e.CreateObject("parent");
        Ref<GameObject> spawned;
        e.CreateObject("o", &parent).AddComponent<SpawnsChild>().spawned = &spawned;
        if (immediate)
            e.DestroyImmediate(parent);
        else
            e.Destroy(parent);
        e.Frame(0.1);
        EXPECT_FALSE(spawned);
        EXPECT_EQ(e.ObjectCount(), 0u);
    }
}
