#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace backend {

// Reads one UTF-8 code point at `at`, advancing it; none for a malformed, overlong or
// surrogate sequence (and `at` is then left where it was).
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at);

}  // namespace backend
