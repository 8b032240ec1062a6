#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace app {

// A file beside `target` with a name of its own ("TARGET.tmp-PID"): what a run writes goes
// there first and replaces the target only once it is whole.
std::filesystem::path TemporaryBeside(const std::filesystem::path& target);

// Moves `written` over `target` and makes the move durable (the folder is synced). "" when
// done, otherwise why not; `written` is removed either way.
std::string ReplaceWith(const std::filesystem::path& written, const std::filesystem::path& target);

// Writes `bytes` to `target` so that a crash leaves the old file or the new one, whole (a
// temporary file beside it, synced, then renamed over it). "" when done, otherwise why not.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace app
