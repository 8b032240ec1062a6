/*
 * Checks the fallback conversions between numbers and text, against the standard library where it
 * can do the same and against fixed expectations everywhere. Written and its two short forms turn
 * a number into a string, and HardNumbers supplies the values for both the comparison and the
 * round trip. Numbers read back are compared by their bits, because == takes -0 for 0 and never
 * holds for NaN.
 */
#include "platform/json/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fallback = engine::charconv_fallback;

// std::bit_cast, which the web build's library lacks.
template <class To, class From>
To BitCast(From from) {
    // Both types must also be trivially copyable for the memcpy below to be defined; a cast of the
    // pointer instead would break the aliasing rules.
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The fallback's text of `value`, in the fixed form or the shorter of the two.
template <class Number>
std::string Written(Number value, bool fixed) {
    // Room for the longest fixed text of a double: the largest has 309 digits, and the smallest
    // normal one takes 326 characters, with the zeros after the point.
    char text[400];
    auto [end, error] = fixed ? fallback::ShortestFixedChars(text, text + sizeof text, value)
                              : fallback::ShortestChars(text, text + sizeof text, value);
    // An ASSERT would not compile here, as it returns without a value.
    EXPECT_EQ(error, std::errc());
    // The text has no terminating NUL; `end` alone says where it stops.
    return std::string(text, end);
}
template <class Number>
std::string Shortest(Number value) {
    return Written(value, false);
}
template <class Number>
std::string ShortestFixed(Number value) {
    return Written(value, true);
}

// Numbers whose text goes wrong in a naive printer: plain digits against an exponent, the
// borders of the exponent's width, the powers of two where a value's neighbours are spaced
// unevenly, the smallest and largest, and a spread of bit patterns.
template <class Number, class Bits>
std::vector<Number> HardNumbers() {
    // min() is the smallest positive normal number, not the lowest one; negative numbers are added
    // at the end.
    std::vector<Number> numbers = {std::numeric_limits<Number>::max(),
                                   std::numeric_limits<Number>::min(),
                                   std::numeric_limits<Number>::denorm_min()};
    // The cast rounds for float: 16777217 is 2^24 + 1, which a float cannot hold, and becomes
    // 16777216.
    for (double n : {10.0, 0.1, 1e-7, 1e21, 1e22, 100.0, 1234.5, 0.3, 2.5, 1e15, 1e16, 123456789.0,
                     1e-4, 9.999e-5, 16777217.0})
        numbers.push_back(static_cast<Number>(n));
    // Starting 30 below min_exponent takes in subnormal numbers; for float the lowest powers,
    // under 2^-149, come out as 0, so zero is in the list too. max_exponent itself is left out, as
    // 2^1024 would be infinite for a double.
    for (int power = std::numeric_limits<Number>::min_exponent - 30;
         power < std::numeric_limits<Number>::max_exponent; ++power)
        numbers.push_back(std::ldexp(Number(1), power));
    // A fixed start, so that a failing value comes up again in the next run. The multiplication
    // wraps modulo 2^64, as unsigned arithmetic does.
    uint64_t state = 0x9e3779b97f4a7c15u;
    for (int i = 0; i < 20000; ++i) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // Takes the top bits of the state, whose low bits repeat in short cycles: the shift is 32
        // for float and 0 for double.
        const Number n = BitCast<Number>(static_cast<Bits>(state >> (64 - 8 * sizeof(Bits))));
        // Patterns with all exponent bits set are infinities or NaNs, which have cases of their
        // own below.
        if (std::isfinite(n)) numbers.push_back(n);
    }
    // A second vector, because push_back on the one being walked could move its elements away from
    // under the loop.
    std::vector<Number> both = numbers;
    for (Number n : numbers) both.push_back(-n);
    return both;
}

// Where the standard library has floating-point <charconv> (the desktop's), the fallback must
// answer as it does.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

TEST(NumberText, ShortestWritesWhatTheStandardLibraryWritesForDoublesAndFloats) {
    for (double value : HardNumbers<double, uint64_t>()) {
        // Enough for the shorter form, which takes at most 24 characters for a double, as in
        // -2.2250738585072014e-308.
        char text[64];
        auto standard = std::to_chars(text, text + sizeof text, value);
        // ASSERT stops at the first difference instead of reporting tens of thousands of them.
        ASSERT_EQ(Shortest(value), std::string(text, standard.ptr)) << value;
    }
    for (float value : HardNumbers<float, uint32_t>()) {
        char text[64];
        auto standard = std::to_chars(text, text + sizeof text, value);
        ASSERT_EQ(Shortest(value), std::string(text, standard.ptr)) << value;
    }
}

