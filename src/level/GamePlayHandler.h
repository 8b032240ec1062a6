#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"
#include "state/LevelSetting.h"

namespace game {

// The gameplay scene's controller: sets up the selected level, counts the targets still to
// shoot down in mode 2, and offers a delayed failure and a return to the start position.
class GamePlayHandler : public engine::Component {
  public:
    // The controller of the loaded gameplay scene (the latest created wins).
    static inline engine::Ref<GamePlayHandler> SharedInstance;

    std::vector<Modes> GameModes;  // by mode number minus one
    std::vector<engine::Ref<engine::GameObject>>
        vUi;  // the HUD root of each mode, by mode number minus one
    engine::Ref<engine::GameObject> TimeHandler;  // the countdown's object; activating it starts it
    engine::Ref<engine::Text> TargetEnemies;      // mode 2: targets still to shoot down
    int32_t TotalLevelEnemies = 0;
    bool check = false;
    int32_t DeadEnemies = 0;

    // A target has been shot down; the last one completes the level.
    void OnSingleEnemyDead();
    // Fails the level, its panel 1.3 real seconds from now; later calls do nothing.
    void OnlevelFailedCalled();
    // Returns the player to the start behind the overlay, hidden again 5 game seconds later.
    void ResetCamera();
    // Hides the overlay.
    void Deactivator();

    // The configuration of the selected level, looked up afresh; nullptr (with an error
    // line) when the selection names no configured level with its rig and environment.
    LevelSetting* CurrentLevel();
    // The selected mode's HUD root (nullptr when unset).
    engine::GameObject* HudRoot();

    const engine::CallTable* Calls() const override;

  protected:
    void OnCreate() override;
    // Level start: time scale 1, rig at the environment's position, both active, the mode's
    // HUD root and the countdown shown, mode 2's counter set.
    void OnStart() override;
};

}  // namespace game
