/*
 * Runs the settings panel's items in and out as real-time pop chains, so they move even at time
 * scale 0. Opening ends with the chain itself, while closing hands over to the live main menu,
 * which takes the panel away.
 */
#include "frontend/SettingPanelHandler.h"

#include "audio/PlayEffect.h"
#include "frontend/MainMenuHandler.h"
#include "panels/PopChain.h"

namespace game {

using namespace engine;

using Kind = PopStep::Kind;

void SettingPanelHandler::OpenSettingPanel() {
    panel::PopChain(*this,
                    {
                        {Sound, Kind::Scale, 1, 0.25f, Ease::OutBack, TweenClock::Real},
                        {Music, Kind::Scale, 1, 0.25f, Ease::OutBack, TweenClock::Real},
                        {Vibration, Kind::Scale, 1, 0.25f, Ease::OutBack, TweenClock::Real},
                        {BackButton, Kind::Scale, 0.8f, 0.25f, Ease::OutBack, TweenClock::Real},
                    });
}

// The four shrinks run in turn, 4 x 0.25 s, so the menu is called about 1 s after the press, while
// the click is asked for at once.
void SettingPanelHandler::CloseSettingPanel() {
    panel::PopChain(*this,
                    {
                        {BackButton, Kind::Scale, 0, 0.25f, Ease::OutBack, TweenClock::Real},
                        {Vibration, Kind::Scale, 0, 0.25f, Ease::OutBack, TweenClock::Real},
                        {Music, Kind::Scale, 0, 0.25f, Ease::OutBack, TweenClock::Real},
                        {Sound, Kind::Scale, 0, 0.25f, Ease::OutBack, TweenClock::Real},
                    },
                    [] {
                        // Looked up when the chain ends, not at the press; with no live menu,
                        // nothing here deactivates the panel root.
                        if (MainMenuHandler* menu = MainMenuHandler::Instance.Get())
                            menu->SettingBackButtn();
                    });
    PlayClick();
}

const CallTable* SettingPanelHandler::Calls() const {
    static const CallTable table = CallTable::Of<SettingPanelHandler>({
        {"OpenSettingPanel", &SettingPanelHandler::OpenSettingPanel},
        {"CloseSettingPanel", &SettingPanelHandler::CloseSettingPanel},
    });
    return &table;
}

}  // namespace game
