#pragma once

#include <optional>
#include <string_view>

namespace game {

// "True"/"False" in any letter case with blanks around; nullopt for anything else.
std::optional<bool> ParseBooleanWord(std::string_view word);

}  // namespace game
