#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace app {

// Why `path`, a file the run is to write, cannot take it: a directory, a device, a FIFO or a
// socket, or one of `reads` (files the run reads); "" when it can (a regular file or none).
std::string RefusedTarget(const std::filesystem::path& path,
                          const std::vector<std::filesystem::path>& reads);

// Why `path`, a file the run is to read, is not read: not a regular file, or over `limit`
// bytes; "" when it may be read, or when it does not exist (its reader says so).
std::string RefusedSource(const std::filesystem::path& path,
                          std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max());

}  // namespace app
