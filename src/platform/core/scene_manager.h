#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// An asynchronous scene load. `progress` rises from 0 to 0.9 as the scene's build steps are
// done, one a frame; `isDone` becomes true (and progress 1) only once the scene is active.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
    // While false the load waits at 0.9 without activating.
    bool allowSceneActivation = true;
};

// What a scene builder builds with: the engine, and the steps still to come. A builder that
// queues steps is built over several frames by an asynchronous load.
class SceneBuild {
  public:
    using Step = std::function<void(Engine&)>;

    explicit SceneBuild(Engine& engine) : engine_(engine) {}

    Engine& GetEngine() const { return engine_; }
    // Queues a step after every step queued so far. A synchronous load runs them all at once;
    // an asynchronous one runs one a frame while the old scene plays on, and the objects the
    // steps create stay inactive, hookless and out of finds until the scene is activated, so
    // a step keeps Refs to what earlier steps made instead of finding it.
    void Then(Step step);

    // Runs the next step; false when none was left.
    bool RunNext();
    bool Finished() const { return steps_.empty(); }
    // Steps done out of those known so far (which grow as steps queue more).
    float Fraction() const;

  private:
    Engine& engine_;
    std::deque<Step> steps_;
    int done_ = 0;
};

// The ordered scene list (position = index) and the loads between its scenes.
class SceneManager {
  public:
    using Builder = std::function<void(Engine&)>;
    using SteppedBuilder = std::function<void(SceneBuild&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    // A scene built in one step.
    void Add(std::string name, Builder builder);
    // A scene whose builder may queue further steps (SceneBuild::Then).
    void AddSteps(std::string name, SteppedBuilder builder);
    int Count() const { return static_cast<int>(scenes_.size()); }
    // The scene's position, or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameAt(int index) const;

    // Replaces everything but the survivors with that scene at the end of this frame, built
    // in one go. An unknown name or position logs an error and changes nothing (returns
    // false). Ends an asynchronous load under way: what it built goes without hooks.
    bool Load(std::string_view name);
    bool Load(int index);
    // Starts building the scene, one step at the end of each frame while the current scene
    // plays and draws on; the scene replaces the current one at the end of the frame after
    // its last step. nullptr (with an error line) when there is no such scene. Ends an earlier
    // asynchronous load under way.
    std::shared_ptr<AsyncLoad> LoadAsync(int index);
    std::shared_ptr<AsyncLoad> LoadAsync(std::string_view name);
    // Loads at once, outside the frame loop: the runner's first scene, and tests. From a hook
    // run inside a frame, a scene change or an engine walk it is a mistake (asserted):
    // replacing the scene would free what the engine is walking, so the load then waits for
    // the end of the frame, as Load does.
    bool LoadNow(std::string_view name);

    // The active scene; "" and -1 before the first load.
    const std::string& ActiveName() const;
    int ActiveIndex() const { return active_; }
    bool HasPendingLoad() const { return pending_ >= 0; }

    // Engine only: advances a pending load at the end of a frame.
    void EndOfFrame();

  private:
    struct Scene {
        std::string name;
        SteppedBuilder builder;
    };
    bool CheckIndex(int index) const;
    std::shared_ptr<SceneBuild> StartBuild(int index);
    void Activate(int index);
    void ActivateBuilt(int index);
    void Loaded(int index);

    Engine& engine_;
    std::vector<Scene> scenes_;
    int active_ = -1;
    int pending_ = -1;
    std::shared_ptr<AsyncLoad> async_;
    // The asynchronous load's build; null before its first step.
    std::shared_ptr<SceneBuild> build_;
    bool activating_ = false;
};

// The active scene manager, for game code.
namespace Scenes {
bool Load(std::string_view name);
bool Load(int index);
std::shared_ptr<AsyncLoad> LoadAsync(int index);
const std::string& ActiveName();
int ActiveIndex();
}  // namespace Scenes

}  // namespace engine
