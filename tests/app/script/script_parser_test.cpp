/*
 * Feeds single script lines to ParseScriptLine and checks the three outcomes a caller has to tell
 * apart: a command, an error text, or neither for a line with nothing to do. Good lines are
 * compared field by field with the command they should give, and bad lines by a telling part of
 * their error. No engine or scene is needed, since parsing depends on the line alone.
 */
#include "app/script/script_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace app {
namespace {

using Kind = ScriptCommandKind;
using namespace std::string_view_literals;

// The defaults are part of the check: the test compares all of these fields for each row, so a
// command must leave the ones it does not use empty or zero. "wait 1.5", for example, must give
// seconds 1.5 with number still 0.
struct GoodLine {
    const char* line;
    Kind kind;
    std::string subject;
    std::string text = "";
    double number = 0;
    double seconds = 0;
};

TEST(ScriptParserTest, ReadsEveryCommandWithItsArguments) {
    // The seconds of an axis line without "for", which holds its value until a later line changes
    // it.
    const double reset = ScriptCommand::kUntilReset;
    // Some rows sit on an edge of the grammar. Without "within", until-log waits 60 seconds, and a
    // lone "within" is the text to look for. A # starts a comment only at the start of a word, so
    // a#b stays whole. One carriage return at the end of the line is dropped, while a tab inside
    // quotes is kept.
    const std::vector<GoodLine> table = {
        {"wait 1.5", Kind::Wait, "", "", 0, 1.5},
        {"until-log \"Level 3 started\"", Kind::UntilLog, "Level 3 started", "", 0, 60},
        {"until-log ready within 2.5", Kind::UntilLog, "ready", "", 0, 2.5},
        {"until-log within", Kind::UntilLog, "within", "", 0, 60},
        {"mark", Kind::Mark, ""},
        {"expect-log \"say \\\"hi\\\" \\\\ bye\"", Kind::ExpectLog, "say \"hi\" \\ bye"},
        {"expect-no-log \"\"", Kind::ExpectNoLog, ""},
        {"expect-scene GamePlay", Kind::ExpectScene, "GamePlay"},
        {"expect-text Canvas/Timer \"00:59\"", Kind::ExpectText, "Canvas/Timer", "00:59"},
        {"expect-text Label \"\"", Kind::ExpectText, "Label", ""},
        {"expect-timescale 0.5", Kind::ExpectTimescale, "", "", 0.5},
        {"click \"Main Menu/Play Button\"", Kind::Click, "Main Menu/Play Button"},
        {"hold FireButton 0.25", Kind::Hold, "FireButton", "", 0, 0.25},
        {"axis \"Mouse X\" -0.5", Kind::Axis, "Mouse X", "", -0.5, reset},
        {"axis \"Mouse Y\" 1 for 0.2", Kind::Axis, "Mouse Y", "", 1, 0.2},
        {"axis \"Mouse ScrollWheel\" 2", Kind::Axis, "Mouse ScrollWheel", "", 2, reset},
        {"key \"left shift\" down", Kind::Key, "left shift"},
        {"key F11 up", Kind::Key, "F11"},
        {"expect-log \"Niveau 1 r\u00e9ussi \u2713\"", Kind::ExpectLog,
         "Niveau 1 r\u00e9ussi \u2713"},
        {"expect-log \"a\tb\"\r", Kind::ExpectLog, "a\tb"},
        {"prefs-set name \"Ada Lovelace\"", Kind::PrefsSet, "name", "Ada Lovelace"},
        {"prefs-set-int SetPlayerName -7", Kind::PrefsSetInt, "SetPlayerName", "", -7},
        {"screenshot out.png", Kind::Screenshot, "out.png"},
        {"dump", Kind::Dump, ""},
        {"dump \"state now.json\"", Kind::Dump, "state now.json"},
        {"  quit   # the end", Kind::Quit, ""},
        {"expect-log a#b", Kind::ExpectLog, "a#b"},
        {"expect-log \"#1\" # quoted hash is text", Kind::ExpectLog, "#1"},
    };
    for (const GoodLine& row : table) {
        ParsedScriptLine parsed = ParseScriptLine(row.line);
        // The error is checked first so that a refused line prints its reason; the next check
        // guards the dereference below it.
        ASSERT_EQ(parsed.error, "") << row.line;
        ASSERT_TRUE(parsed.command) << row.line;
        const ScriptCommand& c = *parsed.command;
        EXPECT_EQ(c.kind, row.kind) << row.line;
        EXPECT_EQ(c.subject, row.subject) << row.line;
        EXPECT_EQ(c.text, row.text) << row.line;
        EXPECT_EQ(c.number, row.number) << row.line;
        // Exact equality works because the text and the literal round to the same double. A value
        // passed through float on the way would fail the row with 0.2, which float cannot hold as
        // closely.
        EXPECT_EQ(c.seconds, row.seconds) << row.line;
    }
}

// Covers the fields the table above does not compare: frames, x, y and flag.
TEST(ScriptParserTest, ReadsCountsPointsAndChoices) {
    ParsedScriptLine frames = ParseScriptLine("frames 600");
    ASSERT_TRUE(frames.command);
    EXPECT_EQ(frames.command->frames, 600);

    for (const char* line : {"down 10 20.5", "move 10 20.5", "up 10 20.5", "touch-begin 10 20.5",
                             "touch-move 10 20.5", "touch-end 10 20.5"}) {
        ParsedScriptLine p = ParseScriptLine(line);
        ASSERT_TRUE(p.command) << line << ": " << p.error;
        EXPECT_EQ(p.command->x, 10) << line;
        // 20.5 has an exact binary form, so comparing floats for equality is sound here.
        EXPECT_EQ(p.command->y, 20.5f) << line;
    }
    // One flag serves two commands: true stands for "true" in expect-active and for "down" in key.
    EXPECT_TRUE(ParseScriptLine("expect-active Panel true").command->flag);
    EXPECT_FALSE(ParseScriptLine("expect-active Panel false").command->flag);
    EXPECT_TRUE(ParseScriptLine("key escape down").command->flag);
    EXPECT_FALSE(ParseScriptLine("key escape up").command->flag);
}

// No command and no error together mean "skip this line", so a caller must look at both before it
// calls a line bad. The lone "\r" is what an empty line of a file with CRLF endings leaves.
TEST(ScriptParserTest, BlankAndCommentLinesAreNoCommand) {
    for (const char* line : {"", "   ", "\t", "# frames 10", "   # note", "\r"}) {
        ParsedScriptLine parsed = ParseScriptLine(line);
        EXPECT_FALSE(parsed.command) << '"' << line << '"';
        EXPECT_EQ(parsed.error, "") << '"' << line << '"';
    }
}

struct BadLine {
    // A view carries its length, so a row can contain a zero byte. Built from a plain char
    // pointer, "fr\0ames 1" would end after "fr"; the sv suffix on those rows keeps all nine
    // bytes.
    std::string_view line;
    const char* errorPart;  // the error names what was wrong
};

TEST(ScriptParserTest, BadLinesSayWhatIsWrong) {
    // Argument counts leave out the command's own name: "axis \"Mouse X\" 1 for" has 3. Columns
    // count from 1, so in "frames 1\r\r" the first carriage return is at column 9; only the last
    // one passes as a line ending. The integer 3000000000 is refused because a signed 32-bit value
    // ends at 2147483647.
    const std::vector<BadLine> table = {
        {"jump 3", "unknown command 'jump'"},
        {"frames", "expected `frames N`, got none"},
        {"frames 1 2", "expected `frames N`, got 2 arguments"},
        {"frames ten", "got 'ten'"},
        {"frames -1", "got '-1'"},
        {"frames 1.5", "whole number"},
        {"frames 10 20", "got 2 arguments"},
        {"wait -1", "0 or more"},
        {"wait soon", "got 'soon'"},
        {"wait nan", "got 'nan'"},
        {"wait inf", "got 'inf'"},
        {"wait 1e300", "between -1e9 and 1e9"},
        {"axis \"Mouse X\" -1e12", "between -1e9 and 1e9"},
        {"until-log Level started", "a text with spaces goes in double quotes"},
        {"until-log ready inside 3", "expected 'within'"},
        {"until-log ready within", "got 2 arguments"},
        {"mark now", "expected `mark`"},
        {"expect-active Panel yes", "expected true or false, got 'yes'"},
        {"expect-active \"\" true", "must not be empty"},
        {"expect-text Label", "expected `expect-text PATH TEXT`"},
        {"expect-timescale fast", "got 'fast'"},
        {"hold Button", "expected `hold PATH SECONDS`"},
        {"down 10", "expected `down X Y`"},
        {"move 10 north", "Y must be a number, got 'north'"},
        {"touch-begin 5e7 0", "pixels between"},
        {"axis \"Mouse X\" 1 during 2", "expected 'for'"},
        {"axis \"Mouse X\" 1 for", "got 3 arguments"},
        {"key escape pressed", "expected down or up, got 'pressed'"},
        {"prefs-set-int Level 2.5", "fits 32 bits"},
        {"prefs-set-int Level 3000000000", "fits 32 bits"},
        {"dump a b", "got 2 arguments"},
        {"expect-log \"unclosed", "is not closed"},
        {"expect-log \"bad \\n escape\"", "unknown escape \\n"},
        {"expect-log \"glued\"word", "a closing quote must end the word"},
        {"expect-log half\"quoted\"", "a quote inside a word"},
        {"axis \"Mouse Z\" 1", "unknown axis 'Mouse Z' (the axes: \"Mouse X\", \"Mouse Y\""},
        {"axis \"mouse x\" 1", "unknown axis 'mouse x'"},
        {"key esc down", "unknown key 'esc'"},
        {"key enter down", "unknown key 'enter'"},
        // Bytes that are not text are named, escaped, with their column.
        {"fr\0ames 1"sv, "control character \\x00 at column 3: a script is plain text"},
        {"expect-log \"a\0b\""sv, "control character \\x00 at column 14"},
        {"frames 1\x1b[2J", "control character \\x1b at column 9"},
        {"frames 1\r\r", "control character \\x0d at column 9"},
        {"\357\273\277frames 1", "control character \\xef\\xbb\\xbf at column 1"},
        {"expect-log caf\xe9", "byte \\xe9 at column 15 is not UTF-8"},
        {"expect-log \xc0\xaf", "byte \\xc0 at column 12 is not UTF-8"},
    };
    for (const BadLine& row : table) {
        ParsedScriptLine parsed = ParseScriptLine(row.line);
        // The expected error labels the row, because the line itself may hold control bytes or
        // broken UTF-8 that would garble the test output.
        EXPECT_FALSE(parsed.command) << row.errorPart;
        EXPECT_NE(parsed.error.find(row.errorPart), std::string::npos)
            << row.errorPart << "\n  error: " << parsed.error;
    }
}

}  // namespace
}  // namespace app
