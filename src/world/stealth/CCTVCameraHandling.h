#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace game {

// A surveillance camera: its head sweeps back and forth for as long as the level runs, and
// the first time the player enters its view volume it sounds its alarm for 2 game seconds
// and reports the sighting through the HUD's `OnCameraCaught`. A level whose outcome is
// decided is not seen.
class CCTVCameraHandling : public engine::Component {
  public:
    engine::Ref<engine::GameObject> CameraMovingPart;  // the head that sweeps

    // The sweep: the head's world rotation swings between its start pose and the target pose,
    // 6 game seconds each way, without end.
    void MoveCamera();
    // Silences the alarm: the audio source on the camera's object is disabled and stopped.
    void StopSound();

    const engine::CallTable* Calls() const override;

  protected:
    void OnStart() override { MoveCamera(); }
    // A body tagged "Player" entering the view volume the first time, in a level still
    // undecided: the catch. The HUD's listeners run inside it and may destroy the camera.
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    bool check = false;
};

}  // namespace game
