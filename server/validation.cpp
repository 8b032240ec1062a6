/*
 * Tests request texts against fixed length and character rules and throws a 400 ApiError when one
 * is broken; a normal return means the text passed. Ids, keys and statistic names share a
 * byte-wise ASCII test, display names are decoded one code point at a time, and data values are
 * bounded by size alone. Nothing is kept between calls, so the checks may run in any order.
 */
#include "server/validation.h"

#include <cstdint>
#include <optional>
#include <string>

#include "server/api_error.h"

namespace backend {

namespace {

// The range starts at 0x21, so a space is refused. An empty text passes, which leaves the lower
// length bound to PrintableOfLength.
bool IsPrintableAscii(std::string_view text) {
    for (char c : text)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

bool PrintableOfLength(std::string_view text, size_t least, size_t most) {
    return text.size() >= least && text.size() <= most && IsPrintableAscii(text);
}

// Reads one UTF-8 code point at `at`, advancing it; none for a malformed, overlong or
// surrogate sequence.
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
    // Must precede the loop, which reads up to `length` bytes: a text ending in 0xe2 wants three
    // bytes and is refused here.
    if (at + length > text.size()) return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xc0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: 0xc3 0xa9 starts as 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xe9.
        point = (point << 6) | (next & 0x3f);
    }
    // The least code point that needs each length, indexed by length. 0xc0 0x80 decodes to 0 in
    // two bytes, below 0x80, and so counts as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
        return std::nullopt;
    at += length;
    return point;
}

bool IsControl(char32_t point) {
    return point < 0x20 || (point >= 0x7f && point <= 0x9f);
}

// Characters that reorder the text around them: a name could make its neighbours on the
// leaderboard read backwards.
bool IsBidiControl(char32_t point) {
    return point == 0x061c || point == 0x200e || point == 0x200f ||
           (point >= 0x202a && point <= 0x202e) || (point >= 0x2066 && point <= 0x2069);
}

}  // namespace

void CheckTitleId(std::string_view titleId) {
    if (!PrintableOfLength(titleId, 6, 128))
        throw ApiError(400, "InvalidTitleId", "title ids are 6 to 128 printable ASCII characters");
}

void CheckLoginId(std::string_view id) {
    if (!PrintableOfLength(id, 6, 128))
        throw ApiError(400, "InvalidId", "ids are 6 to 128 printable ASCII characters");
}

void CheckDisplayName(std::string_view name) {
    const ApiError invalid(400, "InvalidDisplayName",
                           "display names are 1 to 32 characters of UTF-8, without control or "
                           "direction-changing characters");
    // Counts code points, not bytes: 32 characters of four bytes each make 128 bytes and still
    // pass.
    size_t points = 0;
    for (size_t at = 0; at < name.size();) {
        const std::optional<char32_t> point = NextCodePoint(name, at);
        if (!point || IsControl(*point) || IsBidiControl(*point)) throw invalid;
        ++points;
    }
    // An empty name skips the loop and is refused here with zero points.
    if (points < 1 || points > 32) throw invalid;
}

void CheckDataKey(std::string_view key) {
    if (!PrintableOfLength(key, 1, 64))
        throw ApiError(400, "InvalidKey", "keys are 1 to 64 printable ASCII characters");
}

void CheckDataValue(std::string_view value) {
    if (value.size() > kMaxValueBytes)
        throw ApiError(400, "InvalidValue", "values are at most 32 KiB");
}

void CheckStatisticName(std::string_view name) {
    if (!PrintableOfLength(name, 1, 64))
        throw ApiError(400, "InvalidStatistic",
                       "statistic names are 1 to 64 printable ASCII characters");
}

}  // namespace backend
