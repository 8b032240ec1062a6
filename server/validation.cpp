/*
 * Checks the texts of a request against fixed limits, throwing a 400 ApiError at the first breach
 * and returning silently otherwise. Ids, keys and statistic names share one length and ASCII test;
 * display names are decoded to code points first, and data values are only measured.
 */
#include "server/validation.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/backend_wire.h"
#include "server/api_error.h"
#include "server/name_characters.h"
#include "server/utf8.h"

namespace backend {

namespace {

// Space (0x20) is refused too. Bytes from 0x80 up fail whether char is signed (negative, below
// 0x21) or unsigned (above 0x7e).
bool IsPrintableAscii(std::string_view text) {
    for (char c : text)
        if (c < 0x21 || c > 0x7e) return false;
    return true;
}

// Both bounds are inclusive. An empty text would pass IsPrintableAscii, so `least` is what refuses
// it.
bool PrintableOfLength(std::string_view text, size_t least, size_t most) {
    return text.size() >= least && text.size() <= most && IsPrintableAscii(text);
}

}  // namespace

void CheckTitleId(std::string_view titleId) {
    if (!PrintableOfLength(titleId, 6, 128))
        throw ApiError(400, wire::code::kInvalidTitleId,
                       "title ids are 6 to 128 printable ASCII characters");
}

void CheckLoginId(std::string_view id) {
    if (!PrintableOfLength(id, 6, 128))
        throw ApiError(400, wire::code::kInvalidId, "ids are 6 to 128 printable ASCII characters");
}

void CheckDisplayName(std::string_view name) {
    const ApiError invalid(400, wire::code::kInvalidDisplayName,
                           "display names are 1 to 32 characters of UTF-8 with at least one "
                           "visible one; no control, invisible or direction-changing "
                           "characters, at most 4 marks on one character");
    std::vector<char32_t> points;
    for (size_t at = 0; at < name.size();) {
        const std::optional<char32_t> point = NextCodePoint(name, at);
        // NextCodePoint leaves `at` in place on failure, so going on here would loop forever.
        if (!point) throw invalid;
        points.push_back(*point);
    }
    // The limit counts code points, not bytes: 32 characters of three bytes each, 96 bytes in all,
    // are within it.
    if (points.empty() || points.size() > 32 || !ShowsAsText(points)) throw invalid;
}

void CheckDataKey(std::string_view key) {
    if (!PrintableOfLength(key, 1, 64))
        throw ApiError(400, wire::code::kInvalidKey, "keys are 1 to 64 printable ASCII characters");
}

// An empty value passes, and so does one of exactly 32768 bytes.
void CheckDataValue(std::string_view value) {
    if (value.size() > kMaxValueBytes)
        throw ApiError(400, wire::code::kInvalidValue, "values are at most 32 KiB");
}

void CheckStatisticName(std::string_view name) {
    if (!PrintableOfLength(name, 1, 64))
        throw ApiError(400, wire::code::kInvalidStatistic,
                       "statistic names are 1 to 64 printable ASCII characters");
}

}  // namespace backend
