/*
 * Turns mouse and first-touch events into Begin, Keep and End, which lead to Press, Hold and
 * Release, the three that reach the laser. Without a look distance they pass almost straight
 * through; with one, undecided_ and looking_ keep a press waiting until it has stayed put long
 * enough, moved too far or ended. firing_ remembers that the press switched the beam on, while
 * status follows the ray under the pointer. Begin has to come before Keep, which measures from the
 * point and time Begin stored.
 */
#include "world/laser/SwitchLasersScript.h"

#include <algorithm>
#include <string>

#include "audio/AudioClipsSource.h"
#include "audio/SoundManager.h"
#include "level/UIManager.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "state/SharedInstance.h"
#include "world/laser/LaserScript.h"

namespace game {

using namespace engine;

namespace {

void StartLaserSound() {
    SoundManager* sound = SoundManager::Instance();
    AudioClipsSource* clips = AudioClipsSource::Instance.Get();
    if (sound && clips) sound->PlayEffect(clips->Lazer, true);
}

void StopLaserSound() {
    SoundManager* sound = SoundManager::Instance();
    AudioClipsSource* clips = AudioClipsSource::Instance.Get();
    if (sound && clips) sound->StopEffect(clips->Lazer);
}

}  // namespace

void SwitchLasersScript::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void SwitchLasersScript::OnStart() {
    for (const Ref<GameObject>& laser : Lasers)
        if (GameObject* l = laser.Get()) l->SetActive(false);
    if (Lasers.empty() || !Lasers.front()) {
        Log::Error("SwitchLasersScript on " + Owner().Name() + " has no laser to fire.");
        return;
    }
    activeLaser = Lasers.front();
    activeLaser->SetActive(true);
    laserScript = Ref<LaserScript>(activeLaser->GetComponent<LaserScript>());
}

bool SwitchLasersScript::CheckTouch(Vector2 screenPoint) const {
    Camera* main = Camera::Main();
    if (!main) return false;
    RaycastHit hit;
    if (!Physics::Raycast(main->ScreenPointToRay(screenPoint), hit)) return false;
    GameObject* object = hit.object.Get();
    if (!object) return false;
    if (!object->CompareTag("earth") && !object->CompareTag("shape") &&
        !object->CompareTag("Untagged"))
        return false;
    Log::Info("Hiting Object " + object->Name());
    return true;
}

void SwitchLasersScript::OnFrame() {
    if (UIManager::PlayerStopped()) {
        // A press still waiting when the player is stopped is dropped here, so it cannot turn into
        // a shot later. Release runs only while something is on, not on every stopped frame.
        undecided_ = false;
        if (firing_ || AttackingStatus) Release();
        return;
    }
    if (Input::GetMouseButtonDown(0)) Begin(Input::MousePosition());
    if (Input::GetMouseButton(0)) Keep(Input::MousePosition());
    if (Input::GetMouseButtonUp(0)) End(Input::MousePosition());
    // The first touch plays by the mouse's rules: a finger held down, moving or still, keeps
    // the beam on the point under it from the frame it lands.
    if (Input::TouchCount() > 0) {
        Touch touch = Input::GetTouch(0);
        switch (touch.phase) {
            case TouchPhase::Began:
                Begin(touch.position);
                Keep(touch.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                Keep(touch.position);
                break;
            case TouchPhase::Ended:
                End(touch.position);
                break;
            // A finger the system took away ends the press without a shot, or the beam and its
            // loop would stay on until the next touch.
            case TouchPhase::Cancelled:
                undecided_ = false;
                Release();
                break;
        }
    }
}

void SwitchLasersScript::Begin(Vector2 point) {
    if (lookDistance <= 0) {
        Press(point);
        return;
    }
    undecided_ = true;
    looking_ = false;
    pressPoint_ = point;
    pressTime_ = Time::RealTime();
}

void SwitchLasersScript::Keep(Vector2 point) {
    if (lookDistance <= 0) {
        Hold(point);
        return;
    }
    // A look lasts until the next Begin: moving the pointer back to where it started does not make
    // the press fire.
    if (looking_) return;
    if (MovedTooFar(point)) {
        looking_ = true;
        undecided_ = false;
        if (firing_) Release();
        return;
    }
    // Real time keeps the wait the same at any time scale. With stillHold at 0.15, a press begun
    // at 10.00 fires on the first Keep at 10.15 or later.
    if (undecided_ && Time::RealTime() - pressTime_ >= stillHold) {
        undecided_ = false;
        Press(point);
    }
    // Reached in the same call that fired, so the beam's end is placed in the frame it comes on.
    if (!undecided_) Hold(point);
}

void SwitchLasersScript::End(Vector2 point) {
    // A tap: the beam comes on at the point of release and fades from there.
    if (undecided_ && !MovedTooFar(point)) {
        Press(point);
        Hold(point);
    }
    undecided_ = false;
    Release();
}

bool SwitchLasersScript::MovedTooFar(Vector2 point) const {
    Vector2 screen = UIScreenSize(Owner().GetEngine());
    // A share of 0.05 on a 1920 by 1080 screen allows 54 units; exactly 54 still counts as in
    // place.
    return (point - pressPoint_).Magnitude() > lookDistance * std::min(screen.x, screen.y);
}

void SwitchLasersScript::Press(Vector2 point) {
    // A press that misses leaves firing_ false, and Hold then refuses it until a new Press
    // succeeds.
    status = CheckTouch(point);
    if (!status) return;
    firing_ = true;
    if (LaserScript* laser = laserScript.Get()) laser->EnableLaser();
    if (!AttackingStatus) {
        AttackingStatus = true;
        StartLaserSound();
    }
}

void SwitchLasersScript::Hold(Vector2 point) {
    if (!firing_) {
        status = false;
        return;
    }
    // Dragging off a valid target clears status and skips the beam's update but keeps firing_, so
    // the beam follows again once the pointer is back on a target.
    status = CheckTouch(point);
    if (!status) return;
    if (LaserScript* laser = laserScript.Get()) laser->UpdateLaser();
}

void SwitchLasersScript::Release() {
    // Release also ends presses that never fired, such as looks; the test keeps those from
    // starting a fade-out.
    if (firing_)
        if (LaserScript* laser = laserScript.Get()) laser->DisableLaserCaller(laser->disableDelay);
    firing_ = false;
    status = false;
    AttackingStatus = false;
    StopLaserSound();
}

}  // namespace game
