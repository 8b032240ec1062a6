#include "world/foot/FirstPersonController.h"

#include <algorithm>

#include "level/UIManager.h"
#include "platform/core/clock.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/touch_pad.h"
#include "world/foot/MoveStick.h"

namespace game {

using namespace engine;

namespace {

float KeyAxis(const char* positive, const char* positiveArrow, const char* negative,
              const char* negativeArrow) {
    float value = 0;
    if (Input::GetKey(positive) || Input::GetKey(positiveArrow)) value += 1;
    if (Input::GetKey(negative) || Input::GetKey(negativeArrow)) value -= 1;
    return value;
}

// The way `direction` points along the ground.
Vector3 Level(Vector3 direction) {
    direction.y = 0;
    return direction.SqrMagnitude() > 1e-8f ? direction.Normalized() : Vector3{};
}

}  // namespace

Vector2 FirstPersonController::WalkInput() const {
    Vector2 walk{KeyAxis("d", "right", "a", "left"), KeyAxis("w", "up", "s", "down")};
    if (const MoveStick* s = stick.Get(); s && s->IsActiveAndEnabled()) walk = walk + s->Value();
    float reach = walk.Magnitude();
    return reach > 1 ? walk / reach : walk;
}

void FirstPersonController::OnFrame() {
    if (MoveStick* s = stick.Get()) {
        GameObject& shown = s->Owner();
        bool touchScreen = Input::TouchSupported();
        if (shown.ActiveSelf() != touchScreen) shown.SetActive(touchScreen);
    }

    // A stopped game (a pause, the settings) holds the player still, view included, and so
    // does a lost level from the catch on.
    if (Time::Scale() == 0 || UIManager::PlayerStopped()) {
        wish_ = {};
        return;
    }
    GameObject& body = Owner();
    Vector2 walk = WalkInput();
    wish_ = (Level(body.Right()) * walk.x + Level(body.Forward()) * walk.y) * walkSpeed;

    float turn = Input::GetAxis(TouchPad::kHorizontalAxis) * lookDegrees;
    if (turn != 0) body.Rotate({0, turn, 0}, Space::World);
    float tilt = Input::GetAxis(TouchPad::kVerticalAxis) * lookDegrees;
    if (GameObject* eye = view.Get(); eye && tilt != 0) {
        // A drag upwards looks up: a negative turn about the view's own x axis.
        pitch_ = std::clamp(pitch_ - tilt, -pitchLimit, pitchLimit);
        eye->SetLocalEulerAngles({pitch_, 0, 0});
    }
}

void FirstPersonController::OnPhysicsStep() {
    auto* body = Owner().GetComponent<Rigidbody>();
    if (!body) return;
    Vector3 velocity = body->Velocity();
    body->SetVelocity({wish_.x, velocity.y, wish_.z});
}

void FirstPersonController::OnDisable() {
    wish_ = {};
}

}  // namespace game
