#pragma once

#include <mutex>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"

namespace game {

// The shared instance found, or created on first request, for a component type T that
// derives from Singleton<T>. A created instance lives on an object that survives scene loads.
template <class T>
class Singleton : public engine::Component {
  public:
    // The registered T, finding or creating it when there is none; nothing once a T has
    // been destroyed (the program is ending).
    static T* Instance() {
        if (applicationIsQuitting) {
            engine::Log::Warning("[Singleton] Instance '" + TypeName() +
                                 "' already destroyed on application quit. Won't create again - "
                                 "returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(_lock);
        if (!_instance) {
            engine::Engine& engine = engine::Engine::Current();
            _instance = engine::Ref<T>(engine.FindComponent<T>());
            if (engine.FindComponents<T>().size() > 1) {
                engine::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more "
                    "than 1 singleton! Reopening the scene might fix it.");
                return _instance.Get();
            }
            if (!_instance) {
                engine::GameObject& object = engine.CreateObject("");
                _instance = engine::Ref<T>(object.AddComponent<T>());
                // Named after the component is added, whose creation may rename it.
                object.SetName("(singleton) " + TypeName());
                engine.SurviveSceneLoads(object);
                engine::Log::Info("[Singleton] An instance of " + TypeName() +
                                  " is needed in the scene, so '" + object.Name() +
                                  "' was created with DontDestroyOnLoad.");
            } else {
                engine::Log::Info("[Singleton] Using instance already created: " +
                                  _instance->Owner().Name());
            }
        }
        return _instance.Get();
    }

    // A new run in the same process (tests): forgets that an instance was ever destroyed.
    static void ResetForNewRun() {
        applicationIsQuitting = false;
        _instance.Reset();
    }

  protected:
    // A destroyed instance means the program is ending: no request creates another.
    void OnDestroy() override { applicationIsQuitting = true; }

  private:
    static const std::string& TypeName() {
        static const std::string name = engine::ReadableTypeName(typeid(T));
        return name;
    }

    static inline engine::Ref<T> _instance;
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
};

}  // namespace game
