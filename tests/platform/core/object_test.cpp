/*
 * Checks the parts of the object model that other code leans on: lookup by tag, name, path and
 * component type, transforms through a parent chain, and event lists. Each test builds a small
 * hierarchy, changes it and compares what the engine reports with a known answer. For cached world
 * transforms the answer is recomputed from the local values after every change, so a cache that
 * was not refreshed shows up as a difference. Activity matters throughout, because an object under
 * an inactive parent counts as inactive too.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/engine.h"
#include "platform/core/event_list.h"
#include "platform/core/log.h"

using namespace engine;

TEST(Tags, IndexFollowsActivationTagChangesAndDestruction) {
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    GameObject& a = e.CreateObject("a", &parent);
    GameObject& b = e.CreateObject("b");
    a.SetTag("shape");
    b.SetTag("shape");
    EXPECT_EQ(e.ActiveWithTag("shape").size(), 2u);
    parent.SetActive(false);
    EXPECT_EQ(e.ActiveWithTag("shape"), (std::vector<GameObject*>{&b}));
    // Retagged while inactive through its parent, so the object must come back under the new tag
    // and leave no entry under the old one.
    a.SetTag("earth");
    parent.SetActive(true);
    EXPECT_EQ(e.ActiveWithTag("shape").size(), 1u);
    EXPECT_EQ(e.FirstActiveWithTag("earth"), &a);
    e.DestroyImmediate(b);
    EXPECT_TRUE(e.ActiveWithTag("shape").empty());
    EXPECT_EQ(e.FirstActiveWithTag("nothing"), nullptr);
}

TEST(Find, ByNameAndPathWithAndWithoutInactive) {
    Engine e;
    GameObject& hud = e.CreateObject("HUD");
    GameObject& panel = e.CreateObject("PausePannel", &hud);
    GameObject& resume = e.CreateObject("Resume", &panel);
    panel.SetActive(false);
    EXPECT_EQ(e.Find("Resume"), nullptr);
    EXPECT_EQ(e.Find("Resume", true), &resume);
    EXPECT_EQ(e.Find("HUD/PausePannel/Resume", true), &resume);
    // A full path does not get round the activity rule: the panel is off, so its child stays
    // hidden unless inactive objects are asked for.
    EXPECT_EQ(e.Find("HUD/PausePannel/Resume"), nullptr);
    EXPECT_EQ(e.Find("HUD/Nope", true), nullptr);
    EXPECT_EQ(resume.Path(), "HUD/PausePannel/Resume");
    // The path is relative to hud and leaves out its name; unlike the engine's Find, this lookup
    // returns an inactive object without being asked.
    EXPECT_EQ(hud.FindChild("PausePannel/Resume"), &resume);
}

TEST(Components, LookupsOnObjectChildrenParentAndWorld) {
    struct A : Component {};
    struct B : A {};
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& child = e.CreateObject("child", &root);
    B& b = child.AddComponent<B>();
    EXPECT_EQ(b.TypeName(), "B");
    // GetComponent looks at the object itself, so the B on the child is not found, while the
    // search through children accepts it as an A.
    EXPECT_EQ(root.GetComponent<A>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<A>(), &b);
    EXPECT_EQ(child.GetComponentInParent<B>(), &b);
    child.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<A>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<A>(true), &b);
    EXPECT_TRUE(e.FindComponents<A>().empty());
    EXPECT_EQ(e.FindComponents<A>(true).size(), 1u);
}

TEST(Transforms, WorldAndLocalAgreeUnderRotatedScaledParents) {
    Engine e;
    GameObject& parent = e.CreateObject("parent");
    parent.SetPosition({1, 2, 3});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    GameObject& child = e.CreateObject("child", &parent);
    child.SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned 90 degrees about Y to (2, 0, 0),
    // then moved by (1, 2, 3) to give (3, 2, 3).
    EXPECT_TRUE(NearlyEqual(child.Position(), {3, 2, 3})) << "forward turned to +X, doubled";
    child.SetPosition({0, 0, 0});
    EXPECT_TRUE(NearlyEqual(child.Position(), {0, 0, 0}));
    EXPECT_TRUE(NearlyEqual(parent.TransformPoint(child.LocalPosition()), {0, 0, 0}));
    child.SetParent(nullptr);
    EXPECT_TRUE(NearlyEqual(child.Position(), {0, 0, 0}));
    // Leaving the parent keeps the world placement, so the parent's scale of 2 has to move into
    // the child's own local scale, which was 1.
    EXPECT_TRUE(NearlyEqual(child.LocalScale(), {2, 2, 2}));
    EXPECT_NEAR(child.EulerAngles().y, 90, 1e-3);
}

namespace {
struct Uncached {
    // The walk up the chain multiplies into these starting values, so each must be neutral:
    // identity matrix, identity rotation and a scale of one.
    Matrix4 toWorld;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
};
// The world transform worked out afresh from the local ones up the chain.
Uncached WorkedOut(const GameObject& o) {
    Uncached w;
    for (const GameObject* p = &o; p; p = p->Parent()) {
        // The walk goes from the object up to its root, so each parent is multiplied on the left
        // and its transform applies after those below it.
        w.toWorld =
            Matrix4::TRS(p->LocalPosition(), p->LocalRotation(), p->LocalScale()) * w.toWorld;
        w.rotation = p->LocalRotation() * w.rotation;
        w.scale = Scale(p->LocalScale(), w.scale);
    }
    return w;
}
void ExpectWorldAsWorkedOut(const GameObject& o) {
    Uncached w = WorkedOut(o);
    EXPECT_TRUE(NearlyEqual(o.Position(), w.toWorld.MultiplyPoint3x4({})));
    // Compares the angle between the rotations rather than their components, since q and -q stand
    // for the same rotation.
    EXPECT_LT(Angle(o.Rotation(), w.rotation), 1e-2f);
    EXPECT_TRUE(NearlyEqual(o.LossyScale(), w.scale));
    EXPECT_TRUE(NearlyEqual(o.TransformPoint({1, 2, 3}), w.toWorld.MultiplyPoint3x4({1, 2, 3})));
    EXPECT_TRUE(
        NearlyEqual(o.InverseTransformPoint(w.toWorld.MultiplyPoint3x4({1, 2, 3})), {1, 2, 3}));
}
}  // namespace

TEST(Transforms, CachedWorldTransformFollowsEveryChangeAboveIt) {
    Engine e;
    GameObject& root = e.CreateObject("root");
    GameObject& mid = e.CreateObject("mid", &root);
    GameObject& leaf = e.CreateObject("leaf", &mid);
    GameObject& other = e.CreateObject("other");
    for (GameObject* o : {&root, &mid, &leaf, &other}) {
        o->SetLocalPosition({1, 2, 3});
        o->SetLocalEulerAngles({10, 20, 30});
        o->SetLocalScale({1, 2, 1});
    }
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    // The changes run in order on one hierarchy and are not undone, so each starts from what the
    // earlier ones left; moving an entry changes the meaning of those after it.
    const Change changes[] = {
        {"root local position",
         [&] {
             root.SetLocalPosition({4, 0, 0});
         }},
        {"root local rotation", [&] { root.SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
        {"root local scale",
         [&] {
             root.SetLocalScale({3, 1, 1});
         }},
        {"root local euler angles",
         [&] {
             root.SetLocalEulerAngles({0, 0, 45});
         }},
        {"mid world position",
         [&] {
             mid.SetPosition({-1, 5, 2});
         }},
        {"mid world rotation", [&] { mid.SetRotation(Quaternion::Euler(30, 0, 0)); }},
        {"root turned",
         [&] {
             root.Rotate({0, 15, 0}, Space::World);
         }},
        {"mid moved",
         [&] {
             mid.Translate({0, 0, 2});
         }},
        {"mid looking",
         [&] {
             mid.LookAt({9, 9, 9});
         }},
        {"leaf's own local position",
         [&] {
             leaf.SetLocalPosition({0, 1, 0});
         }},
        {"mid moved under another parent", [&] { mid.SetParent(&other, false); }},
        {"mid moved back keeping its world place", [&] { mid.SetParent(&root, true); }},
        {"other turned after mid left it",
         [&] {
             other.SetLocalEulerAngles({0, 45, 0});
         }},
        {"leaf moved to the roots", [&] { leaf.SetParent(nullptr, false); }},
        {"leaf moved under other", [&] { leaf.SetParent(&other, true); }},
        {"other moved under root", [&] { other.SetParent(&root, false); }},
        {"root moved again",
         [&] {
             root.SetPosition({7, 7, 7});
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // A cache that was never filled would be computed fresh afterwards and could not be caught
        // out of date.
        for (GameObject* o : {&root, &mid, &leaf, &other}) o->Position();  // fill every cache
        change.apply();
        // The leaf is read first, so it must notice a change above it without its parents having
        // been read beforehand.
        for (GameObject* o : {&leaf, &mid, &root, &other}) ExpectWorldAsWorkedOut(*o);
    }
    // By now the chain is root, other, leaf, so this object hangs three levels below root and is
    // destroyed along with it.
    GameObject& late = e.CreateObject("late", &leaf);
    late.SetLocalPosition({0, 0, 1});
    ExpectWorldAsWorkedOut(late);
    root.SetPosition({0, -3, 0});  // nothing reads it before the destroy
    // Worked out before the destroy, while the whole chain of parents can still be walked.
    Vector3 before = WorkedOut(late).toWorld.MultiplyPoint3x4({});
    e.DestroyImmediate(root);
    EXPECT_TRUE(NearlyEqual(late.Position(), before)) << "destroyed this frame: as it was";
}

TEST(Transforms, ReparentingUnderOwnDescendantIsRefused) {
    Engine e;
    LogCapture log;
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b", &a);
    a.SetParent(&b);
    // The refused call leaves the hierarchy as it was; accepting it would make a loop that a walk
    // up the parents could never leave.
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "descendant"), 1);
}

TEST(EventLists, BoundAndAddedListenersAndRemoveAll) {
    struct Target : Component {
        int hits = 0;
        void Hit() { ++hits; }
        const CallTable* Calls() const override {
            // Static because its address is returned and has to outlive the call.
            static const CallTable table = CallTable::Of<Target>({{"Hit", &Target::Hit}});
            return &table;
        }
    };
    Engine e;
    GameObject& o = e.CreateObject("o");
    auto& target = o.AddComponent<Target>();
    EventList<> list;
    list.Bind(Ref<Component>(target), "Hit");
    int added = 0;
    list.AddListener([&] {
        ++added;
        // Added while the list is being raised, so it must wait: had it run in the same raise, the
        // count would be 101 instead of 1.
        list.AddListener([&] { added += 100; });  // joins from the next raise
    });
    list.Invoke();
    EXPECT_EQ(target.hits, 1);
    EXPECT_EQ(added, 1);
    // Also drops the nested listener before a second raise could reach it, which is why the count
    // is still 1 below.
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_EQ(target.hits, 2) << "designer bindings stay";
    EXPECT_EQ(added, 1);
    e.DestroyImmediate(o);
    list.Invoke();
    EXPECT_EQ(target.hits, 2) << "a destroyed target is not called; its memory lasts the frame";
    EXPECT_EQ(added, 1);
}
