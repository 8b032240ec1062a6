#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

enum class ScriptCommandKind {
    Frames,
    Wait,
    UntilLog,
    Mark,
    ExpectLog,
    ExpectNoLog,
    ExpectScene,
    ExpectActive,
    ExpectText,
    ExpectTimescale,
    Click,
    Hold,
    Down,
    Move,
    Up,
    TouchBegin,
    TouchMove,
    TouchEnd,
    Axis,
    Key,
    PrefsSet,
    PrefsSetInt,
    Screenshot,
    Dump,
    Quit,
};

// One control-script command with its arguments.
struct ScriptCommand {
    static constexpr double kUntilReset = std::numeric_limits<double>::infinity();
    static constexpr double kDefaultWithin = 60;

    ScriptCommandKind kind = ScriptCommandKind::Mark;
    // The first argument: TEXT of the log commands, NAME of a scene, axis or key, PATH,
    // KEY of a preference, FILE (empty for a dump to standard output).
    std::string subject;
    // expect-text TEXT, prefs-set VALUE.
    std::string text;
    // expect-timescale VALUE, axis VALUE, prefs-set-int N.
    double number = 0;
    // wait, hold, until-log within (default 60), axis for (kUntilReset when absent).
    double seconds = 0;
    // frames N.
    int64_t frames = 0;
    // down / move / up / touch-*: pixels from the bottom-left.
    float x = 0, y = 0;
    // expect-active true, key down.
    bool flag = false;
};

// The words of a line: split at blanks; a word in double quotes keeps its blanks, with \" and
// \\ for a quote and a backslash; an unquoted word starting with # ends the line.
struct ScriptWords {
    std::vector<std::string> words;
    std::string error;
};
ScriptWords SplitScriptWords(std::string_view line);

struct ParsedScriptLine {
    // Empty for a blank line or a comment.
    std::optional<ScriptCommand> command;
    // Why the line does not parse ("" when it does).
    std::string error;
};
// A line is plain UTF-8 text (a tab, and a carriage return at its end, allowed); axis and key
// names must be ones the input knows.
ParsedScriptLine ParseScriptLine(std::string_view line);

// The first line of a script without the UTF-8 byte-order mark that some editors begin a
// file with.
std::string_view WithoutByteOrderMark(std::string_view firstLine);

// prefs-set and prefs-set-int: they act before the first scene is built.
inline bool ActsBeforeFirstFrame(ScriptCommandKind kind) {
    return kind == ScriptCommandKind::PrefsSet || kind == ScriptCommandKind::PrefsSetInt;
}

// frames, wait, until-log, click and hold: the lines that run frames.
inline bool RunsFrames(ScriptCommandKind kind) {
    using K = ScriptCommandKind;
    return kind == K::Frames || kind == K::Wait || kind == K::UntilLog || kind == K::Click ||
           kind == K::Hold;
}

// The command's name as written in scripts ("until-log").
std::string_view ScriptCommandName(ScriptCommandKind kind);

}  // namespace app
