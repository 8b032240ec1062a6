#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace app {

// The text as a log line may show it: control characters (a tab excepted), the byte-order
// mark and bytes that are not UTF-8 are written as \xNN, everything else as is. What would
// be longer than `most` bytes is cut before the character that passes it, and ends in "...".
std::string Printable(std::string_view text, size_t most = std::string_view::npos);

// Where a script line stops being plain text.
struct NonText {
    // The byte's position, npos when the whole text is plain text.
    size_t at = std::string_view::npos;
    // The offending character's bytes, escaped as \xNN.
    std::string bytes;
    // True for bytes that are not UTF-8 at all; false for a control character.
    bool notUtf8 = false;
};
NonText FindNonText(std::string_view text);

}  // namespace app
