/*
 * Shows and hides a confirmation box, and quits when the player agrees. Both pops run on real
 * time, so the box still moves while game time stands still.
 */
#include "frontend/EixtManager.h"

#include "panels/PopChain.h"
#include "platform/device/device.h"

namespace game {

using namespace engine;

void EixtManager::showExitPanel() {
    panel::SetActive(BackGround, true);
    // The buttons wait for the callback, so they cannot be pressed while the box is still growing.
    PopScale(*this, ExitPanel, 1, 0.5f, Ease::OutBounce, TweenClock::Real, [&m = *this] {
        panel::SetActive(m.YesBtn, true);
        panel::SetActive(m.NoBtn, true);
    });
}

void EixtManager::hideExitPanel() {
    // The backdrop and buttons stay until the box has shrunk; ExitNoBtn comes through here too.
    PopScale(*this, ExitPanel, 0, 0.5f, Ease::InBounce, TweenClock::Real, [&m = *this] {
        panel::SetActive(m.BackGround, false);
        panel::SetActive(m.YesBtn, false);
        panel::SetActive(m.NoBtn, false);
    });
}

void EixtManager::ExitYesBtn() {
    Device::Quit();
}

void EixtManager::ExitNoBtn() {
    hideExitPanel();
}

const CallTable* EixtManager::Calls() const {
    static const CallTable table = CallTable::Of<EixtManager>({
        {"showExitPanel", &EixtManager::showExitPanel},
        {"hideExitPanel", &EixtManager::hideExitPanel},
        {"ExitYesBtn", &EixtManager::ExitYesBtn},
        {"ExitNoBtn", &EixtManager::ExitNoBtn},
    });
    return &table;
}

}  // namespace game
