/*
 * Takes what the player did in the page's text box into the focused field, then shows, moves or
 * hides the box to match the focus that results.
 */
#include "platform/web/web_text_field.h"

#include <optional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_rect.h"
#include "platform/web/page_calls.h"
#include "platform/web/text_field_place.h"

namespace engine::web {

namespace {

constexpr int kEnter = 1;
constexpr int kBlurred = 2;

}  // namespace

void WebTextField::Update(Engine& engine, Vector2 canvasPixels, Vector2 canvasCss) {
    UIEventSystem* ui = engine.FindService<UIEventSystem>();
    InputField* field = ui ? ui->FocusedField() : nullptr;
    if (field && shown_) {
        // Equal text is skipped, so SetText runs only for a real change.
        if (std::optional<std::string> value = ChangedPageText(&orbit_text_field_take_value);
            value && *value != field->GetText())
            field->SetText(*value);
        int events = orbit_text_field_take_events();
        // The text was taken first, so the last characters typed before Enter are kept. The focus
        // is then asked for again, and the box is hidden below if no field has it.
        if (events & (kEnter | kBlurred)) {
            ui->SetFocus(nullptr);
            field = ui->FocusedField();
        }
    }
    std::optional<ScreenRect> rect;
    if (field)
        if (const UIRect* area = field->Owner().GetComponent<UIRect>())
            rect = area->ScreenRectangle();
    // Reached without a focused field, or with one that has no UIRect to cover.
    if (!rect) {
        if (shown_) orbit_text_field_hide();
        shown_ = false;
        return;
    }
    CssRect place = TextFieldPlace(*rect, canvasPixels, canvasCss);
    orbit_text_field_show(place.left, place.top, place.width, place.height,
                          field->GetText().c_str(), field->characterLimit);
    shown_ = true;
}

}  // namespace engine::web
