#include "app/widget_fields.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"

namespace app {

// The UI layer is not built yet: no object has a widget. Its text, image and button
// components are read here once they exist.
std::optional<std::string> WidgetText(const engine::GameObject& /*object*/) {
    return std::nullopt;
}

void AddWidgetFields(const engine::GameObject& /*object*/, nlohmann::ordered_json& /*entry*/) {}

}  // namespace app
