/*
 * Casts one ray per frame from the view and turns what it meets into a crosshair colour, a button
 * and a remembered object. The button handlers run outside that step and act on the remembered
 * object by its name, without casting again. A miss and a hit on another layer end the same way:
 * LetGo hides the buttons and empties the references together, and the crosshair turns white.
 */
#include "world/foot/ChangeDot.h"

#include "audio/PlayEffect.h"
#include "level/UIManager.h"
#include "panels/PopChain.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"
#include "world/foot/ItemToGrab.h"

namespace game {

using namespace engine;

namespace {

constexpr Vector3 kLeverPulled{0, 90, 180};
constexpr float kLeverSeconds = 1;

}  // namespace

const CallTable* ChangeDot::Calls() const {
    static const CallTable table = CallTable::Of<ChangeDot>(
        {{"OnGrabObjectButtonClick", &ChangeDot::OnGrabObjectButtonClick},
         {"OnInteractableButtonClick", &ChangeDot::OnInteractableButtonClick}});
    return &table;
}

void ChangeDot::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void ChangeDot::OnFrame() {
    GameObject* eye = camera.Get();
    RaycastHit hit;
    GameObject* object = nullptr;
    // A hit whose object can no longer be resolved leaves object null and is treated as a miss.
    if (eye &&
        Physics::Raycast(eye->Position(), eye->Forward(), static_cast<float>(rayLength), hit))
        object = hit.object.Get();
    if (!object) {
        LetGo();
        SetCrossColour(kAimWhite);
        return;
    }
    LogAbout(*object, "In check");
    const int interactable = Owner().GetEngine().Layers().NameToLayer(kInteractableLayer);
    // A negative index means that no layer has this name; nothing can then be aimed at, whatever
    // its tag.
    if (interactable < 0 || object->Layer() != interactable) {
        LetGo();
        LogAbout(*object, "Out check");
        SetCrossColour(kAimWhite);
        return;
    }
    SetCrossColour(kAimRed);
    if (object->CompareTag("door")) {
        panel::SetActive(GeneralDoorButton, true);
        GeneralDoor = Ref<GameObject>(*object);
    } else if (object->CompareTag("Usable")) {
        panel::SetActive(GrabButton, true);
        GrabObject = Ref<GameObject>(*object);
    } else if (object->CompareTag("Interactable")) {
        InteractableObject = Ref<GameObject>(*object);
        panel::SetActive(InteractableButon, true);
    }
}

void ChangeDot::LetGo() {
    panel::SetActive(GeneralDoorButton, false);
    panel::SetActive(GrabButton, false);
    panel::SetActive(InteractableButon, false);
    // Emptied along with the buttons, so a handler called after the aim has left finds nothing to
    // act on.
    GrabObject = {};
    InteractableObject = {};
    GeneralDoor = {};
}

void ChangeDot::SetCrossColour(Color colour) {
    if (Image* image = cross.Get()) image->color = colour;
}

void ChangeDot::LogAbout(const GameObject& object, std::string_view what) {
    // One line or two every frame: the text is built in a buffer kept from frame to frame.
    logLine_.assign(object.Name());
    // Joined without a space: an object named Door is logged as "DoorIn check".
    logLine_.append(what);
    Log::Info(logLine_);
}

void ChangeDot::OnGrabObjectButtonClick() {
    Log::Info("Grabber");
    GameObject* item = GrabObject.Get();
    if (!item) return;
    const std::string& name = item->Name();
    if (name == "Pickup") {
        PlayEffect(&AudioClipsSource::grab);
        GameManager* manager = GameManager::Instance.Get();
        UIManager* hud = UIManager::Instance.Get();
        if (manager && manager->SelectedLevel == 1 && hud)
            panel::SetActive(hud->ShootingPanel, true);
    } else if (name == "Doll" || name == "Bear") {
        // The effect does not depend on the component: a doll or bear without ItemToGrab still
        // plays it. A second press before the object goes plays it again, while GrabThisItem
        // ignores the repeat.
        if (auto* grab = item->GetComponent<ItemToGrab>()) grab->GrabThisItem();
        PlayEffect(&AudioClipsSource::grab);
    } else if (name == "Ammo_AK47") {
        Log::Info("Check C=Grabber");
        PlayEffect(&AudioClipsSource::grab);
    }
}

void ChangeDot::OnInteractableButtonClick() {
    GameObject* object = InteractableObject.Get();
    if (!object || object->Name() != "Lever") return;
    PlayEffect(&AudioClipsSource::PowerButton);
    // A lever without a handle skips only the turn; the light and the bulb below still change.
    if (GameObject* handle = object->Child(0))
        Tween::RotateLocal(*this, *handle, kLeverPulled, kLeverSeconds);
    panel::SetActive(CoffageLight, true);
    if (GameObject* bulb = LightBulb.Get())
        if (auto* renderer = bulb->GetComponent<Renderer>())
            renderer->GetMaterial().SetColor("_Color", kBulbYellow);
}

}  // namespace game
