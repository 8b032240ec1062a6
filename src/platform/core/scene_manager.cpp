#include "platform/core/scene_manager.h"

#include <algorithm>
#include <cassert>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine {

void SceneManager::Add(std::string name, Builder builder) {
    scenes_.push_back({std::move(name), std::move(builder)});
}

int SceneManager::IndexOf(std::string_view name) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneManager::NameAt(int index) const {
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
    async_.reset();
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::LoadAsync(int index) {
    if (!CheckIndex(index)) return nullptr;
    pending_ = index;
    async_ = std::make_shared<AsyncLoad>();
    preparedFrames_ = 0;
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
    if (walking) return Load(index);
    pending_ = -1;
    async_.reset();
    Activate(index);
    return true;
}

void SceneManager::EndOfFrame() {
    if (pending_ < 0) return;
    if (async_) {
        if (preparedFrames_ < kPrepareFrames) {
            ++preparedFrames_;
            async_->progress = 0.9f * static_cast<float>(preparedFrames_) / kPrepareFrames;
            return;
        }
        if (!async_->allowSceneActivation) return;
    }
    int index = pending_;
    std::shared_ptr<AsyncLoad> async = std::move(async_);
    pending_ = -1;
    Activate(index);
    if (async) {
        async->progress = 1;
        async->isDone = true;
    }
}

void SceneManager::Activate(int index) {
    activating_ = true;
    engine_.UnloadSceneObjects();
    active_ = index;
    engine_.BeginScene();
    Log::Info("scene '" + scenes_[static_cast<size_t>(index)].name + "' loaded");
    // Copy: a builder may add scenes to the list.
    Builder builder = scenes_[static_cast<size_t>(index)].builder;
    if (builder) builder(engine_);
    engine_.NotifySceneLoaded();
    activating_ = false;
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
