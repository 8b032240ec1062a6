#pragma once

#include <string_view>

namespace backend {

// One file of the leaderboard's web page, compiled into the server from server/web/.
struct WebAsset {
    std::string_view name;  // the file name, as the page links it under /web/
    std::string_view body;
};

// The file of that name; null for a name that is none of them.
const WebAsset* FindWebAsset(std::string_view name);

}  // namespace backend
