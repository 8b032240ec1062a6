#pragma once

#include "platform/core/engine.h"
#include "platform/core/handle.h"

// The rules by which a component registers itself as its class's shared instance. A static
// is a Ref, so an instance whose object went with its scene reads as empty in every test.
namespace game::SharedInstanceRule {

// Registers `self` if nothing live is registered; otherwise the newcomer lives on unregistered.
template <class T>
void FirstLiveOneWins(engine::Ref<T>& instance, T& self) {
    if (!instance) instance = engine::Ref<T>(self);
}

// `self` replaces whatever was registered.
template <class T>
void LatestWins(engine::Ref<T>& instance, T& self) {
    instance = engine::Ref<T>(self);
}

// The first registers and survives scene loads; a later copy destroys its own object at once
// and returns false. Re-check handles after a false answer.
template <class T>
bool KeepTheFirst(engine::Ref<T>& instance, T& self) {
    if (!instance) {
        instance = engine::Ref<T>(self);
        SurviveSceneLoads(self.Owner());
        return true;
    }
    DestroyImmediate(self.Owner());
    return false;
}

// Registers `self` if nothing live is registered (it then goes with its scene); otherwise
// the newcomer stays unregistered and its object survives scene loads.
template <class T>
void RegisterIfEmptyElseSurvive(engine::Ref<T>& instance, T& self) {
    if (!instance)
        instance = engine::Ref<T>(self);
    else
        SurviveSceneLoads(self.Owner());
}

}  // namespace game::SharedInstanceRule
