/*
 * Decodes UTF-8 one code point at a time for callers that walk a text with a shared index. The
 * lead byte gives the length, and `at` moves only after every check has passed.
 */
#include "server/utf8.h"

namespace backend {

// `at` must lie inside `text`: the lead byte is read before any bounds check.
std::optional<char32_t> NextCodePoint(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
        length = 1;
        point = lead;
    } else if ((lead & 0xe0) == 0xc0) {
        length = 2;
        point = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        point = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        point = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (at + length > text.size()) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        point = (point << 6) | (next & 0x3f);
    }
    // Indexed by length: C0 80 decodes to 0, below the 0x80 that needs two bytes, so it is
    // refused.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
        return std::nullopt;
    at += length;
    return point;
}

}  // namespace backend
