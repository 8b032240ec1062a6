/*
 * Turns a script's object path into a scene object; a leading slash is dropped, so "/Root/Leaf"
 * and "Root/Leaf" find the same one.
 */
#include "app/script/object_path.h"

#include "platform/core/engine.h"

namespace app {

engine::GameObject* FindByPath(const engine::Engine& engine, std::string_view path) {
    if (path.starts_with('/')) path.remove_prefix(1);
    if (path.empty() || path.ends_with('/')) return nullptr;
    if (path.find('/') != std::string_view::npos) return engine.Find(path, true);
    if (engine::GameObject* active = engine.Find(path, false)) return active;
    return engine.Find(path, true);
}

}  // namespace app