TEST(NumberText, ShortestFixedWritesWhatTheStandardLibraryWritesBelowTheExponentRange) {
    // The JSON writer uses the fixed form from 1e-4 to 1e15.
    auto inRange = [](double magnitude) { return magnitude >= 1e-4 && magnitude < 1e15; };
    for (double value : HardNumbers<double, uint64_t>()) {
        // The range is one of magnitudes, so negative numbers are compared too.
        if (!inRange(std::fabs(value))) continue;
        char text[400];
        auto standard = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        ASSERT_EQ(ShortestFixed(value), std::string(text, standard.ptr)) << value;
    }
    for (float value : HardNumbers<float, uint32_t>()) {
        if (!inRange(std::fabs(value))) continue;
        char text[400];
        auto standard = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        ASSERT_EQ(ShortestFixed(value), std::string(text, standard.ptr)) << value;
    }
}

TEST(NumberText, ReadingStopsAndRefusesWhereTheStandardLibraryDoes) {
    const std::string_view texts[] = {
        "10",         "-2.5",     "+1",
        " 1",         "",         "-",
        ".",          ".5",       "5.",
        "-.5",        "1e",       "1e+",
        "1e5x",       "1E3",      "1e-3",
        "0x10",       "--1",      "inf",
        "-Infinity",  "infinit",  "NaN",
        "nan(12_ab)", "nan(",     "1e400",
        "-1e400",     "4.9e-324", "2.2250738585072014e-308",
        "12abc",      "0.1e1.5",
    };
    // The end pointer matters as much as the value: "1e5x" stops after three characters, "1e+"
    // gives 1 and stops after one, and "+1" and " 1" are refused at the start, since from_chars
    // takes neither a plus sign nor a leading space.
    for (std::string_view text : texts) {
        // Both start from the same odd value, so a refused text must leave `ours` untouched just
        // as from_chars leaves `standard`.
        double standard = 7, ours = 7;
        auto expected = std::from_chars(text.data(), text.data() + text.size(), standard);
        auto got = fallback::NumberFromChars(text.data(), text.data() + text.size(), ours);
        EXPECT_EQ(got.ec, expected.ec) << text;
        EXPECT_EQ(got.ptr - text.data(), expected.ptr - text.data()) << text;
        EXPECT_EQ(BitCast<uint64_t>(ours), BitCast<uint64_t>(standard)) << text;
    }
}

#else

TEST(NumberText, AnswersAsTheStandardLibraryDoes) {
    GTEST_SKIP() << "this standard library has no floating-point <charconv> to compare with";
}

#endif

TEST(NumberText, ShortestSpellsTheCasesPeopleRead) {
    struct Case {
        double value;
        std::string_view shortest;
        std::string_view fixed;
    };
    // These hold in every build, with or without a library to compare with. 1e-7 shows the choice
    // of the shorter form: "1e-07", whose exponent has at least two digits, takes 5 characters
    // against 9 for "0.0000001".
    const Case cases[] = {
        {10, "10", "10"},
        {0.1, "0.1", "0.1"},
        {1e-7, "1e-07", "0.0000001"},
        {1e21, "1e+21", "1000000000000000000000"},
        {-0.0, "-0", "-0"},
        {-2.5, "-2.5", "-2.5"},
        {std::numeric_limits<double>::infinity(), "inf", "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf", "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan", "nan"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Shortest(c.value), c.shortest);
        EXPECT_EQ(ShortestFixed(c.value), c.fixed);
    }
}

TEST(NumberText, ShortestRefusesABufferTooSmall) {
    // 1234.5 needs six characters. As with std::to_chars, the failure is told by the error code
    // together with the buffer's end as the pointer.
    char text[3];
    auto [end, error] = fallback::ShortestChars(text, text + sizeof text, 1234.5);
    EXPECT_EQ(error, std::errc::value_too_large);
    EXPECT_EQ(end, text + sizeof text);
}

TEST(NumberText, EveryShortestTextReadsBackExactly) {
    for (double value : HardNumbers<double, uint64_t>()) {
        const std::string text = Shortest(value);
        double back = 0;
        auto [end, error] = fallback::NumberFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(error, std::errc()) << text;
        // The whole text must be used up; a reader that stopped early could still have given a
        // near value.
        ASSERT_EQ(end, text.data() + text.size()) << text;
        ASSERT_EQ(BitCast<uint64_t>(back), BitCast<uint64_t>(value)) << text;
    }
    for (float value : HardNumbers<float, uint32_t>()) {
        const std::string text = Shortest(value);
        // Must be a float: "0.1" is enough to tell 0.1f from other floats, but read as a double it
        // gives another number.
        float back = 0;
        auto [end, error] = fallback::NumberFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(error, std::errc()) << text;
        ASSERT_EQ(BitCast<uint32_t>(back), BitCast<uint32_t>(value)) << text;
    }
}

}  // namespace
