#include "app/runner/printable_text.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace app {

namespace {

// The length of the well-formed UTF-8 character at `i`, or 0 when the bytes there are not one.
size_t Utf8Length(std::string_view text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint8_t low = 0x80, high = 0xbf;  // the range of the first continuation byte
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        if (lead == 0xe0) low = 0xa0;   // no overlong forms
        if (lead == 0xed) high = 0x9f;  // no surrogates
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xbf) return 0;
    return length;
}

// Characters that would show nothing, or move the cursor: C0 and C1 controls, DEL and the
// byte-order mark. A tab reads as a blank and stays.
bool IsControl(std::string_view character) {
    auto first = static_cast<uint8_t>(character[0]);
    if (character.size() == 1) return (first < 0x20 && first != '\t') || first == 0x7f;
    if (character.size() == 2) return first == 0xc2 && static_cast<uint8_t>(character[1]) < 0xa0;
    return character == "\xef\xbb\xbf";
}

std::string Escaped(std::string_view bytes) {
    std::string out;
    for (char c : bytes) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(static_cast<uint8_t>(c)));
        out += hex;
    }
    return out;
}

}  // namespace

std::string Printable(std::string_view text, size_t most) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8Length(text, i);
        std::string_view character = text.substr(i, std::max<size_t>(length, 1));
        std::string shown =
            length == 0 || IsControl(character) ? Escaped(character) : std::string(character);
        if (out.size() + shown.size() > most) return out + "...";
        out += shown;
        i += character.size();
    }
    return out;
}

NonText FindNonText(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t length = Utf8Length(text, i);
        if (length == 0) return {i, Escaped(text.substr(i, 1)), true};
        std::string_view character = text.substr(i, length);
        if (IsControl(character)) return {i, Escaped(character), false};
        i += length;
    }
    return {};
}

}  // namespace app
