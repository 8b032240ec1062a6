/*
 * Trims a view of the word at both ends, then compares what is left with the two accepted words,
 * without copying the text.
 */
#include "state/BooleanWord.h"

#include <algorithm>
#include <cctype>

namespace game {

std::optional<bool> ParseBooleanWord(std::string_view word) {
    // The character functions are undefined for negative values, hence the cast.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!word.empty() && blank(word.front())) word.remove_prefix(1);
    while (!word.empty() && blank(word.back())) word.remove_suffix(1);
    auto equalsIgnoringCase = [&](std::string_view expected) {
        // The size test comes first because std::equal would read past a shorter expected word.
        return word.size() == expected.size() &&
               std::equal(word.begin(), word.end(), expected.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

}  // namespace game
