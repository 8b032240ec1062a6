/*
 * Hands the engine's widget data to the scene dump, each field becoming a JSON entry under its own
 * name.
 */
#include "app/widget_fields.h"

#include "app/scene_dump.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/ui/widget_fields.h"

namespace app {

std::optional<std::string> WidgetText(const engine::GameObject& object) {
    return engine::WidgetText(object);
}

void AddWidgetFields(const engine::GameObject& object, nlohmann::ordered_json& entry) {
    for (const engine::WidgetField& field : engine::WidgetFields(object))
        std::visit(
            [&](const auto& value) {
                // The branch is chosen at compile time for each type the variant can hold: floats
                // are rounded, other values are stored unchanged.
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
                    entry[field.name] = Rounded(value);
                else
                    entry[field.name] = value;
            },
            field.value);
}

}  // namespace app
