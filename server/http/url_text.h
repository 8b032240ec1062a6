#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace backend {

// `text` with its %XX escapes decoded (a '%' without two hex digits stays as it is); with
// `plusIsSpace`, as a query's value, '+' is a space.
std::string PercentDecoded(std::string_view text, bool plusIsSpace);

// The decoded value of the first `name=` parameter of `query`; nullopt when it has none.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name);

}  // namespace backend
