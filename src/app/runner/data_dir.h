#pragma once

#include <filesystem>
#include <string>

namespace app {

// $XDG_DATA_HOME/orbit-sweep when that is an absolute path, else $HOME/.local/share/orbit-sweep;
// empty when neither can be had.
std::filesystem::path DefaultDataDir();

// Makes sure the directory exists; the reason it cannot, or "".
std::string CreateDataDir(const std::filesystem::path& dir);

}  // namespace app
