#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foot_scene.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/ui/image.h"
#include "world/foot/BabyController.h"
#include "world/foot/GrabThingsScript.h"
#include "world/foot/InventoryPannelManager.h"
#include "world/foot/PicableScript.h"
#include "world/foot/PlayerManager.h"

using namespace foot_test;

namespace {

// The player (tagged "Player", a kinematic body with a one-metre trigger ball) carried by the
// test, three items still to grab, and one carryable item with a one-metre trigger at the
// origin.
struct ReachScene : FootServices {
    GameObject* player = nullptr;
    PlayerManager* manager = nullptr;
    GameObject* grabButton = nullptr;
    GameObject* gun = nullptr;
    GameObject* item = nullptr;
    GrabThingsScript* proximity = nullptr;

    explicit ReachScene(int level = 4) : FootServices(level) {
        player = &engine.CreateObject("Player");
        player->SetTag("Player");
        player->SetPosition({10, 0, 0});
        auto& body = player->AddComponent<Rigidbody>();
        body.SetKinematic(true);
        body.SetUseGravity(false);
        auto& reach = player->AddComponent<SphereCollider>();
        reach.SetRadius(1);
        reach.SetTrigger(true);
        grabButton = &Hidden("GrabButton");
        gun = &Hidden("FPSGun");
        manager = &player->AddComponent<PlayerManager>();
        manager->grabObj = 3;
        manager->GrabButton = Ref<GameObject>(grabButton);
        manager->FPSGun = Ref<GameObject>(gun);

        item = &Wall("Laptop", {0, 0, 0}, {1, 1, 1});
        item->SetTag("itemstoGrab");
        item->GetComponent<BoxCollider>()->SetTrigger(true);
        proximity = &item->AddComponent<GrabThingsScript>();
        Frames(1);
    }

    void WalkTo(float x) {
        player->SetPosition({x, 0, 0});
        // The step of the entry, then the item's first step inside, then the player's.
        Frames(4);
    }
};

TEST(Grabbing, WalkingUpToAnItemOffersItAndAPressTakesAndCountsIt) {
    ReachScene s;
    EXPECT_FALSE(s.grabButton->ActiveSelf());
    s.WalkTo(1);
    EXPECT_TRUE(s.proximity->GrabMe);
    EXPECT_TRUE(s.manager->GrabObj);
    EXPECT_EQ(s.manager->GrabingObject.Get(), s.item);
    EXPECT_TRUE(s.grabButton->ActiveSelf());

    s.manager->GrabObjects();
    EXPECT_EQ(s.manager->grabObj, 2);
    EXPECT_EQ(s.log.Count("grabObjec===2"), 1);
    EXPECT_FALSE(s.item->ActiveSelf());
    EXPECT_FALSE(s.grabButton->ActiveSelf());
    EXPECT_EQ(s.Played("grab"), 1);

    // The item is gone from the volume: the button stays away, and a second press counts
    // nothing more.
    s.Frames(2);
    EXPECT_FALSE(s.grabButton->ActiveSelf());
    s.manager->GrabObjects();
    EXPECT_EQ(s.manager->grabObj, 2);
    EXPECT_EQ(s.Played("grab"), 2);
}

TEST(Grabbing, TheItemFeelsThePlayerOncePerEntryAndOncePerExit) {
    ReachScene s;
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        s.WalkTo(1);
        EXPECT_TRUE(s.proximity->GrabMe);
        s.WalkTo(10);
        EXPECT_FALSE(s.proximity->GrabMe);
        EXPECT_FALSE(s.grabButton->ActiveSelf());
    }
    // Walking off leaves the last item in reach for a later press.
    EXPECT_TRUE(s.manager->GrabObj);
    s.manager->GrabObjects();
    EXPECT_EQ(s.manager->grabObj, 2);
    EXPECT_FALSE(s.item->ActiveSelf());
}

