#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/SceneCommon.h"
#include "content/Scenes.h"
#include "platform/core/engine.h"
#include "platform/core/scene_manager.h"
#include "platform/input/input_system.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event_system.h"

namespace {

using engine::GameObject;

// What the player types in the real change-name panel reaches the menu's label, the record
// and the "name" preference unchanged, cut only by the field's own limit, and the menu shows
// it when it opens again.
TEST(MainMenuSceneTest, NameTypedInTheEntryBecomesThePlayersName) {
    struct Case {
        const char* typed;
        const char* name;
    };
    const Case cases[] = {
        {" Zoë ", " Zoë "},
        {"   ", "   "},
        {"A name far too long to fit", "A name far too l"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        engine::Engine engine;
        engine.System<engine::InputSystem>();
        engine.System<engine::UIEventSystem>();
        engine.SetService<engine::PrefsStore>(std::make_unique<engine::MemoryPrefsStore>());
        content::RegisterScenes(engine.GetScenes(), {});
        engine.GetScenes().LoadNow(content::kMainMenuScene);
        engine.Frame(1.0 / 60);
        GameObject* menu = engine.Find("MainMenuHandler");
        GameObject* panel = engine.Find("ChangeNamePannel", true);
        GameObject* field = engine.Find("NameField", true);
        ASSERT_TRUE(menu && panel && field);
        ASSERT_EQ(menu->SendMessage("ChangeNameButtonClick"), 1);
        field->GetComponent<engine::InputField>()->Insert(c.typed);
        ASSERT_EQ(panel->SendMessage("SetNamePannel"), 1);
        const std::string expected = c.name;
        EXPECT_EQ(engine.Find("NameText")->GetComponent<engine::Text>()->text, expected);
        EXPECT_EQ(content::TheGameData()->PlayerName.value_or("none"), expected);
        EXPECT_EQ(engine::Prefs::GetString("name"), expected);
        // The next visit to the menu shows it from the start.
        engine.GetScenes().LoadNow(content::kMainMenuScene);
        EXPECT_EQ(engine.Find("NameText")->GetComponent<engine::Text>()->text, expected);
    }
}

}  // namespace
