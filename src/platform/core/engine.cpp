/*
 * Runs the frame loop and owns the scene objects, their components and the engine's services.
 * Frame starts new components, then runs physics, input, frame hooks, due calls, tweens and
 * drawing, and ends by carrying out queued destruction. Hooks may create or destroy things at
 * nearly any point, so lists are walked by index or copied as Refs, and liveness is tested again
 * after a hook. Dead objects leave the scene first and are freed later: DestroyTree and
 * CompactComponents fill the zombie lists, and FreeZombies empties them. A staged scene is built
 * apart under its own id and joins the live roots on activation.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/log.h"

namespace engine {

namespace {
// Each engine remembers the one it replaced and restores it on destruction, so nested engines must
// end in the reverse of the order they began.
Engine* currentEngine = nullptr;
// Gives ActiveWithTag something lasting to return a reference to when a tag has no list.
const std::vector<GameObject*> kNoObjects;

// Splits "a/b/c" at the first '/'.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view path) {
    size_t slash = path.find('/');
    // Without a slash the whole path is the first part and the rest is empty; "a/b/c" gives "a"
    // and "b/c".
    if (slash == std::string_view::npos) return {path, {}};
    return {path.substr(0, slash), path.substr(slash + 1)};
}

GameObject* FindByNameDepthFirst(const std::vector<GameObject*>& level, std::string_view name,
                                 bool includeInactive) {
    for (GameObject* o : level) {
        // Skips the whole subtree, since nothing below an inactive object is active in the
        // hierarchy.
        if (!includeInactive && !o->ActiveInHierarchy()) continue;
        if (o->Name() == name) return o;
        if (GameObject* found = FindByNameDepthFirst(o->Children(), name, includeInactive))
            return found;
    }
    return nullptr;
}

// Counts a walk over an object tree for as long as it lasts.
class TreeWalk {
  public:
    explicit TreeWalk(int& depth) : depth_(depth) { ++depth_; }
    // Counting down in the destructor keeps the depth right on the early returns of the walks that
    // use it.
    ~TreeWalk() { --depth_; }
    TreeWalk(const TreeWalk&) = delete;
    TreeWalk& operator=(const TreeWalk&) = delete;

  private:
    int& depth_;
};
}  // namespace

Engine::Engine() : scheduler_(clock_), scenes_(*this), templates_(*this) {
    previous_ = currentEngine;
    currentEngine = this;
}

Engine::~Engine() {
    // Objects first: their OnDestroy hooks may still reach services. A half-built scene goes
    // without hooks, as it never ran.
    DiscardStagedScene();
    DestroyRoots([](const GameObject&) { return true; });
    scheduler_.Clear();
    CompactComponents();
    FreeZombies();
    // The system list holds plain pointers to services, so it is emptied before they are
    // destroyed. Services then go one by one, the latest installed first.
    systems_.clear();
    services_.clear();
    while (!ownedServices_.empty()) ownedServices_.pop_back();
    if (currentEngine == this) currentEngine = previous_;
}

Engine& Engine::Current() {
    assert(currentEngine && "no engine is running");
    return *currentEngine;
}

Engine* Engine::CurrentOrNull() {
    return currentEngine;
}

void Engine::InstallService(std::type_index type, std::unique_ptr<Service> service,
                            FrameSystem* system) {
    auto it = services_.find(type);
    if (it != services_.end()) {
        // The cast needs the old service alive, so this comes before its owner is erased. For a
        // service that is no FrameSystem the cast gives null, which matches no entry.
        std::erase(systems_, dynamic_cast<FrameSystem*>(it->second));
        std::erase_if(ownedServices_, [&](const auto& s) { return s.get() == it->second; });
    }
    services_[type] = service.get();
    if (system) systems_.push_back(system);
    ownedServices_.push_back(std::move(service));
}

Service* Engine::ReleaseService(std::type_index type) {
    auto it = services_.find(type);
    if (it == services_.end()) return nullptr;
    Service* service = it->second;
    std::erase(systems_, dynamic_cast<FrameSystem*>(service));
    for (std::unique_ptr<Service>& owned : ownedServices_)
        if (owned.get() == service) owned.release();
    std::erase(ownedServices_, nullptr);
    services_.erase(it);
    return service;
}

void Engine::Frame(double realDelta) {
    inFrame_ = true;
    clock_.Advance(realDelta);
    const bool suspended = clock_.Suspended();
    RunStarts(suspended);
    while (!suspended && clock_.TakePhysicsStep()) {
        clock_.SetInPhysicsStep(true);
        // The count is fixed before the pass, so components added by a hook wait for the next one.
        // Indexing stays valid when such an addition makes the vector reallocate.
        size_t count = components_.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = components_[i];
            if (c->activeAndEnabled_ && c->started_) c->OnPhysicsStep();
        }
        ForEachSystem([](FrameSystem& s) { s.PhysicsStep(Clock::kPhysicsStep); });
        // While the flag is set, Delta() returns the fixed step length; it must be cleared before
        // the frame hooks read the frame's own delta.
        clock_.SetInPhysicsStep(false);
    }
    ForEachSystem([](FrameSystem& s) { s.SampleInput(); });
    size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c->activeAndEnabled_ && c->started_ && (!suspended || RunsWhileSuspended(c->Owner())))
            c->OnFrame();
    }
    // Delayed work stands still during a suspension, even for components of a tree that keeps
    // running.
    if (!suspended) scheduler_.RunDue();
    // Both deltas are 0 in a suspended frame, yet the systems are still called to advance and
    // draw.
    float gameDelta = clock_.Delta(), realDelta32 = clock_.RealDelta();
    ForEachSystem([&](FrameSystem& s) { s.AdvanceTweens(gameDelta, realDelta32); });
    ForEachSystem([](FrameSystem& s) { s.Draw(); });
    EndOfFrame();
    // The frame's lines, the scene load's included, reach their destinations once due: one
    // write a frame per sink would cost a light frame a third of its time.
    Log::FlushDue();
    inFrame_ = false;
}

void Engine::KeepRunningWhileSuspended(GameObject& object) {
    GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    // The root is recorded once, as a Ref, and it covers the whole tree beneath it.
    if (!RunsWhileSuspended(*root)) runWhileSuspended_.emplace_back(*root);
}

bool Engine::RunsWhileSuspended(const GameObject& object) const {
    const GameObject* root = &object;
    while (root->Parent()) root = root->Parent();
    // Compares the object's present root, so an object moved under another tree follows that
    // tree's setting.
    return std::any_of(runWhileSuspended_.begin(), runWhileSuspended_.end(),
                       [root](const Ref<GameObject>& kept) { return kept.Get() == root; });
}

void Engine::RunStarts(bool suspended) {
    // Components of the suspended app wait for their start until it resumes.
    std::vector<Ref<Component>> held;
    // OnStart may create components that are ready at once: they start in this pass too.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // Starts asked for by OnStart land in the emptied list and make the next round. Held
        // components are kept apart, as putting them back here would make the loop endless.
        batch.swap(pendingStart_);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            // An inactive component is dropped, not lost: RefreshComponent queues it again when it
            // becomes active. One queued twice is started once, thanks to started_.
            if (!c || c->started_ || !c->activeAndEnabled_) continue;
            if (suspended && !RunsWhileSuspended(c->Owner())) {
                held.push_back(ref);
                continue;
            }
            c->started_ = true;
            c->OnStart();
        }
    }
    pendingStart_ = std::move(held);
}

void Engine::EndOfFrame() {
    std::vector<Ref<Component>> components;
    // Swapped out first, so a Destroy called by a hook during this pass is queued for the end of
    // the next frame.
    components.swap(componentDestroyQueue_);
    for (const Ref<Component>& ref : components)
        if (Component* c = ref.Get()) DestroyComponentNow(*c);
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (const Ref<GameObject>& ref : objects)
        if (GameObject* o = ref.Get()) DestroyTree(*o);
    // Compaction moves dead components to the zombie list, so it has to run before the zombies are
    // freed.
    CompactComponents();
    FreeZombies();
    scenes_.EndOfFrame();
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject& object = *owned;
    // The object's index in objects_, which lets DestroyTree remove it without a search. It must
    // be updated whenever the object changes place.
    object.ownerSlot_ = static_cast<uint32_t>(objects_.size());
    object.sceneId_ = inStagedStep_ ? stagedScene_ : sceneId_;
    objects_.push_back(std::move(owned));
    if (parent && parent->IsAlive()) {
        object.parent_ = parent;
        // The parent's scene wins over the current one, so an object made under a survivor also
        // survives.
        object.sceneId_ = parent->sceneId_;
        parent->children_.push_back(&object);
        UpdateActivity(object, parent->activeInHierarchy_);
    } else {
        RootList(object).push_back(&object);
        UpdateActivity(object, RootParentActive(object));
    }
    return object;
}

void Engine::Destroy(GameObject& object) {
    // A second request for the same object does nothing. The object stays alive and its frame
    // hooks go on until EndOfFrame.
    if (!object.IsAlive() || object.destroyQueued_) return;
    object.destroyQueued_ = true;
    destroyQueue_.push_back(Ref<GameObject>(object));
    // What its components started ends now, not after one more due step this frame.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_)
            if (c->IsAlive()) EndJobs(*c);
        for (GameObject* child : o->children_) stack.push_back(child);
    }
}

void Engine::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) return Destroy(object);
    scheduler_.DestroyLater(object, delaySeconds);
}

void Engine::Destroy(Component& component) {
    if (!component.IsAlive() || component.destroyQueued_) return;
    component.destroyQueued_ = true;
    componentDestroyQueue_.push_back(Ref<Component>(component));
    EndJobs(component);
}

void Engine::DestroyImmediate(GameObject& object) {
    // The hooks run inside this call. The memory waits in the zombie list, so callers further up
    // the stack can still read the object.
    if (object.IsAlive()) DestroyTree(object);
}

void Engine::DestroyImmediate(Component& component) {
    if (component.IsAlive()) DestroyComponentNow(component);
}

void Engine::SurviveSceneLoads(GameObject& object) {
    // The mark goes on the root because unloading looks at roots alone; the rest of the tree is
    // marked to match.
    GameObject& root = object.Root();
    if (IsStaged(root)) {
        // Marked at activation: until then it belongs to the scene being built.
        stagedSurvivors_.push_back(Ref<GameObject>(root));
        return;
    }
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->sceneId_ = kSurvivorSceneId;
        for (GameObject* child : o->children_) stack.push_back(child);
    }
}

// The reference is to the live list, which changes as objects become active or inactive, so a
// caller that does either while looping needs a copy.
const std::vector<GameObject*>& Engine::ActiveWithTag(std::string_view tag) const {
    auto it = activeByTag_.find(tag);
    return it == activeByTag_.end() ? kNoObjects : it->second;
}

GameObject* Engine::FirstActiveWithTag(std::string_view tag) const {
    const auto& list = ActiveWithTag(tag);
    return list.empty() ? nullptr : list.front();
}

GameObject* Engine::Find(std::string_view nameOrPath, bool includeInactive) const {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.find('/') == std::string_view::npos)
        return FindByNameDepthFirst(roots_, nameOrPath, includeInactive);
    auto [rootName, rest] = SplitFirst(nameOrPath);
    // Several roots may share a name, so the search goes on until one of them has the rest of the
    // path. For "a/" the rest is empty and the root itself is the result.
    for (GameObject* root : roots_) {
        if (root->Name() != rootName) continue;
        GameObject* found = rest.empty() ? root : root->FindChild(rest);
        if (found && (includeInactive || found->ActiveInHierarchy())) return found;
    }
    return nullptr;
}

void Engine::RegisterComponent(Component& component) {
    components_.push_back(&component);
    RefreshComponent(component);
}

void Engine::RefreshComponent(Component& c) {
    if (!c.IsAlive()) return;
    GameObject& owner = *c.owner_;
    if (owner.activeInHierarchy_ && !c.created_) {
        // Set before the hook, so that a refresh from inside OnCreate cannot call it a second
        // time.
        c.created_ = true;
        c.OnCreate();
        if (!c.IsAlive()) return;
    }
    bool should = c.enabled_ && owner.activeInHierarchy_ && owner.IsAlive();
    // Hooks run only on a change, which makes repeated refreshes harmless. The new state is stored
    // before the hook, so code called from it sees the settled value.
    if (should == c.activeAndEnabled_) return;
    c.activeAndEnabled_ = should;
    if (should) {
        if (!c.started_) pendingStart_.push_back(Ref<Component>(c));
        c.OnEnable();
    } else {
        c.OnDisable();
    }
}

void Engine::UpdateActivity(GameObject& object, bool parentActive) {
    if (!object.IsAlive()) return;
    TreeWalk walk(treeWalks_);
    bool now = parentActive && object.activeSelf_;
    bool was = object.activeInHierarchy_;
    if (now != was) {
        // Stored, and the tag index updated, before any hook runs, so lookups made by hooks
        // already agree with it.
        object.activeInHierarchy_ = now;
        if (now)
            TagIndexAdd(object);
        else
            TagIndexRemove(object);
    }
    // Hooks may add components (walk by index; destroyed ones stay listed until compaction)
    // and destroy or move children (the walk goes over the children it started with).
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        // Deactivation calls StopAll but leaves out CancelCalls, which EndJobs adds on
        // destruction.
        if (!now && was) scheduler_.StopAll(c);
        RefreshComponent(c);
        if (!object.IsAlive()) return;
    }
    // Reads the object's flag afresh for each child, since a hook may have switched it during the
    // walk.
    object.ForEachChild(
        [&](GameObject& child) { UpdateActivity(child, object.activeInHierarchy_); });
}

void Engine::TagIndexAdd(GameObject& object) {
    auto& list = activeByTag_[object.tag_];
    object.tagSlot_ = static_cast<uint32_t>(list.size());
    list.push_back(&object);
}

void Engine::TagIndexRemove(GameObject& object) {
    auto it = activeByTag_.find(object.tag_);
    if (it == activeByTag_.end()) return;
    auto& list = it->second;
    uint32_t slot = object.tagSlot_;
    // Checks that the slot still holds this object, so a removal for an object that isn't listed
    // changes nothing.
    if (slot >= list.size() || list[slot] != &object) return;
    // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B, and
    // C becomes the first with that tag.
    list[slot] = list.back();
    list[slot]->tagSlot_ = slot;
    list.pop_back();
}

void Engine::DestroyTree(GameObject& object) {
    if (!object.IsAlive()) return;
    TreeWalk walk(treeWalks_);
    // Disable the whole tree first, then let each component know it is going.
    if (object.activeSelf_) {
        // Done while the whole tree is alive, so OnDisable hooks can still reach their siblings
        // and children. A tree already switched off has had them.
        object.activeSelf_ = false;
        UpdateActivity(object, false);
        if (!object.IsAlive()) return;
    }
    auto destroyChildren = [&] {
        for (size_t i = 0; i < object.children_.size();) {
            GameObject* child = object.children_[i];
            DestroyTree(*child);
            // A destroyed child leaves the list and the next one slides into its index: with A and
            // B, index 0 is used twice. The index moves on only if the child is still there.
            if (i < object.children_.size() && object.children_[i] == child) ++i;
        }
    };
    destroyChildren();
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.IsAlive()) continue;
        EndJobs(c);
        if (c.created_) c.OnDestroy();
        componentsDirty_ = true;
        c.Kill();
    }
    // A hook may have destroyed this same object in a nested call, which then did the rest.
    if (!object.IsAlive()) return;
    destroyChildren();  // those its destroy hooks made
    if (!object.IsAlive()) return;
    if (object.parent_) {
        object.KeepWorldAsLocal();  // readable as it was until its memory goes
        object.parent_->RemoveChild(&object);
    } else if (!bulkUnload_) {
        // Skipped in a bulk unload, where DestroyRoots clears dead roots out of the list after
        // each pass.
        std::erase(RootList(object), &object);
    }
    object.parent_ = nullptr;
    object.Kill();
    uint32_t slot = object.ownerSlot_;
    if (slot < objects_.size() && objects_[slot].get() == &object) {
        zombies_.push_back(std::move(objects_[slot]));
        if (slot + 1 != objects_.size()) {
            // The last object fills the hole and takes over its slot number: with four objects and
            // slot 1 going, the one from slot 3 becomes number 1.
            objects_[slot] = std::move(objects_.back());
            objects_[slot]->ownerSlot_ = slot;
        }
        objects_.pop_back();
    }
}

void Engine::DestroyComponentNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c.activeAndEnabled_) {
        // Cleared before the hook, so OnDisable cannot run twice for one destruction.
        c.activeAndEnabled_ = false;
        c.OnDisable();
        if (!c.IsAlive()) return;
    }
    EndJobs(c);
    if (c.created_) c.OnDestroy();
    if (!c.IsAlive()) return;
    componentsDirty_ = true;
    c.Kill();
    // The owner's list may be being walked: the component leaves it at compaction.
    ownersWithDeadComponents_.push_back(Ref<GameObject>(*c.owner_));
}

void Engine::EndJobs(Component& c) {
    // Marks the component as ending even if it lives on until the frame ends.
    c.ending_ = true;
    scheduler_.StopAll(c);
    scheduler_.CancelCalls(c, {});
}

void Engine::FreeZombies() {
    // Deleting may run destructors that destroy more; loop until quiet.
    while (!zombies_.empty() || !zombieComponents_.empty()) {
        // Moved into locals so that destructors can add to the member lists during the release.
        // Locals go in reverse order, so components are freed before objects.
        auto objects = std::move(zombies_);
        auto components = std::move(zombieComponents_);
        zombies_.clear();
        zombieComponents_.clear();
    }
}

void Engine::CompactComponents() {
    if (!componentsDirty_) return;
    componentsDirty_ = false;
    // Dead components stay readable until their memory goes, which is after this.
    std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
    for (const Ref<GameObject>& ref : ownersWithDeadComponents_) {
        GameObject* owner = ref.Get();
        if (!owner) continue;  // its components go with it
        std::erase_if(owner->components_, [&](std::unique_ptr<Component>& c) {
            if (c->IsAlive()) return false;
            zombieComponents_.push_back(std::move(c));
            return true;
        });
    }
    ownersWithDeadComponents_.clear();
}

void Engine::UnloadSceneObjects() {
    DestroyRoots([](const GameObject& root) { return root.sceneId_ != kSurvivorSceneId; });
    CompactComponents();
    FreeZombies();
}

void Engine::DestroyRoots(const std::function<bool(const GameObject&)>& doomed) {
    // Hooks may create objects while the old ones go (debris spawned in OnDestroy): those
    // belong to what is going, so further passes take them too.
    constexpr int kMostPasses = 16;
    // Removing roots one by one from the list would cost a shift each: rebuild it once a pass.
    bulkUnload_ = true;
    for (int pass = 0;; ++pass) {
        // A copy, because hooks can add to roots_ while the trees are destroyed.
        std::vector<GameObject*> roots;
        for (GameObject* root : roots_)
            if (root->IsAlive() && doomed(*root)) roots.push_back(root);
        if (roots.empty()) break;
        // After 16 passes of destruction, roots that still remain are reported and left, which
        // keeps a hook that always spawns another object from hanging the unload.
        if (pass == kMostPasses) {
            assert(!"objects keep being created while their scene goes");
            Log::Error("objects kept being created while their scene went; " +
                       std::to_string(roots.size()) + " roots are left");
            break;
        }
        for (GameObject* root : roots)
            if (root->IsAlive() && doomed(*root)) DestroyTree(*root);
        std::erase_if(roots_, [](GameObject* root) { return !root->IsAlive(); });
    }
    bulkUnload_ = false;
}

void Engine::BeginScene() {
    ++sceneId_;
}

void Engine::BeginStagedScene() {
    DiscardStagedScene();
    // Above every id in use: the live scene's ids are at most sceneId_, and it does not move
    // while the staged scene is built.
    stagedScene_ = sceneId_ + 1;
}

void Engine::RunStaged(const std::function<void()>& step) {
    assert(stagedScene_ != 0 && !inStagedStep_);
    // Resets the flag even when the step throws; otherwise later objects would be created in the
    // staged scene.
    struct Flag {
        bool& flag;
        ~Flag() { flag = false; }
    } inStep{inStagedStep_};
    inStagedStep_ = true;
    step();
}

void Engine::ActivateStagedScene() {
    if (stagedScene_ == 0) return;
    std::vector<GameObject*> built;
    built.swap(stagedRoots_);
    std::vector<Ref<GameObject>> survivors;
    survivors.swap(stagedSurvivors_);
    // The staged id becomes the live one and staging ends before any hook runs, so objects the
    // hooks create belong to the live scene. The roots join the live list first too, so hooks can
    // find them by name.
    sceneId_ = stagedScene_;
    stagedScene_ = 0;
    roots_.insert(roots_.end(), built.begin(), built.end());
    // Hooks may destroy or move what comes later in the list.
    std::vector<Ref<GameObject>> refs(built.begin(), built.end());
    for (const Ref<GameObject>& ref : refs)
        if (GameObject* root = ref.Get(); root && !root->parent_) UpdateActivity(*root, true);
    // Marked last, so that objects hooks have added beneath these roots are marked with them.
    for (const Ref<GameObject>& ref : survivors)
        if (GameObject* root = ref.Get()) SurviveSceneLoads(*root);
}

void Engine::DiscardStagedScene() {
    if (stagedScene_ == 0) return;
    // Works on a copy, as DestroyTree takes each root out of its list.
    std::vector<Ref<GameObject>> refs(stagedRoots_.begin(), stagedRoots_.end());
    for (const Ref<GameObject>& ref : refs)
        if (GameObject* root = ref.Get()) DestroyTree(*root);
    stagedRoots_.clear();
    stagedSurvivors_.clear();
    stagedScene_ = 0;
}

void Engine::NotifySceneLoaded() {
    ForEachSystem([](FrameSystem& s) { s.SceneLoaded(); });
}

// These free functions forward to the current engine, so one must be running when game code calls
// them.
GameObject& CreateObject(std::string name, GameObject* parent) {
    return Engine::Current().CreateObject(std::move(name), parent);
}
void Destroy(GameObject& object) {
    Engine::Current().Destroy(object);
}
void Destroy(GameObject& object, float delaySeconds) {
    Engine::Current().Destroy(object, delaySeconds);
}
void Destroy(Component& component) {
    Engine::Current().Destroy(component);
}
void DestroyImmediate(GameObject& object) {
    Engine::Current().DestroyImmediate(object);
}
void SurviveSceneLoads(GameObject& object) {
    Engine::Current().SurviveSceneLoads(object);
}
const std::vector<GameObject*>& FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().ActiveWithTag(tag);
}
GameObject* FindWithTag(std::string_view tag) {
    return Engine::Current().FirstActiveWithTag(tag);
}
GameObject* FindObject(std::string_view nameOrPath) {
    return Engine::Current().Find(nameOrPath);
}

}  // namespace engine
