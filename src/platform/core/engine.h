#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/service.h"
#include "platform/core/templates.h"

namespace engine {

// The world: owns every scene object, component and service, and runs the frame. One engine
// is current at a time (the latest constructed that still lives); game code reaches it
// through the free functions below.
class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* CurrentOrNull();

    // Runs one frame of `realDelta` seconds, in this order: clocks; OnStart of components
    // that have not had it; physics steps of 0.02 game seconds (OnPhysicsStep, then the
    // simulation and contacts); input; OnFrame; due sequences and delayed calls; tweens;
    // drawing; destruction of what was destroyed; a requested scene load.
    // A suspended frame (Clock::Suspended) runs no physics, no sequences or delayed calls and
    // no tweens' time, and OnStart and OnFrame only for components under a root that keeps
    // running while suspended; the frame systems' input stage and drawing run as ever.
    void Frame(double realDelta);

    // A new active root (or child of `parent`) in the current scene.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Destroys the object and its descendants at the end of this frame; the sequences and
    // delayed calls of their components end at once.
    void Destroy(GameObject& object);
    void Destroy(GameObject& object, float delaySeconds);
    void Destroy(Component& component);
    // Destroys now: hooks run and refs read empty before this returns; memory lasts to the
    // end of the frame, so pointers held by the caller stay readable until then.
    void DestroyImmediate(GameObject& object);
    void DestroyImmediate(Component& component);
    // The object's root survives every later scene load.
    void SurviveSceneLoads(GameObject& object);
    // The object's root and everything under it run while the app is suspended: the layer
    // that suspends it (a full-screen ad) and nothing of the game.
    void KeepRunningWhileSuspended(GameObject& object);
    bool RunsWhileSuspended(const GameObject& object) const;

    const std::vector<GameObject*>& Roots() const { return roots_; }
    size_t ObjectCount() const { return objects_.size(); }
    // Every active object with the tag, from an index; valid until objects change.
    const std::vector<GameObject*>& ActiveWithTag(std::string_view tag) const;
    GameObject* FirstActiveWithTag(std::string_view tag) const;
    // A bare name finds the first object with that name, depth-first in creation order; a
    // path "Root/Child/Leaf" starts from a root. Inactive objects count only when asked.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;

