/*
 * Turns an object's widgets into named values by probing for one component type after another, so
 * an object with several widgets yields several fields.
 */
#include "platform/ui/widget_fields.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace engine {

std::optional<std::string> WidgetText(const GameObject& object) {
    // A Text ends the search even when its string is empty; the input field is not consulted then.
    if (const Text* text = object.GetComponent<Text>()) return text->text;
    if (const InputField* field = object.GetComponent<InputField>()) return field->GetText();
    return std::nullopt;
}

std::vector<WidgetField> WidgetFields(const GameObject& object) {
    std::vector<WidgetField> fields;
    // Tests whether there is a text widget, not whether it has content: an empty text still gives
    // a field.
    if (std::optional<std::string> text = WidgetText(object)) fields.push_back({"text", *text});
    if (const Image* image = object.GetComponent<Image>())
        fields.push_back({"fill", image->FillAmount()});
    if (const Slider* slider = object.GetComponent<Slider>())
        fields.push_back({"value", slider->Value()});
    if (const Button* button = object.GetComponent<Button>())
        fields.push_back({"clickable", button->Clickable()});
    return fields;
}

}  // namespace engine
