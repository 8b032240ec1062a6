#pragma once

#include <vector>

namespace backend {

// Whether a display name's code points show as text another player can read: at least one
// visible character; no control, direction-changing or invisible character (zero-width,
// fillers, format characters, the byte-order mark; a zero-width joiner only between two
// visible characters, as in emoji sequences); at most 4 combining marks on one character.
bool ShowsAsText(const std::vector<char32_t>& points);

}  // namespace backend
