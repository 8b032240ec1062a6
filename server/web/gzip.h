#pragma once

#include <string>
#include <string_view>

namespace backend {

// `data` as a gzip stream (RFC 1952) at zlib's default level: within a fraction of a percent
// of its best on the game's code, at a third of the time. Throws std::runtime_error when zlib
// fails.
std::string Gzipped(std::string_view data);

}  // namespace backend