// Another volume than an item's, left while the item is still in reach, hides the button as
// well; the item's next step in the volume brings it back.
TEST(Grabbing, LeavingAnyVolumeHidesTheButton) {
    ReachScene s;
    GameObject& rug = s.Wall("Rug", {10, 0, 0}, {0.5f, 0.5f, 0.5f});
    rug.GetComponent<BoxCollider>()->SetTrigger(true);
    s.Frames(1);
    s.grabButton->SetActive(true);
    s.WalkTo(20);
    EXPECT_FALSE(s.grabButton->ActiveSelf());
}

// The item in reach is destroyed (by a creature, a script) before the press: there is nothing
// left to take, so nothing is counted.
TEST(Grabbing, AnItemDestroyedWhileInReachIsNotCounted) {
    ReachScene s;
    s.WalkTo(1);
    ASSERT_TRUE(s.manager->GrabObj);
    DestroyImmediate(*s.item);
    s.manager->GrabObjects();
    EXPECT_EQ(s.manager->grabObj, 3);
    EXPECT_FALSE(s.manager->GrabObj);
    EXPECT_FALSE(s.grabButton->ActiveSelf());
    EXPECT_EQ(s.Played("grab"), 1);
    s.Frames(2);
}

TEST(Grabbing, APressWithNothingInReachShowsTheGunOnlyInLevelFiveAndAlwaysPlaysTheEffect) {
    for (int level : {4, 5}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ReachScene s(level);
        s.manager->GrabObjects();
        EXPECT_EQ(s.gun->ActiveSelf(), level == 5);
        EXPECT_EQ(s.Played("grab"), 1);
        EXPECT_EQ(s.manager->grabObj, 3);
        EXPECT_FALSE(s.log.Contains("grabObjec==="));
    }
}

TEST(Grabbing, APickUpHidesItselfUnlessPickedAndPlaysTheEffectOnEveryCall) {
    FootServices s;
    auto& loose = s.engine.CreateObject("Pickup").AddComponent<PicableScript>();
    loose.PickUpDrowUp();
    loose.Owner().SetActive(true);
    loose.PickUpDrowUp();
    EXPECT_FALSE(loose.Owner().ActiveSelf());
    EXPECT_FALSE(loose.Picked);
    EXPECT_EQ(s.Played("grab"), 2);

    auto& taken = s.engine.CreateObject("Taken").AddComponent<PicableScript>();
    taken.Picked = true;
    taken.PickUpDrowUp();
    EXPECT_TRUE(taken.Owner().ActiveSelf());
    EXPECT_EQ(s.Played("grab"), 2);
}

// The ten slots, hidden, each with its artwork as a hidden first child.
struct InventoryScene : FootServices {
    InventoryPannelManager* panel = nullptr;
    static constexpr const char* kItems[] = {"Lamp1",  "Lamp2",       "Lamp3",    "mobile",
                                             "Laptop", "DiamondRing", "ChestBox", "Cashbox",
                                             "Lcd",    "MicorWave"};

    explicit InventoryScene(int level) : FootServices(level) {
        GameObject& root = engine.CreateObject("InventoryPannel");
        panel = &root.AddComponent<InventoryPannelManager>();
        Ref<GameObject>* fields[] = {&panel->Lamp1,    &panel->Lamp2,   &panel->Lamp3,
                                     &panel->mobile,   &panel->Laptop,  &panel->DiamondRing,
                                     &panel->ChestBox, &panel->Cashbox, &panel->Lcd,
                                     &panel->MicorWave};
        for (size_t i = 0; i < std::size(kItems); ++i) {
            GameObject& slot = Hidden(kItems[i], &root);
            Hidden(std::string(kItems[i]) + "Art", &slot);
            *fields[i] = Ref<GameObject>(slot);
        }
    }

    // "Lamp1 Lamp1+ ...": the shown items, "+" where the first child shows too.
    std::string Shown() const {
        std::string shown;
        for (const char* name : kItems) {
            GameObject* slot = engine.Find(std::string("InventoryPannel/") + name, true);
            if (slot->ActiveSelf()) shown += std::string(name) + " ";
            if (slot->Child(0)->ActiveSelf()) shown += std::string(name) + "+ ";
        }
        return shown;
    }
};

