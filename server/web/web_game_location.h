#pragma once

#include <filesystem>

namespace backend {

// The built web game the server at `executable` serves when no directory is given, the first
// of these that holds a page: a "web-game" directory beside the executable (an installed
// server); else, for a server built at build/<kind>/server/orbit-backend, the directory named
// by the first line of build/web/game-dir (relative to build/web unless absolute), then
// build/web/src/app. Empty when none does.
std::filesystem::path FindBuiltWebGame(const std::filesystem::path& executable);

}  // namespace backend
