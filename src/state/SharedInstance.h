#pragma once

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "state/GameNamespace.h"

// The rules by which a component registers itself as its class's shared instance. A static
// is a Ref, so an instance whose object went with its scene reads as empty in every test.
namespace game::SharedInstanceRule {

// Registers `self` if nothing live is registered; otherwise the newcomer lives on unregistered.
template <class T>
void FirstLiveOneWins(Ref<T>& instance, T& self) {
    if (!instance) instance = Ref<T>(self);
}

// `self` replaces whatever was registered.
template <class T>
void LatestWins(Ref<T>& instance, T& self) {
    instance = Ref<T>(self);
}

// The first registers and survives scene loads; a later copy destroys its own object at once
// and returns false. Re-check handles after a false answer.
template <class T>
bool KeepTheFirst(Ref<T>& instance, T& self) {
    if (!instance) {
        instance = Ref<T>(self);
        SurviveSceneLoads(self.Owner());
        return true;
    }
    DestroyImmediate(self.Owner());
    return false;
}

// Registers `self` if nothing live is registered (it then goes with its scene); otherwise
// the newcomer stays unregistered and its object survives scene loads.
template <class T>
void RegisterIfEmptyElseSurvive(Ref<T>& instance, T& self) {
    if (!instance)
        instance = Ref<T>(self);
    else
        SurviveSceneLoads(self.Owner());
}

}  // namespace game::SharedInstanceRule
