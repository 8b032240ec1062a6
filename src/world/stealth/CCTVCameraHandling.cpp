/*
 * Sweeps the camera head back and forth and, when the player enters the trigger, sounds the alarm
 * and tells the HUD. MoveCamera and StopSound can be called by name through the table at the end.
 */
#include "world/stealth/CCTVCameraHandling.h"

#include "level/UIManager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/tween/tween.h"

namespace game {

using namespace engine;

namespace {
const Vector3 kSweepTarget{-4.8f, 50, -31.43f};  // Euler degrees, world space
constexpr float kSweepLeg = 6;                   // game seconds each way
constexpr float kAlarmDuration = 2;              // game seconds
}  // namespace

void CCTVCameraHandling::MoveCamera() {
    GameObject* head = CameraMovingPart.Get();
    if (!head) return;
    // Yoyo plays each second leg backwards, so a full sweep there and back takes 12 game seconds.
    Tween::Rotate(*this, *head, kSweepTarget, kSweepLeg).SetLoops(kEndless, LoopMode::Yoyo);
}

void CCTVCameraHandling::OnTriggerEnter(Collider& other) {
    if (check || !other.Owner().CompareTag("Player")) return;
    // A level already decided, by another camera or a creature, is not seen again.
    if (UIManager::LevelDecided()) return;
    // Set before the handlers run and not cleared here, so one camera catches the player once.
    check = true;
    Log::Info("CaughtByCamera");
    if (AudioSource* alarm = Owner().GetComponent<AudioSource>()) {
        alarm->SetEnabled(true);
        alarm->Play();
    }
    // The handlers may destroy this component, so the handle is tested before any member is used
    // again.
    Ref<CCTVCameraHandling> self(*this);
    if (UIManager* hud = UIManager::Instance.Get()) hud->OnCameraCaught.Invoke();
    if (self && !Ending()) Invoke("StopSound", kAlarmDuration);
}

void CCTVCameraHandling::StopSound() {
    if (AudioSource* alarm = Owner().GetComponent<AudioSource>()) {
        alarm->SetEnabled(false);
        alarm->Stop();
    }
}

const CallTable* CCTVCameraHandling::Calls() const {
    static const CallTable table = CallTable::Of<CCTVCameraHandling>({
        {"MoveCamera", &CCTVCameraHandling::MoveCamera},
        {"StopSound", &CCTVCameraHandling::StopSound},
    });
    return &table;
}

}  // namespace game
