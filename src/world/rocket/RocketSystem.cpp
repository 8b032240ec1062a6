/*
 * Works out where and at what angle the rocket struck, scores and destroys a plane, and leaves the
 * effect, the rocket's removal and the sound to ShowImpact.
 */
#include "world/rocket/RocketSystem.h"

#include "audio/PlayEffect.h"
#include "level/GamePlayHandler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collision.h"
#include "platform/tween/tween.h"

namespace game {

using namespace engine;

namespace {
constexpr float kShrinkSeconds = 0.1f;
constexpr float kEffectLifeSeconds = 5;
constexpr float kRocketLifeSeconds = 4;
}  // namespace

void RocketSystem::OnCollision(const Collision& collision) {
    // Used when the collision reports no contacts: the effect then appears at the rocket itself,
    // upright.
    Vector3 point = Owner().Position();
    Vector3 normal = Vector3::Up();
    if (!collision.contacts.empty()) {
        point = collision.contacts.front().point;
        normal = collision.contacts.front().normal;
    }
    // Turns the effect's up axis onto the surface normal, so on a wall it points out from the
    // wall.
    Quaternion rotation = Quaternion::FromToRotation(Vector3::Up(), normal);

    GameObject* other = collision.object.Get();
    if (other && other->CompareTag("Plane")) {
        if (GamePlayHandler* controller = GamePlayHandler::SharedInstance.Get())
            controller->OnSingleEnemyDead();
        Log::Info("Plane");
        ShowImpact(PlaneParticle, point, rotation);
        // The count may have opened the completion panel: re-read the plane before destroying it.
        if (GameObject* plane = collision.object.Get()) Destroy(*plane);
        return;
    }
    ShowImpact(HitParticles, point, rotation);
}

void RocketSystem::ShowImpact(const TemplateRef& effect, Vector3 point, Quaternion rotation) {
    if (effect.IsSet()) {
        Engine& engine = Owner().GetEngine();
        if (GameObject* shown = engine.GetTemplates().Create(effect.name, point, rotation))
            engine.Destroy(*shown, kEffectLifeSeconds);
        // The rocket vanishes within 0.1 seconds, but its object stays for 4. The effect is timed
        // on its own and lasts 5, outliving the rocket by a second.
        Tween::Scale(*this, Owner(), 0, kShrinkSeconds);
        if (GameObject* first = Owner().Child(0)) first->SetActive(false);
        engine.Destroy(Owner(), kRocketLifeSeconds);
    }
    PlayEffect(&AudioClipsSource::Blast);
}

}  // namespace game
