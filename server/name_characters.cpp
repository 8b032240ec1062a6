/*
 * Decides whether a display name, given as code points, can be read as text. KindOf sorts each
 * point into a Kind by fixed tables of ranges, and ShowsAsText walks the name once, refusing it at
 * the first point that breaks a rule. The walk carries two pieces of state: whether anything
 * visible has been seen and how many marks have piled up.
 */
#include "server/name_characters.h"

#include <cstddef>
#include <initializer_list>

namespace backend {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200d;
constexpr int kMostMarks = 4;

// Refused ends the check wherever it occurs, while a Joiner is judged by its neighbours.
enum class Kind { Visible, Space, Mark, Joiner, Refused };

struct Range {
    char32_t first;
    char32_t last;
};

// Both ends of a range are included, so a single character is written with the same value twice.
bool InRanges(char32_t point, std::initializer_list<Range> ranges) {
    for (const Range& range : ranges)
        if (point >= range.first && point <= range.last) return true;
    return false;
}

// Whatever none of the tables lists counts as Visible, so a further character that draws nothing
// has to be added to a table to be refused.
Kind KindOf(char32_t point) {
    if (point == kZeroWidthJoiner) return Kind::Joiner;
    // Controls, and the characters that reorder the text around them: a name could make its
    // neighbours on the leaderboard read backwards.
    if (InRanges(point, {{0x00, 0x1f},
                         {0x7f, 0x9f},
                         {0x061c, 0x061c},
                         {0x200e, 0x200f},
                         {0x202a, 0x202e},
                         {0x2066, 0x2069}}))
        return Kind::Refused;
    // Format characters and fillers that draw nothing: a name of them is a blank row.
    if (InRanges(point,
                 {{0x00ad, 0x00ad},   {0x034f, 0x034f},   {0x0600, 0x0605},   {0x06dd, 0x06dd},
                  {0x070f, 0x070f},   {0x115f, 0x1160},   {0x17b4, 0x17b5},   {0x180b, 0x180f},
                  {0x200b, 0x200c},   {0x2060, 0x2064},   {0x206a, 0x206f},   {0x2800, 0x2800},
                  {0x3164, 0x3164},   {0xfeff, 0xfeff},   {0xffa0, 0xffa0},   {0xfff0, 0xfffb},
                  {0x110bd, 0x110bd}, {0x1bca0, 0x1bca3}, {0x1d173, 0x1d17a}, {0xe0000, 0xe0fff},
                  {0xf0000, 0x10ffff}}))
        return Kind::Refused;
    // Spaces are allowed inside a name but don't count as visible, so a name made only of them
    // fails.
    if (InRanges(point, {{0x20, 0x20},
                         {0xa0, 0xa0},
                         {0x1680, 0x1680},
                         {0x2000, 0x200a},
                         {0x2028, 0x2029},
                         {0x202f, 0x202f},
                         {0x205f, 0x205f},
                         {0x3000, 0x3000}}))
        return Kind::Space;
    // Combining marks (and variation selectors) draw on the character before them.
    if (InRanges(point, {{0x0300, 0x036f},
                         {0x0483, 0x0489},
                         {0x0591, 0x05bd},
                         {0x0610, 0x061a},
                         {0x064b, 0x065f},
                         {0x0e31, 0x0e31},
                         {0x0e34, 0x0e3a},
                         {0x0e47, 0x0e4e},
                         {0x1ab0, 0x1aff},
                         {0x1dc0, 0x1dff},
                         {0x20d0, 0x20ff},
                         {0xfe00, 0xfe0f},
                         {0xfe20, 0xfe2f}}))
        return Kind::Mark;
    return Kind::Visible;
}

}  // namespace

bool ShowsAsText(const std::vector<char32_t>& points) {
    bool anyVisible = false;
    int marks = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        switch (KindOf(points[i])) {
            case Kind::Refused:
                return false;
            case Kind::Joiner: {
                // The index tests come first so neither neighbour is read outside the vector. A
                // mark may stand before the joiner: U+2764 U+FE0F U+200D U+1F525 passes. Two
                // joiners in a row fail at the first, because the next point must be Visible.
                const bool joins = i > 0 && i + 1 < points.size() &&
                                   KindOf(points[i - 1]) != Kind::Space &&
                                   KindOf(points[i + 1]) == Kind::Visible;
                if (!joins) return false;
                break;
            }
            case Kind::Mark:
                // The count runs until a visible character or a space resets it: four marks after
                // one letter pass and the fifth refuses the name.
                if (++marks > kMostMarks) return false;
                break;
            case Kind::Space:
                marks = 0;
                break;
            case Kind::Visible:
                anyVisible = true;
                marks = 0;
                break;
        }
    }
    // False for an empty name, and for one made of marks and spaces alone.
    return anyVisible;
}

}  // namespace backend
