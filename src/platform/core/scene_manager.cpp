/*
 * Keeps the scene list and carries a load from request to active scene. Load and LoadAsync only
 * record the wanted index; EndOfFrame does the work, either building and switching in one call or
 * running one build step per frame into a staged scene. Both paths build through a SceneBuild,
 * whose first step is the scene's builder and may queue more. A later request replaces an earlier
 * one, so at most one load is pending.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>
#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

void SceneBuild::Then(Step step) {
    if (step) steps_.push_back(std::move(step));
}

bool SceneBuild::RunNext() {
    if (steps_.empty()) return false;
    // Out of the queue first: the step may queue more behind it.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    step(engine_);
    ++done_;
    return true;
}

// Steps that queue more can lower the result: 2 of 4 gives 0.5, but 3 of 8 gives 0.375. With
// nothing known yet it is 1.
float SceneBuild::Fraction() const {
    size_t known = static_cast<size_t>(done_) + steps_.size();
    return known == 0 ? 1.0f : static_cast<float>(done_) / static_cast<float>(known);
}

void SceneManager::Add(std::string name, Builder builder) {
    SteppedBuilder stepped;
    // An empty builder stays empty instead of being wrapped, so StartBuild's check can still skip
    // it.
    if (builder)
        stepped = [builder = std::move(builder)](SceneBuild& b) { builder(b.GetEngine()); };
    AddSteps(std::move(name), std::move(stepped));
}

void SceneManager::AddSteps(std::string name, SteppedBuilder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
}

// With duplicate names the first scene added wins.
int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::NameAt(int index) const {
    // Gives the returned reference something to refer to when the index is out of range, as it is
    // before the first load.
    static const std::string none;
    return index >= 0 && index < Count() ? scenes_[static_cast<size_t>(index)].name : none;
}

const std::string& SceneManager::ActiveName() const {
    return NameAt(active_);
}

bool SceneManager::CheckIndex(int index) const {
    if (index >= 0 && index < Count()) return true;
    Log::Error("there is no scene at position " + std::to_string(index) + " of the scene list (" +
               std::to_string(Count()) + " scenes)");
    return false;
}

bool SceneManager::Load(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("there is no scene named '" + std::string(name) + "' in the scene list");
        return false;
    }
    return Load(index);
}

bool SceneManager::Load(int index) {
    if (!CheckIndex(index)) return false;
    pending_ = index;
    // With no async_, EndOfFrame takes the synchronous path, and Activate discards whatever had
    // been staged.
    async_.reset();
    build_.reset();
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(int index) {
    if (!CheckIndex(index)) return nullptr;
    pending_ = index;
    async_ = std::make_shared<AsyncLoad>();
    // What an earlier load built goes when this one starts building.
    build_.reset();
    return async_;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("there is no scene named '" + std::string(name) + "' in the scene list");
        return nullptr;
    }
    return LoadAsync(index);
}

bool SceneManager::LoadNow(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("there is no scene named '" + std::string(name) + "' in the scene list");
        return false;
    }
    bool walking = engine_.Walking() || activating_;
    assert(!walking && "LoadNow from a hook: use Load");
    // Where asserts are compiled out, the load is put off to the end of the frame.
    if (walking) return Load(index);
    pending_ = -1;
    async_.reset();
    build_.reset();
    Activate(index);
    return true;
}

std::shared_ptr<SceneBuild> SceneManager::StartBuild(int index) {
    auto build = std::make_shared<SceneBuild>(engine_);
    // Copy: a builder may add scenes to the list.
    SteppedBuilder builder = scenes_[static_cast<size_t>(index)].builder;
    // A shared_ptr here would make the build own itself through its own queue.
    SceneBuild* self = build.get();  // the step lives in the build it runs on
    build->Then([builder, self](Engine&) {
        if (builder) builder(*self);
    });
    return build;
}

void SceneManager::EndOfFrame() {
    if (pending_ < 0) return;
    if (!async_) {
        int index = pending_;
        // Cleared before activating, so a load requested by a hook or builder stays pending for
        // the next frame's end.
        pending_ = -1;
        Activate(index);
        return;
    }
    if (!build_) {
        // Drops what a replaced asynchronous load had staged before a new staged scene is opened.
        engine_.DiscardStagedScene();
        engine_.BeginStagedScene();
        build_ = StartBuild(pending_);
    }
    if (!build_->Finished()) {
        // Held here: a step may start another load, which drops this build.
        std::shared_ptr<SceneBuild> build = build_;
        std::shared_ptr<AsyncLoad> async = async_;
        engine_.RunStaged([&] { build->RunNext(); });
        // The maximum keeps progress from falling when a step queues more. One step of four done
        // gives 0.9 * 0.25 = 0.225.
        async->progress = std::max(async->progress, 0.9f * build->Fraction());
        return;
    }
    if (!async_->allowSceneActivation) return;
    int index = pending_;
    // The request is taken out of the members before the switch, so a load started by a hook
    // during it isn't wiped afterwards.
    std::shared_ptr<AsyncLoad> async = std::move(async_);
    build_.reset();
    pending_ = -1;
    ActivateBuilt(index);
    async->progress = 1;
    async->isDone = true;
}

// Builds straight into the live scene: the old objects go first, then every step runs, including
// those queued along the way, and only then is the scene announced as loaded.
void SceneManager::Activate(int index) {
    activating_ = true;
    engine_.DiscardStagedScene();
    engine_.UnloadSceneObjects();
    active_ = index;
    engine_.BeginScene();
    Loaded(index);
    std::shared_ptr<SceneBuild> build = StartBuild(index);
    while (build->RunNext()) {
    }
    engine_.NotifySceneLoaded();
    activating_ = false;
}

// The objects already exist in the staged scene, so unlike Activate this must not discard it; the
// old scene is unloaded first and the staged one takes its place.
void SceneManager::ActivateBuilt(int index) {
    activating_ = true;
    engine_.UnloadSceneObjects();
    active_ = index;
    Loaded(index);
    engine_.ActivateStagedScene();
    engine_.NotifySceneLoaded();
    activating_ = false;
}

void SceneManager::Loaded(int index) {
    Log::Info("scene '" + scenes_[static_cast<size_t>(index)].name + "' loaded");
}

namespace Scenes {
bool Load(std::string_view name) {
    return Engine::Current().GetScenes().Load(name);
}
bool Load(int index) {
    return Engine::Current().GetScenes().Load(index);
}
std::shared_ptr<AsyncLoad> LoadAsync(int index) {
    return Engine::Current().GetScenes().LoadAsync(index);
}
const std::string& ActiveName() {
    return Engine::Current().GetScenes().ActiveName();
}
int ActiveIndex() {
    return Engine::Current().GetScenes().ActiveIndex();
}
}  // namespace Scenes

}  // namespace engine
