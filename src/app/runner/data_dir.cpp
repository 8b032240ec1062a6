/*
 * Works out the game's data directory from the environment alone and creates a directory on
 * request, reporting trouble as text instead of throwing.
 */
#include "app/runner/data_dir.h"

#include <cstdlib>
#include <system_error>

namespace app {

std::filesystem::path DefaultDataDir() {
    // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "orbit-sweep";
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset; otherwise the result would be a path relative to the working
    // directory.
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "orbit-sweep";
    return {};
}

std::string CreateDataDir(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // A directory that already exists is no error here.
    if (error) return error.message();
    if (!std::filesystem::is_directory(dir, error)) return "it is not a directory";
    return {};
}

}  // namespace app