TEST(Inventory, TheRefreshShowsTheItemsAndTheirArtworkThatTheLevelHasReached) {
    struct Case {
        int level;
        const char* shown;
    } cases[] = {
        {2, ""},
        {3, "Lamp1 Lamp2 Lamp3 "},
        {4, "Lamp1 Lamp2 Lamp3 ChestBox "},
        {5, "Lamp1 Lamp1+ Lamp2 Lamp2+ Lamp3 Lamp3+ ChestBox ChestBox+ "},
        {9,
         "Lamp1 Lamp1+ Lamp2 Lamp2+ Lamp3 Lamp3+ mobile mobile+ Laptop Laptop+ DiamondRing "
         "DiamondRing+ ChestBox ChestBox+ Cashbox Cashbox+ "},
        {10,
         "Lamp1 Lamp1+ Lamp2 Lamp2+ Lamp3 Lamp3+ mobile mobile+ Laptop Laptop+ DiamondRing "
         "DiamondRing+ ChestBox ChestBox+ Cashbox Cashbox+ Lcd Lcd+ MicorWave MicorWave+ "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        InventoryScene s(c.level);
        s.panel->InventoryManagement();
        EXPECT_EQ(s.Shown(), c.shown);
    }
}

TEST(Inventory, OneItemShowsByItsExactNameOnly) {
    struct Case {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Laptop", "Laptop "}, {"MicorWave", "MicorWave "}, {"laptop", ""},
        {"Laptop ", ""},       {"LaptopArt", ""},           {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.name + "\"");
        InventoryScene s(4);
        s.panel->UpdateInventory(c.name);
        EXPECT_EQ(s.Shown(), c.shown);
    }
}

// A slot says what it holds: dimmed while its item is only to be found (from the refresh or
// the level's list), in full colour once taken, and a later refresh or listing never dims a
// taken item again.
TEST(Inventory, ASlotReadsDimmedUntilItsItemIsTakenAndStaysBrightAfter) {
    struct Case {
        const char* steps;  // r: refresh, f: listed to be found, t: taken
        bool shown;
        float alpha;
    } cases[] = {
        {"r", true, InventoryPannelManager::kToFindAlpha},
        {"f", true, InventoryPannelManager::kToFindAlpha},
        {"t", true, 1},
        {"rt", true, 1},
        {"ft", true, 1},
        {"trf", true, 1},
        {"", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("steps \"") + c.steps + "\"");
        InventoryScene s(4);
        GameObject* slot = s.engine.Find("InventoryPannel/ChestBox", true);
        auto& picture = slot->AddComponent<engine::Image>();
        for (const char* step = c.steps; *step; ++step) {
            if (*step == 'r') s.panel->InventoryManagement();
            if (*step == 'f') s.panel->ShowToBeFound("ChestBox");
            if (*step == 't') s.panel->UpdateInventory("ChestBox");
        }
        EXPECT_EQ(slot->ActiveSelf(), c.shown);
        EXPECT_FLOAT_EQ(picture.color.a, c.alpha);
        EXPECT_EQ(s.panel->Taken("ChestBox"), std::string(c.steps).find('t') != std::string::npos);
    }
}

TEST(Baby, DrinksOnRequestThroughItsAnimator) {
    FootServices s;
    GameObject& baby = s.engine.CreateObject("Baby");
    auto& animator = baby.AddComponent<Animator>();
    animator.transitions = {{"drink", "Drink", ""}};
    auto& controller = baby.AddComponent<BabyController>();
    s.Frames(1);
    controller.OnDrink();
    EXPECT_EQ(animator.CurrentState(), "Drink");

    // Without an animator the request is dropped.
    auto& alone = s.engine.CreateObject("Doll").AddComponent<BabyController>();
    s.Frames(1);
    alone.OnDrink();
    EXPECT_FALSE(alone.anim);
}

}  // namespace
