/*
 * Maps a file name to its content type and to whether gzip is worth trying, by the first table
 * extension that ends the name.
 */
#include "server/web/content_types.h"

namespace backend {

namespace {

// The views point at string literals, so a FileType built from them stays valid for the whole run.
struct KnownType {
    std::string_view extension;
    std::string_view contentType;
    bool compressible;
};

constexpr KnownType kKnownTypes[] = {
    {".html", "text/html; charset=utf-8", true},
    {".js", "text/javascript; charset=utf-8", true},
    {".wasm", "application/wasm", true},
    {".data", "application/octet-stream", true},
    {".css", "text/css; charset=utf-8", true},
    {".json", "application/json", true},
    {".png", "image/png", false},
    {".ico", "image/x-icon", true},
    {".svg", "image/svg+xml", true},
    {".txt", "text/plain; charset=utf-8", true},
};

}  // namespace

FileType TypeOfFile(std::string_view name) {
    // The name must be longer than the extension: "a.js" matches, a bare ".js" does not. Matching
    // is case-sensitive.
    for (const KnownType& known : kKnownTypes)
        if (name.size() > known.extension.size() && name.ends_with(known.extension))
            return {known.contentType, known.compressible};
    return {"application/octet-stream", false};
}

}  // namespace backend
