/*
 * Reads numbers strictly: both parsers drop one leading plus, convert, and accept the result only
 * if the conversion used up the whole text.
 */
#include "app/script/text_numbers.h"

#include <charconv>
#include <cmath>

#include "platform/json/number_text.h"

namespace app {

namespace {
// from_chars refuses a leading '+', which people write: allow one before a digit or point.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" keeps its plus and is refused; stripped, it would read as -5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+')
        text.remove_prefix(1);
    return text;
}
}  // namespace

std::optional<double> ParseNumber(std::string_view text) {
    text = WithoutPlus(text);
    if (text.empty()) return std::nullopt;
    double value = 0;
    auto [end, error] = engine::NumberFromChars(text.data(), text.data() + text.size(), value);
    // "1.5x" converts but stops before the x, so the end is compared too.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int64_t> ParseWhole(std::string_view text) {
    text = WithoutPlus(text);
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace app
