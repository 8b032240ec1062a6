#include "platform/json/number_text.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

namespace charconv_fallback {

namespace {

// A finite, non-zero magnitude as its decimal digits (no leading zero) and the power of ten
// of the first one: 0.0125 is "125" and -2.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

template <class Number>
Number ReadBack(const char* text) {
    if constexpr (std::is_same_v<Number, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// printf's "%.*e" of `value` split into digits and exponent.
Decimal Scientific(double value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    Decimal decimal;
    const char* mark = std::strchr(text, 'e');
    for (const char* c = text; c != mark; ++c) {
        if (*c >= '0' && *c <= '9') decimal.digits += *c;
    }
    decimal.exponent = std::atoi(mark + 1);
    return decimal;
}

std::string ScientificText(const Decimal& decimal) {
    std::string text(1, decimal.digits[0]);
    if (decimal.digits.size() > 1) text += '.' + decimal.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", decimal.exponent < 0 ? '-' : '+',
                  std::abs(decimal.exponent));
    return text + exponent;
}

// The decimal one step of the last digit from `decimal`, up or down; its digit count may
// move (9.9 up is 10, 1.0 down is 0.99) but its count of digits stays.
Decimal Step(Decimal decimal, bool up) {
    std::string& d = decimal.digits;
    int i = static_cast<int>(d.size()) - 1;
    if (up) {
        while (i >= 0 && d[i] == '9') d[i--] = '0';
        if (i < 0) {
            d.insert(d.begin(), '1');
            d.pop_back();
            ++decimal.exponent;
        } else {
            ++d[i];
        }
    } else {
        while (i >= 0 && d[i] == '0') d[i--] = '9';
        if (i >= 0) --d[i];
        if (d[0] == '0') {
            d.erase(d.begin());
            d += '9';
            --decimal.exponent;
        }
    }
    return decimal;
}

// The fewest digits that read back as `magnitude` (positive, finite), the nearest such when
// several are. The correctly rounded digits of each length are tried first; where the value's
// neighbours are unevenly spaced (at a power of two) the other side's may read back instead.
template <class Number>
Decimal Shortest(Number magnitude) {
    const int most = std::numeric_limits<Number>::max_digits10;
    for (int count = 1; count <= most; ++count) {
        Decimal nearest = Scientific(magnitude, count);
        if (ReadBack<Number>(ScientificText(nearest).c_str()) == magnitude) return nearest;
        const bool below =
            std::strtod(ScientificText(nearest).c_str(), nullptr) < static_cast<double>(magnitude);
        Decimal other = Step(nearest, below);
        if (ReadBack<Number>(ScientificText(other).c_str()) == magnitude) return other;
    }
    return Scientific(magnitude, most);
}

std::string FixedText(const Decimal& decimal) {
    const int count = static_cast<int>(decimal.digits.size());
    if (decimal.exponent < 0)
        return "0." + std::string(-decimal.exponent - 1, '0') + decimal.digits;
    if (decimal.exponent >= count - 1)
        return decimal.digits + std::string(decimal.exponent - count + 1, '0');
    return decimal.digits.substr(0, decimal.exponent + 1) + '.' +
           decimal.digits.substr(decimal.exponent + 1);
}

std::to_chars_result Put(char* first, char* last, std::string_view text) {
    if (last - first < static_cast<std::ptrdiff_t>(text.size()))
        return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// The sign and the words for what has no digits; empty when `value` has digits.
template <class Number>
std::string Special(Number value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    return {};
}

template <class Number>
std::to_chars_result WriteShortest(char* first, char* last, Number value, bool fixedOnly) {
    std::string special = Special(value);
    if (!special.empty()) return Put(first, last, special);
    const Decimal decimal = Shortest(std::fabs(value));
    std::string fixed = FixedText(decimal);
    // Past the integers that have all their neighbours, the shortest digits padded with zeros
    // name another integer than the value: plain digits then give the value's own, exactly.
    const Number exactFrom = std::ldexp(Number(1), std::numeric_limits<Number>::digits);
    if (std::fabs(value) >= exactFrom) {
        char exact[400];
        std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(std::fabs(value)));
        fixed = exact;
    }
    std::string text = fixed;
    if (!fixedOnly) {
        const std::string scientific = ScientificText(decimal);
        if (scientific.size() < fixed.size()) text = scientific;
    }
    return Put(first, last, (value < 0 ? "-" : "") + text);
}

bool StartsWithWord(const char* first, const char* last, std::string_view word) {
    if (last - first < static_cast<std::ptrdiff_t>(word.size())) return false;
    for (char w : word) {
        if ((*first++ | 0x20) != w) return false;
    }
    return true;
}

const char* SkipDigits(const char* c, const char* last) {
    while (c != last && *c >= '0' && *c <= '9') ++c;
    return c;
}

template <class Number>
std::from_chars_result ReadNumber(const char* first, const char* last, Number& value) {
    const char* c = first;
    const bool negative = c != last && *c == '-';
    if (negative) ++c;
    if (StartsWithWord(c, last, "inf")) {
        const char* end = StartsWithWord(c, last, "infinity") ? c + 8 : c + 3;
        value = negative ? -std::numeric_limits<Number>::infinity()
                         : std::numeric_limits<Number>::infinity();
        return {end, std::errc()};
    }
    if (StartsWithWord(c, last, "nan")) {
        const char* end = c + 3;
        // "nan(chars)" takes its parenthesised letters, digits and underscores along.
        if (end != last && *end == '(') {
            const char* close = end + 1;
            while (close != last &&
                   (std::isalnum(static_cast<unsigned char>(*close)) || *close == '_'))
                ++close;
            if (close != last && *close == ')') end = close + 1;
        }
        value = negative ? -std::numeric_limits<Number>::quiet_NaN()
                         : std::numeric_limits<Number>::quiet_NaN();
        return {end, std::errc()};
    }
    const char* whole = SkipDigits(c, last);
    const char* end = whole;
    if (end != last && *end == '.') end = SkipDigits(end + 1, last);
    if (whole == c && end - whole <= 1) return {first, std::errc::invalid_argument};
    if (end != last && (*end == 'e' || *end == 'E')) {
        const char* exponent = end + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
        const char* digits = SkipDigits(exponent, last);
        if (digits != exponent) end = digits;
    }
    // The C library reads the part found above, which holds nothing it would read otherwise
    // (hexadecimal, spaces, a '+').
    const std::string text(first, end);
    errno = 0;
    const Number number = ReadBack<Number>(text.c_str());
    if (errno == ERANGE && (std::isinf(number) || number == 0))
        return {end, std::errc::result_out_of_range};
    value = number;
    return {end, std::errc()};
}

}  // namespace

std::to_chars_result ShortestChars(char* first, char* last, double value) {
    return WriteShortest(first, last, value, false);
}
std::to_chars_result ShortestChars(char* first, char* last, float value) {
    return WriteShortest(first, last, value, false);
}
std::to_chars_result ShortestFixedChars(char* first, char* last, double value) {
    return WriteShortest(first, last, value, true);
}
std::to_chars_result ShortestFixedChars(char* first, char* last, float value) {
    return WriteShortest(first, last, value, true);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value) {
    return ReadNumber(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value) {
    return ReadNumber(first, last, value);
}

}  // namespace charconv_fallback

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::to_chars_result ShortestChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ShortestChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result ShortestFixedChars(char* first, char* last, double value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::to_chars_result ShortestFixedChars(char* first, char* last, float value) {
    return std::to_chars(first, last, value, std::chars_format::fixed);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#endif

}  // namespace engine
