/*
 * Runs two pop chains on the share panel's items: one brings them in, the other takes them out in
 * the opposite order. When the closing chain ends, control passes to the main menu, which shrinks
 * the panel around them.
 */
#include "frontend/AboutPanelHandler.h"

#include "audio/PlayEffect.h"
#include "frontend/MainMenuHandler.h"
#include "panels/PopChain.h"

namespace game {

using namespace engine;

using Kind = PopStep::Kind;

void AboutPanelHandler::OpenAboutPanel() {
    panel::PopChain(*this,
                    {
                        {Logo, Kind::Scale, 1, 0.25f, Ease::OutBounce, TweenClock::Real},
                        {BackButton, Kind::Scale, 0.8f, 0.25f, Ease::OutBounce, TweenClock::Real},
                    });
}

void AboutPanelHandler::CloseAboutButton() {
    panel::PopChain(*this,
                    {
                        {BackButton, Kind::Scale, 0, 0.25f, Ease::OutBounce, TweenClock::Real},
                        {Logo, Kind::Scale, 0, 0.25f, Ease::OutBounce, TweenClock::Real},
                    },
                    [] {
                        // The menu is looked up when the chain ends, not at the press, so a menu
                        // that has gone by then is skipped.
                        if (MainMenuHandler* menu = MainMenuHandler::Instance.Get())
                            menu->shareBackButton();
                    });
    PlayClick();
}

const CallTable* AboutPanelHandler::Calls() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid.
    static const CallTable table = CallTable::Of<AboutPanelHandler>({
        {"OpenAboutPanel", &AboutPanelHandler::OpenAboutPanel},
        {"CloseAboutButton", &AboutPanelHandler::CloseAboutButton},
    });
    return &table;
}

}  // namespace game
