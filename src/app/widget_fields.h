#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace engine {
class GameObject;
}

namespace app {

// What a text widget on the object shows; nullopt when the object has none.
std::optional<std::string> WidgetText(const engine::GameObject& object);

// Adds the dump's widget fields of the object: "text" (text widgets), "fill" (images) and
// "clickable" (buttons). Objects without widgets get none.
void AddWidgetFields(const engine::GameObject& object, nlohmann::ordered_json& entry);

}  // namespace app
