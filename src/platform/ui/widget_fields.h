#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

// One widget value of an object, for scene dumps.
struct WidgetField {
    std::string name;
    std::variant<std::string, float, bool> value;
};

// The object's widget values, in this order when present: "text" (a text widget, else an
// input field's content), "fill" (an image's fill amount), "value" (a slider),
// "clickable" (a button: active and interactable). Empty for an object without widgets.
std::vector<WidgetField> WidgetFields(const GameObject& object);

// What the object's text widget shows (an input field's content when it has no text
// widget); nullopt when it has neither.
std::optional<std::string> WidgetText(const GameObject& object);

}  // namespace engine
