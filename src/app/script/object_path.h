#pragma once

#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

// The object a control script's PATH names: "Root/Child/Leaf" from a root object (active or
// not), or a bare name: the first active object with that name, else the first one at all.
// Nullptr when nothing matches.
engine::GameObject* FindByPath(const engine::Engine& engine, std::string_view path);

}  // namespace app
