#include <gtest/gtest.h>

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
    EXPECT_EQ(e.Find("HUD/PausePannel/Resume"), nullptr);
    EXPECT_EQ(e.Find("HUD/Nope", true), nullptr);
    EXPECT_EQ(resume.Path(), "HUD/PausePannel/Resume");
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
    EXPECT_TRUE(NearlyEqual(child.Position(), {3, 2, 3})) << "forward turned to +X, doubled";
    child.SetPosition({0, 0, 0});
    EXPECT_TRUE(NearlyEqual(child.Position(), {0, 0, 0}));
    EXPECT_TRUE(NearlyEqual(parent.TransformPoint(child.LocalPosition()), {0, 0, 0}));
    child.SetParent(nullptr);
    EXPECT_TRUE(NearlyEqual(child.Position(), {0, 0, 0}));
    EXPECT_TRUE(NearlyEqual(child.LocalScale(), {2, 2, 2}));
    EXPECT_NEAR(child.EulerAngles().y, 90, 1e-3);
}

TEST(Transforms, ReparentingUnderOwnDescendantIsRefused) {
    Engine e;
    LogCapture log;
    GameObject& a = e.CreateObject("a");
    GameObject& b = e.CreateObject("b", &a);
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "descendant"), 1);
}

TEST(EventLists, BoundAndAddedListenersAndRemoveAll) {
    struct Target : Component {
        int hits = 0;
        void Hit() { ++hits; }
        const CallTable* Calls() const override {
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
        list.AddListener([&] { added += 100; });  // joins from the next raise
    });
    list.Invoke();
    EXPECT_EQ(target.hits, 1);
    EXPECT_EQ(added, 1);
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_EQ(target.hits, 2) << "designer bindings stay";
    EXPECT_EQ(added, 1);
    e.DestroyImmediate(o);
    list.Invoke();
    EXPECT_EQ(target.hits, 2) << "a destroyed target is not called; its memory lasts the frame";
    EXPECT_EQ(added, 1);
}
