#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace app {

// A finite decimal number written whole ("0.5", "-3", "1e-2"); nullopt for anything else,
// trailing characters included.
std::optional<double> ParseNumber(std::string_view text);
// A whole number in range of int64 ("600", "-2"); nullopt for anything else.
std::optional<int64_t> ParseWhole(std::string_view text);

}  // namespace app
