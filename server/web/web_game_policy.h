#pragma once

#include <string>
#include <string_view>

namespace backend {

// The Content-Security-Policy for the web game's page `html`: scripts from the game's own
// files and the page's inline <script> elements (each allowed by its SHA-256, so no other
// inline script runs), WebAssembly compiled from them, requests only to this origin (the
// game's files and the API), inline styles, no frames, no plugins. Inline event-handler
// attributes and eval() stay blocked.
std::string WebGamePagePolicy(std::string_view html);

}  // namespace backend
