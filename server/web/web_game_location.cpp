/*
 * Finds a web game directory by trying a few places in order, judged from the executable's path,
 * and returns the first that HoldsWebGamePage accepts. Places that do not exist are simply passed
 * over.
 */
#include "server/web/web_game_location.h"

#include <fstream>
#include <string>
#include <vector>

#include "server/web/web_game_files.h"

namespace backend {

namespace {

// The directory that build/web/game-dir names; empty when it is missing or blank.
std::filesystem::path NamedGameDirectory(const std::filesystem::path& webBuild) {
    std::ifstream named(webBuild / "game-dir");
    std::string line;
    if (!std::getline(named, line)) return {};
    // Trims the end only, including the '\r' that a CRLF file leaves after getline.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    if (line.empty()) return {};
    // Joining with an absolute path yields that path alone; a relative one lands under build/web.
    return webBuild / std::filesystem::path(line);
}

}  // namespace

std::filesystem::path FindBuiltWebGame(const std::filesystem::path& executable) {
    const std::filesystem::path beside = executable.parent_path();
    std::vector<std::filesystem::path> candidates = {beside / "web-game"};
    // build/<kind>/server/orbit-backend: build/ is three levels up.
    const std::filesystem::path webBuild = beside.parent_path().parent_path() / "web";
    if (const std::filesystem::path named = NamedGameDirectory(webBuild); !named.empty())
        candidates.push_back(named);
    candidates.push_back(webBuild / "src" / "app");
    for (const std::filesystem::path& candidate : candidates)
        if (HoldsWebGamePage(candidate)) return candidate.lexically_normal();
    return {};
}

}  // namespace backend
