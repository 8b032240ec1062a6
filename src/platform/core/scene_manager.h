#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// An asynchronous scene load. `progress` rises from 0 to 0.9 over several frames while the
// scene is prepared; `isDone` becomes true (and progress 1) only once the scene is active.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
    // While false the load waits at 0.9 without activating.
    bool allowSceneActivation = true;
};

// The ordered scene list (position = index) and the loads between its scenes.
class SceneManager {
  public:
    using Builder = std::function<void(Engine&)>;
    // Frames an asynchronous load spends preparing before it can activate.
    static constexpr int kPrepareFrames = 5;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Add(std::string name, Builder builder);
    int Count() const { return static_cast<int>(scenes_.size()); }
    // The scene's position, or -1.
    int IndexOf(std::string_view name) const;
    const std::string& NameAt(int index) const;

    // Replaces everything but the survivors with that scene at the end of this frame.
    // An unknown name or position logs an error and changes nothing (returns false).
    bool Load(std::string_view name);
    bool Load(int index);
    // Starts preparing the scene; nullptr (with an error line) when there is no such scene.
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
        Builder builder;
    };
    bool CheckIndex(int index) const;
    void Activate(int index);

    Engine& engine_;
    std::vector<Scene> scenes_;
    int active_ = -1;
    int pending_ = -1;
    std::shared_ptr<AsyncLoad> async_;
    int preparedFrames_ = 0;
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
