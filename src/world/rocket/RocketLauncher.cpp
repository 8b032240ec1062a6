/*
 * Fires a rocket from a key press or a call to Attack by name. Both routes pass through Attack, so
 * they share its checks and the RocketEnabled latch, which a delayed call to RocketDisabled
 * clears.
 */
#include "world/rocket/RocketLauncher.h"

#include "audio/PlayEffect.h"
#include "level/UIManager.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/press_blocker.h"

namespace game {

using namespace engine;

namespace {
constexpr float kCooldownSeconds = 0.5f;
}  // namespace

void RocketLauncher::OnStart() {
    // At this scale the 0.5 second cooldown lasts one real second.
    Time::SetScale(0.5f);
}

void RocketLauncher::OnFrame() {
    if (!Input::GetKeyDown("space") && !Input::GetKeyDown("return") &&
        !Input::GetKeyDown("enter") && !Input::GetKeyDown("keypad enter"))
        return;
    for (const PressBlocker* backdrop : Owner().GetEngine().FindComponents<PressBlocker>())
        if (backdrop->IsActiveAndEnabled()) return;
    Attack();
}

void RocketLauncher::Attack() {
    if (!IsActiveAndEnabled() || UIManager::PlayerStopped()) return;
    if (RocketEnabled) return;
    GameObject* muzzle = RocketPos.Get();
    if (!muzzle) {
        Log::Error("RocketLauncher: no RocketPos to fire from");
        return;
    }
    // Set only once a muzzle is found, so a failed attempt starts no cooldown.
    RocketEnabled = true;
    GameObject* rocket = Owner().GetEngine().GetTemplates().Create(
        RocketPrefab.name, muzzle->Position(), muzzle->Rotation());
    if (rocket) {
        // VelocityChange ignores the body's mass, so Speed is the velocity added.
        if (auto* body = rocket->GetComponent<Rigidbody>())
            body->AddForce(Owner().Forward() * Speed, ForceMode::VelocityChange);
    }
    Invoke("RocketDisabled", kCooldownSeconds);
    PlayEffect(&AudioClipsSource::RoccketLauncher);
}

void RocketLauncher::RocketDisabled() {
    RocketEnabled = false;
}

const CallTable* RocketLauncher::Calls() const {
    // The delayed call finds its method by this string, so it must match the one given to Invoke.
    static const CallTable table = CallTable::Of<RocketLauncher>(
        {{"Attack", &RocketLauncher::Attack}, {"RocketDisabled", &RocketLauncher::RocketDisabled}});
    return &table;
}

}  // namespace game