    // Live components of type T, on active objects unless asked otherwise.
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : components_)
            if (c->IsAlive() && Findable(c->Owner(), includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) found.push_back(t);
        return found;
    }
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        for (Component* c : components_)
            if (c->IsAlive() && Findable(c->Owner(), includeInactive))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }

    Clock& GetClock() { return clock_; }
    const Clock& GetClock() const { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    SceneManager& GetScenes() { return scenes_; }
    Templates& GetTemplates() { return templates_; }
    LayerNames& Layers() { return layers_; }
    bool InFrame() const { return inFrame_; }
    // True inside a frame and while the engine walks an object tree (activation changes,
    // destruction), where hooks may run: the scene must not be replaced under it then.
    bool Walking() const { return inFrame_ || treeWalks_ > 0; }

    // The service of exactly type T, or nullptr.
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Installs a service under type T (replacing one of that type); frame systems join the
    // frame after the ones installed before them.
    template <class T>
    T& SetService(std::unique_ptr<T> service) {
        T& ref = *service;
        InstallService(std::type_index(typeid(T)), std::move(service), AsFrameSystem(&ref));
        return ref;
    }
    // Removes the service of exactly type T and hands it over (nullptr when there is none): for
    // a wrapper that installs itself in its place and passes the calls on.
    template <class T>
    std::unique_ptr<T> TakeService() {
        T* found = FindService<T>();
        if (!found) return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(ReleaseService(std::type_index(typeid(T)))));
    }
    // The service of type T, created with T(Engine&) on first use.
    template <class T>
    T& System() {
        if (T* found = FindService<T>()) return *found;
        return SetService<T>(std::make_unique<T>(*this));
    }

    // Scene manager only: the current scene's objects go, survivors stay.
    void UnloadSceneObjects();
    void BeginScene();
    void NotifySceneLoaded();
    // Scene manager only: a scene built in steps beside the active one. Objects created inside
    // RunStaged belong to it: inactive whatever their own flags, without hooks, out of the
    // root list and of every find, until ActivateStagedScene makes them the scene (their
    // OnCreate and OnEnable run then, in tree order). DiscardStagedScene drops them unhooked.
    void BeginStagedScene();
    void RunStaged(const std::function<void()>& step);
    void ActivateStagedScene();
    void DiscardStagedScene();
    // True for an object of the scene being built in steps.
    bool IsStaged(const GameObject& object) const {
        return stagedScene_ != 0 && object.sceneId_ == stagedScene_;
    }

  private:
    friend class GameObject;
    friend class Component;

    template <class T>
    static FrameSystem* AsFrameSystem(T* service) {
        if constexpr (std::is_base_of_v<FrameSystem, T>)
            return service;
        else
            return dynamic_cast<FrameSystem*>(static_cast<Service*>(service));
    }
    // Calls `stage` on every frame system; systems installed meanwhile join from the next
    // stage on.
    template <class Stage>
    void ForEachSystem(Stage stage) {
        size_t count = systems_.size();
        for (size_t i = 0; i < count && i < systems_.size(); ++i) stage(*systems_[i]);
    }
    void InstallService(std::type_index type, std::unique_ptr<Service> service,
                        FrameSystem* system);
    Service* ReleaseService(std::type_index type);
    bool Findable(const GameObject& owner, bool includeInactive) const {
        return includeInactive ? !IsStaged(owner) : owner.ActiveInHierarchy();
    }
    // The list a root sits in: the scene's roots, or those of the scene being built.
    std::vector<GameObject*>& RootList(const GameObject& object) {
        return IsStaged(object) ? stagedRoots_ : roots_;
    }
    // Whether a root counts as under an active parent.
    bool RootParentActive(const GameObject& root) const { return !IsStaged(root); }

    void RegisterComponent(Component& component);
    void RefreshComponent(Component& component);
    void UpdateActivity(GameObject& object, bool parentActive);
    void TagIndexAdd(GameObject& object);
    void TagIndexRemove(GameObject& object);
    void DestroyTree(GameObject& object);
    void DestroyRoots(const std::function<bool(const GameObject&)>& doomed);
    void DestroyComponentNow(Component& component);
    void EndJobs(Component& component);
    void RunStarts(bool suspended);
    void EndOfFrame();
    void FreeZombies();
    void CompactComponents();

    Clock clock_;
    Scheduler scheduler_;
    SceneManager scenes_;
    Templates templates_;
    LayerNames layers_;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<GameObject>> zombies_;
    std::vector<std::unique_ptr<Component>> zombieComponents_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    bool componentsDirty_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<Ref<GameObject>> ownersWithDeadComponents_;
    std::vector<Ref<GameObject>> runWhileSuspended_;

    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>
        activeByTag_;

    std::unordered_map<std::type_index, Service*> services_;
    std::vector<std::unique_ptr<Service>> ownedServices_;
    std::vector<FrameSystem*> systems_;

    int sceneId_ = 1;
    // The scene being built in steps (0: none), its roots, and what it asked to survive.
    int stagedScene_ = 0;
    bool inStagedStep_ = false;
    std::vector<GameObject*> stagedRoots_;
    std::vector<Ref<GameObject>> stagedSurvivors_;
    bool inFrame_ = false;
    int treeWalks_ = 0;
    bool bulkUnload_ = false;
    Engine* previous_ = nullptr;
};

inline constexpr int kSurvivorSceneId = -1;

// The current engine's objects, for game code.
GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
void Destroy(GameObject& object);
void Destroy(GameObject& object, float delaySeconds);
void Destroy(Component& component);
void DestroyImmediate(GameObject& object);
void SurviveSceneLoads(GameObject& object);
const std::vector<GameObject*>& FindGameObjectsWithTag(std::string_view tag);
GameObject* FindWithTag(std::string_view tag);
GameObject* FindObject(std::string_view nameOrPath);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindComponents<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindComponent<T>(includeInactive);
}

}  // namespace engine
