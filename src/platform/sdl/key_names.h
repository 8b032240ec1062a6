#pragma once

#include <string_view>

namespace engine {

// Whether the keyboard has a key of that name, as the input model names keys: the name of
// its place on a US keyboard ("escape", "space", "return", "a", "up", "left shift", "f11"),
// in any case. Needs no window.
bool IsKeyName(std::string_view name);

}  // namespace engine
