/*
 * Checks when a watcher on a level root reports that a tagged object has left play. Each case
 * builds a new level, applies one action to it, runs a few frames and compares the number of times
 * the event was raised. Targets that are switched off or destroyed count once, while losing the
 * root along with everything under it counts as nothing.
 */
#include "platform/core/gone_event.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

using namespace engine;

namespace {

// A level root watching three tagged targets, one of them nested, and one untagged prop.
struct Level {
    Engine engine;
    GameObject* root = nullptr;
    std::vector<GameObject*> targets;
    int gone = 0;

    Level() {
        root = &engine.CreateObject("Planet");
        GameObject& earth = engine.CreateObject("Earth", root);
        for (int i = 0; i < 3; ++i) {
            // The third target hangs under Earth, which has no tag itself, so the watch has to
            // reach below the root's direct children.
            GameObject& target =
                engine.CreateObject("Shape" + std::to_string(i), i == 2 ? &earth : root);
            target.SetTag("shape");
            targets.push_back(&target);
        }
        engine.CreateObject("Moon", root);
        auto& watcher = root->AddComponent<GoneEvent>();
        watcher.WatchTagged(*root, "shape");
        // The listener holds this level's address, so a Level must stay where it was built.
        watcher.onGone.AddListener([this] { ++gone; });
        engine.Frame(1.0 / 60);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60);
    }
};

}  // namespace

TEST(GoneEvent, RaisesOnceForEachTargetThatLeavesPlayAndNeverForTheSceneGoing) {
    struct Case {
        const char* what;
        std::function<void(Level&)> act;
        int gone;
    };
    const std::vector<Case> cases = {
        {"a target switched off", [](Level& l) { l.targets[0]->SetActive(false); }, 1},
        {"a nested target switched off", [](Level& l) { l.targets[2]->SetActive(false); }, 1},
        {"a target destroyed", [](Level& l) { l.engine.Destroy(*l.targets[1]); }, 1},
        {"switched off and on again before the next look",
         [](Level& l) {
             // The target is back on when the count is read, yet its one frame away must still
             // count.
             l.targets[0]->SetActive(false);
             l.Frames(1);
             l.targets[0]->SetActive(true);
         },
         1},
        {"two targets in one frame",
         [](Level& l) {
             l.targets[0]->SetActive(false);
             l.engine.Destroy(*l.targets[2]);
         },
         2},
        {"the level root switched off", [](Level& l) { l.root->SetActive(false); }, 0},
        {"the untagged prop destroyed",
         [](Level& l) { l.engine.Destroy(*l.root->FindChild("Moon")); }, 0},
        {"the whole level destroyed", [](Level& l) { l.engine.Destroy(*l.root); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        c.act(level);
        // Running more than one frame also shows that a target that stays gone is not counted
        // again.
        level.Frames(3);
        EXPECT_EQ(level.gone, c.gone);
    }
}
