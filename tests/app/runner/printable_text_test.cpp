/*
 * Checks that Printable leaves readable UTF-8 alone and turns other bytes into \xNN escapes, and
 * that FindNonText reports the first such place. The first test runs both over one table, so they
 * have to agree on what counts as text.
 */
#include "app/runner/printable_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

using namespace std::string_view_literals;

struct Shown {
    std::string_view text;
    std::string printable;
};

TEST(PrintableTextTest, TextStaysAndEverythingElseIsEscaped) {
    const std::vector<Shown> table = {
        {"frames 10", "frames 10"},
        {"a\tb", "a\tb"},
        {"caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x9a\x80", "caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x9a\x80"},
        {"a\0b"sv, "a\\x00b"},
        {"\r\n\x1b\x7f", "\\x0d\\x0a\\x1b\\x7f"},
        {"\xc2\x85", "\\xc2\\x85"},                    // a C1 control character
        {"\xef\xbb\xbfgo", "\\xef\\xbb\\xbfgo"},       // the byte-order mark
        {"caf\xe9", "caf\\xe9"},                       // Latin-1, not UTF-8
        {"\xe2\x9c", "\\xe2\\x9c"},                    // a character cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong slash
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // past U+10FFFF
    };
    for (const Shown& row : table) {
        EXPECT_EQ(Printable(row.text), row.printable) << row.printable;
        NonText found = FindNonText(row.text);
        // npos means nothing was found, so a row whose two columns are equal must give npos, and a
        // row with an escape must not.
        EXPECT_EQ(found.at == std::string_view::npos, row.printable == row.text) << row.printable;
    }
}

TEST(PrintableTextTest, LongTextIsCutBetweenCharacters) {
    // The limit counts bytes of output without the dots. With a limit of 2, the accented letter
    // needs two bytes after the a, and 1 + 2 = 3, so it is dropped whole; with 6, one
    // four-character escape fits and a second would make 8.
    EXPECT_EQ(Printable("abcdef", 4), "abcd...");
    EXPECT_EQ(Printable("abcd", 4), "abcd");
    EXPECT_EQ(Printable("a\xc3\xa9", 2), "a...");
    EXPECT_EQ(Printable("\0\0"sv, 6), "\\x00...");
}

TEST(PrintableTextTest, FirstNonTextNamesItsPlaceBytesAndKind) {
    // The bytes reported are those of the first offending character, so the NUL behind the mark is
    // left out.
    NonText control = FindNonText("ok\xef\xbb\xbf\0"sv);
    EXPECT_EQ(control.at, 2u);
    EXPECT_EQ(control.bytes, "\\xef\\xbb\\xbf");
    EXPECT_FALSE(control.notUtf8);
    NonText binary = FindNonText("ok\xff\0"sv);
    EXPECT_EQ(binary.at, 2u);
    EXPECT_EQ(binary.bytes, "\\xff");
    EXPECT_TRUE(binary.notUtf8);
}

}  // namespace
}  // namespace app
