#pragma once

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace game {

// The main menu's change-name panel: checks the entry and hands the name to the main menu.
class ChangeNameHandler : public engine::Component {
  public:
    engine::Ref<engine::Text> InputText;    // the text the name entry field shows
    engine::Ref<engine::Text> WarningText;  // shown while the entry is empty
    engine::Ref<engine::GameObject>
        ChangeNamePannel;  // the panel root; its first child is the body

    // An empty entry (no characters) shows the warning and leaves the panel open. Any other
    // entry, blanks only included, hides the warning, goes unchanged to
    // MainMenuHandler::UpdatePlayerName and closes the panel.
    void SetNamePannel();
    // The body shrinks over 0.25 s of game time; then the panel root is deactivated.
    void CloseNamePannel();

    const engine::CallTable* Calls() const override;
};

}  // namespace game
