/*
 * Takes the typed name from the entry field, refuses an empty one with a warning, and passes any
 * other to the main menu before closing the panel. Closing can also be called by itself, and then
 * no name is stored.
 */
#include "frontend/ChangeNameHandler.h"

#include <string>

#include "frontend/MainMenuHandler.h"
#include "panels/PopChain.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace game {

using namespace engine;

namespace {

void ShowWarning(const Ref<Text>& warning, bool show) {
    // Switches the text's whole object, so anything else on that object goes with it.
    if (Text* text = warning.Get()) text->Owner().SetActive(show);
}

}  // namespace

void ChangeNameHandler::SetNamePannel() {
    Text* entry = InputText.Get();
    if (!entry) {
        Log::Error("ChangeNameHandler: no name entry text is set; the name stays as it was");
        return;
    }
    // A copy, so the name passed on does not depend on the field while the menu updates its own
    // texts.
    const std::string name = entry->text;
    if (name.empty()) {
        ShowWarning(WarningText, true);
        return;
    }
    ShowWarning(WarningText, false);
    if (MainMenuHandler* menu = MainMenuHandler::Instance.Get()) menu->UpdatePlayerName(name);
    CloseNamePannel();
}

void ChangeNameHandler::CloseNamePannel() {
    // The root is deactivated from the callback, since doing it at once would hide the shrink.
    PopScale(*this, Ref<GameObject>(PanelBody(ChangeNamePannel.Get())), 0, 0.25f, Ease::InOutBack,
             TweenClock::Game, [&h = *this] { panel::SetActive(h.ChangeNamePannel, false); });
}

const CallTable* ChangeNameHandler::Calls() const {
    static const CallTable table = CallTable::Of<ChangeNameHandler>({
        {"SetNamePannel", &ChangeNameHandler::SetNamePannel},
        {"CloseNamePannel", &ChangeNameHandler::CloseNamePannel},
    });
    return &table;
}

}  // namespace game
