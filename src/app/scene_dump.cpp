/*
 * Writes the active scene as one line of JSON: a few scene-wide values, then a flat array with an
 * entry for each object reached from the roots. The tree is walked depth first, and numbers are
 * rounded on the way so that small float noise does not show in the dump.
 */
#include "app/scene_dump.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/screen_point.h"
#include "app/widget_fields.h"
#include "platform/core/engine.h"

namespace app {

namespace {

using json = nlohmann::ordered_json;

json Triple(engine::Vector3 v) {
    return json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)});
}

void DumpTree(const engine::GameObject& object, json& objects) {
    json entry = {
        {"path", object.Path()},
        {"name", object.Name()},
        {"tag", object.Tag()},
        {"layer", object.Layer()},
        {"activeSelf", object.ActiveSelf()},
        {"active", object.ActiveInHierarchy()},
        {"position", Triple(object.Position())},
        {"scale", Triple(object.LocalScale())},
    };
    // Without a click point the key stays, as null, so entries keep the same shape.
    std::optional<engine::Vector3> screen = ClickPoint(object);
    entry["screen"] = screen ? Triple(*screen) : json(nullptr);
    json components = json::array();
    for (const auto& component : object.Components())
        if (component->IsAlive()) components.push_back(component->TypeName());
    entry["components"] = std::move(components);
    AddWidgetFields(object, entry);
    objects.push_back(std::move(entry));
    // The parent's entry is already in the array, so it comes before its children's; nesting shows
    // only in their paths.
    for (const engine::GameObject* child : object.Children()) DumpTree(*child, objects);
}

}  // namespace

double Rounded(float value) {
    // Widened first, so that 0.1f, about 0.1000000015, gives 1000 and then 0.1 in double.
    double r = std::round(static_cast<double>(value) * 1e4) / 1e4;
    // -0.00001 rounds to negative zero, which equals 0 and would print as -0.0; this returns plain
    // 0.0.
    return r == 0 ? 0.0 : r;
}

std::string DumpScene(engine::Engine& engine) {
    // Keys in the documented order, for people reading dumps.
    json dump;
    dump["scene"] = engine.GetScenes().ActiveName();
    dump["frame"] = engine.GetClock().FrameCount();
    dump["timeScale"] = Rounded(engine.GetClock().Scale());
    json objects = json::array();
    for (const engine::GameObject* root : engine.Roots()) DumpTree(*root, objects);
    dump["objects"] = std::move(objects);
    // Object and component names may hold any bytes: replace what is not UTF-8.
    return dump.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace app
