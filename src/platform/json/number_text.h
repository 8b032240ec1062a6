#pragma once

// Floating-point numbers to text and back as <charconv> does it, also where the standard
// library lacks its floating-point forms (libc++ 13, the web build's): the C library's printf
// and strtod serve there.

#include <charconv>

namespace engine {

// The forms built on printf and strtod; always built, so the tests hold them to the standard
// library's answers where it has its own.
namespace charconv_fallback {
// std::to_chars(first, last, value): the shortest text that reads back as exactly `value`,
// plain digits or with an exponent, whichever is shorter (plain on a tie): 10 as "10", 1e-7 as
// "1e-07". Infinities and NaN as "inf", "-inf", "nan".
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ShortestChars(char* first, char* last, float value);
// std::to_chars(first, last, value, std::chars_format::fixed): the same digits, never with an
// exponent (1e-7 as "0.0000001").
std::to_chars_result ShortestFixedChars(char* first, char* last, double value);
std::to_chars_result ShortestFixedChars(char* first, char* last, float value);
// std::from_chars(first, last, value): a decimal number with an optional '-' and exponent,
// or "inf", "infinity", "nan" in any case; no leading space or '+'. Stops at the first
// character that does not continue it; out of range leaves `value` as it was.
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value);
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value);
}  // namespace charconv_fallback

// The same operations, by the standard library where it has them (libstdc++ announces them by
// this macro).
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::to_chars_result ShortestChars(char* first, char* last, double value);
std::to_chars_result ShortestChars(char* first, char* last, float value);
std::to_chars_result ShortestFixedChars(char* first, char* last, double value);
std::to_chars_result ShortestFixedChars(char* first, char* last, float value);
std::from_chars_result NumberFromChars(const char* first, const char* last, double& value);
std::from_chars_result NumberFromChars(const char* first, const char* last, float& value);
#else
using charconv_fallback::NumberFromChars;
using charconv_fallback::ShortestChars;
using charconv_fallback::ShortestFixedChars;
#endif

}  // namespace engine
