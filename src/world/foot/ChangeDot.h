#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/math/color.h"
#include "platform/ui/image.h"

namespace game {

// The crosshair of the on-foot player: a ray from the view every frame, red on objects of the
// "Interactable" layer, and the door, grab or interact button that fits the aimed object by
// its tag. The grab and interact handlers act on the aimed object by its name.
class ChangeDot : public engine::Component {
  public:
    static constexpr const char* kInteractableLayer = "Interactable";
    static constexpr engine::Color kAimRed{1, 0, 0, 1};
    static constexpr engine::Color kAimWhite{1, 1, 1, 1};
    // 255, 235, 4 out of 255.
    static constexpr engine::Color kBulbYellow{1, 0.92156863f, 0.015686275f, 1};

    engine::Ref<engine::GameObject> camera;  // the ray starts here and runs along its forward
    int32_t rayLength = 0;                   // world units
    engine::Ref<engine::Image> cross;
    engine::Ref<engine::GameObject> GeneralDoorButton;
    engine::Ref<engine::GameObject> GrabButton;
    engine::Ref<engine::GameObject> InteractableButon;
    engine::Ref<engine::GameObject> GrabObject;  // the aimed collectable ("Usable"), set by the aim
    engine::Ref<engine::GameObject>
        InteractableObject;                        // the aimed switchable object ("Interactable")
    engine::Ref<engine::GameObject> GeneralDoor;   // the aimed door ("door")
    engine::Ref<engine::GameObject> CoffageLight;  // shown by the lever
    engine::Ref<engine::GameObject> LightBulb;  // its renderer's material turns yellow by the lever
    // The first crosshair created (first live one wins).
    static inline engine::Ref<ChangeDot> Instance;

    // The grab button: "Pickup" (the shooting panel in level 1), "Doll" and "Bear" (taken
    // away at the end of the frame) and "Ammo_AK47" play the grab effect; others do nothing.
    // The button stays and the aim keeps the object until the next aim step.
    void OnGrabObjectButtonClick();
    // The interact button: "Lever" turns its handle, lights CoffageLight and the bulb; any
    // other name does nothing.
    void OnInteractableButtonClick();

    const engine::CallTable* Calls() const override;

  protected:
    void OnCreate() override;
    // The aim step: one ray, the crosshair's colour and the buttons for what it rests on.
    void OnFrame() override;

  private:
    // Hides the three buttons and forgets the aimed objects.
    void LetGo();
    void SetCrossColour(engine::Color colour);
    void LogAbout(const engine::GameObject& object, std::string_view what);

    std::string logLine_;
};

}  // namespace game
