#pragma once

#include <string_view>

namespace backend {

// How a file of the web page or the web game is served, by its name's extension.
struct FileType {
    std::string_view contentType;
    // Whether the body shrinks under gzip: text, the game's code and data; not png.
    bool compressible = false;
};

// The type of a file named `name` (its extension in lower case); bytes that do not compress
// for an extension none of the served files has.
FileType TypeOfFile(std::string_view name);

}  // namespace backend
