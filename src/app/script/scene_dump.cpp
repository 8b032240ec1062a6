/*
 * Writes the live scene as a single JSON object. DumpScene opens that object and its "objects"
 * array, then DumpTree adds one entry per object, parent before children, through the same Writer.
 * The helpers append to whatever is open at that moment, so each Begin needs its End and the order
 * of calls is the order of the output. Floats pass through Number, which rounds them and turns
 * infinities and NaN into null.
 */
#include "app/script/scene_dump.h"

#include <cmath>
#include <type_traits>
#include <variant>

#include "app/script/screen_point.h"
#include "platform/core/engine.h"
#include "platform/json/json.h"
#include "platform/ui/widget_fields.h"

namespace app {

namespace {

using engine::json::Writer;

// A number that is not finite (a broken transform) is written null: the dump never fails.
void Number(Writer& out, float value) {
    double rounded = Rounded(value);
    if (std::isfinite(rounded)) {
        out.Double(rounded);
    } else {
        out.Null();
    }
}

void Triple(Writer& out, engine::Vector3 v) {
    out.BeginArray();
    for (float c : {v.x, v.y, v.z}) {
        out.Element();
        Number(out, c);
    }
    out.EndArray();
}

// The object's widget values, by the names WidgetFields gives them.
void WidgetFields(Writer& out, const engine::GameObject& object) {
    // The keys land in the object that is open in the writer, so this must run between its
    // BeginObject and EndObject.
    for (const engine::WidgetField& field : engine::WidgetFields(object)) {
        out.Key(field.name);
        std::visit(
            [&](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, float>)
                    Number(out, value);
                else if constexpr (std::is_same_v<T, bool>)
                    out.Bool(value);
                else
                    out.String(value);
            },
            field.value);
    }
}

void DumpTree(Writer& out, const engine::GameObject& object) {
    out.Element();
    out.BeginObject();
    out.Key("path");
    out.String(object.Path());
    out.Key("name");
    out.String(object.Name());
    out.Key("tag");
    out.String(object.Tag());
    out.Key("layer");
    out.Int(object.Layer());
    out.Key("activeSelf");
    out.Bool(object.ActiveSelf());
    out.Key("active");
    out.Bool(object.ActiveInHierarchy());
    out.Key("position");
    Triple(out, object.Position());
    out.Key("scale");
    Triple(out, object.LocalScale());
    out.Key("screen");
    if (std::optional<engine::Vector3> screen = ClickPoint(object)) {
        Triple(out, *screen);
    } else {
        out.Null();
    }
    out.Key("components");
    out.BeginArray();
    for (const auto& component : object.Components()) {
        // Components that are no longer alive can still be in the list and are left out.
        if (!component->IsAlive()) continue;
        out.Element();
        out.String(component->TypeName());
    }
    out.EndArray();
    WidgetFields(out, object);
    out.EndObject();
    // The entry is closed before the children are visited, so they become later elements of the
    // same array; only "path" shows who the parent is.
    for (const engine::GameObject* child : object.Children()) DumpTree(out, *child);
}

}  // namespace

double Rounded(float value) {
    // 1.23456 becomes 12345.6, then 12346, then 1.2346. -0.00001 rounds to -0, which compares
    // equal to 0 and leaves as 0.0.
    double r = std::round(static_cast<double>(value) * 1e4) / 1e4;
    return r == 0 ? 0.0 : r;
}

std::string DumpScene(engine::Engine& engine) {
    // Keys in the documented order, for people reading dumps. Object and component names may
    // hold any bytes: what is not UTF-8 is replaced.
    std::string text;
    Writer out(text);
    out.BeginObject();
    out.Key("scene");
    out.String(engine.GetScenes().ActiveName());
    out.Key("frame");
    out.Int(static_cast<int64_t>(engine.GetClock().FrameCount()));
    out.Key("timeScale");
    Number(out, engine.GetClock().Scale());
    out.Key("objects");
    out.BeginArray();
    for (const engine::GameObject* root : engine.Roots()) DumpTree(out, *root);
    out.EndArray();
    out.EndObject();
    return text;
}

}  // namespace app
