/*
 * Turns one line of a control script into a checked ScriptCommand or a message saying why it
 * cannot. ParseScriptLine first refuses text that is not plain, then SplitScriptWords cuts the
 * line into words, the first word picks a row of kCommands, and Build reads the rest through a
 * LineReader. Inside Build and its helpers a bad argument is thrown as BadLine; ParseScriptLine
 * catches it, so callers see the error only in the result. Nothing is kept between lines, so they
 * can be parsed in any order.
 */
#include "app/script/script_parser.h"

#include <limits>

#include "app/runner/printable_text.h"
#include "app/script/text_numbers.h"
#include "platform/sdl/key_names.h"

namespace app {

namespace {

using Kind = ScriptCommandKind;

// One row serves the lookup by name, the usage text in errors and the way back from kind to name.
struct Syntax {
    std::string_view name;
    Kind kind;
    std::string_view usage;  // the arguments, as the help shows them
};

// Each kind has exactly one row. A new command needs a row here and a case in Build, and an entry
// in NeedsSubject if its first argument must not be empty.
constexpr Syntax kCommands[] = {
    {"frames", Kind::Frames, "N"},
    {"wait", Kind::Wait, "SECONDS"},
    {"until-log", Kind::UntilLog, "TEXT [within SECONDS]"},
    {"mark", Kind::Mark, ""},
    {"expect-log", Kind::ExpectLog, "TEXT"},
    {"expect-no-log", Kind::ExpectNoLog, "TEXT"},
    {"expect-scene", Kind::ExpectScene, "NAME"},
    {"expect-active", Kind::ExpectActive, "PATH true|false"},
    {"expect-text", Kind::ExpectText, "PATH TEXT"},
    {"expect-timescale", Kind::ExpectTimescale, "VALUE"},
    {"click", Kind::Click, "PATH"},
    {"hold", Kind::Hold, "PATH SECONDS"},
    {"down", Kind::Down, "X Y"},
    {"move", Kind::Move, "X Y"},
    {"up", Kind::Up, "X Y"},
    {"touch-begin", Kind::TouchBegin, "X Y"},
    {"touch-move", Kind::TouchMove, "X Y"},
    {"touch-end", Kind::TouchEnd, "X Y"},
    {"axis", Kind::Axis, "NAME VALUE [for SECONDS]"},
    {"key", Kind::Key, "NAME down|up"},
    {"prefs-set", Kind::PrefsSet, "KEY VALUE"},
    {"prefs-set-int", Kind::PrefsSetInt, "KEY N"},
    {"screenshot", Kind::Screenshot, "FILE"},
    {"dump", Kind::Dump, "[FILE]"},
    {"quit", Kind::Quit, ""},
};

// The virtual axes that the input sources feed: the look axes (mouse or touch pad) and the
// wheel.
constexpr std::string_view kAxisNames[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};

constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// Counting the carriage return as blank keeps it out of the last word when a file has Windows line
// ends.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Thrown inside one line's parse, caught at its edge.
struct BadLine {
    std::string message;
};

// Gives Build the arguments by position, with the command's name skipped. At does not check its
// index, so ExpectCount has to come before any read. The Syntax is held by reference and must
// outlive the reader; the rows of kCommands do.
class LineReader {
  public:
    LineReader(const Syntax& syntax, std::vector<std::string> words)
        : syntax_(syntax), words_(std::move(words)) {}

    // words_ holds at least the command's name; with an empty list the subtraction would wrap
    // round to a huge count.
    size_t Count() const { return words_.size() - 1; }
    const std::string& At(size_t i) const { return words_[i + 1]; }

    // Three arguments to expect-text give "expected `expect-text PATH TEXT`, got 3 arguments" plus
    // the hint about quotes, which appears only when there are too many.
    void ExpectCount(size_t least, size_t most) const {
        if (Count() >= least && Count() <= most) return;
        std::string form(syntax_.name);
        if (!syntax_.usage.empty()) form += " " + std::string(syntax_.usage);
        std::string got = Count() == 0   ? "none"
                          : Count() == 1 ? "1 argument"
                                         : std::to_string(Count()) + " arguments";
        throw BadLine{"expected `" + form + "`, got " + got +
                      (Count() > most ? " (a text with spaces goes in double quotes)" : "")};
    }
    double Number(size_t i, std::string_view what, bool allowNegative = true) const {
        // Beyond a billion nothing here makes sense, and every value stays safely a float.
        constexpr double kLargest = 1e9;
        std::optional<double> n = ParseNumber(At(i));
        // The range is tested before the sign, so -2e9 gets the range message even where negatives
        // are not allowed.
        if (n && (*n > kLargest || *n < -kLargest))
            throw BadLine{std::string(what) + " must be between -1e9 and 1e9, got '" + At(i) + "'"};
        if (!n || (!allowNegative && *n < 0))
            throw BadLine{std::string(what) + " must be " +
                          (allowNegative ? "a number" : "a number of 0 or more") + ", got '" +
                          At(i) + "'"};
        return *n;
    }
    bool Choice(size_t i, std::string_view yes, std::string_view no) const {
        if (At(i) == yes) return true;
        if (At(i) == no) return false;
        throw BadLine{"expected " + std::string(yes) + " or " + std::string(no) + ", got '" +
                      At(i) + "'"};
    }
    void Keyword(size_t i, std::string_view keyword) const {
        if (At(i) != keyword)
            throw BadLine{"expected '" + std::string(keyword) + "' before the seconds, got '" +
                          At(i) + "'"};
    }

  private:
    const Syntax& syntax_;
    std::vector<std::string> words_;
};

void CheckAxisName(const std::string& name) {
    for (std::string_view known : kAxisNames)
        if (name == known) return;
    std::string names;
    for (std::string_view known : kAxisNames)
        names += (names.empty() ? "\"" : ", \"") + std::string(known) + "\"";
    throw BadLine{"unknown axis '" + name + "' (the axes: " + names + ")"};
}

// The kinds whose empty subject is an error. The log commands are not among them, since their
// subject is a text, nor is dump, where an empty subject means standard output.
bool NeedsSubject(Kind kind) {
    switch (kind) {
        case Kind::ExpectScene:
        case Kind::ExpectActive:
        case Kind::ExpectText:
        case Kind::Click:
        case Kind::Hold:
        case Kind::Axis:
        case Kind::Key:
        case Kind::PrefsSet:
        case Kind::PrefsSetInt:
        case Kind::Screenshot:
            return true;
        default:
            return false;
    }
}

// Fills only the fields that the kind uses and leaves the others at their defaults. Throws BadLine
// on the first argument that does not fit.
ScriptCommand Build(const Syntax& syntax, const LineReader& in) {
    ScriptCommand c;
    c.kind = syntax.kind;
    switch (syntax.kind) {
        case Kind::Frames: {
            in.ExpectCount(1, 1);
            std::optional<int64_t> n = ParseWhole(in.At(0));
            if (!n || *n < 0)
                throw BadLine{"N must be a whole number of frames (0 or more), got '" + in.At(0) +
                              "'"};
            c.frames = *n;
            break;
        }
        case Kind::Wait:
            in.ExpectCount(1, 1);
            c.seconds = in.Number(0, "SECONDS", false);
            break;
        case Kind::UntilLog:
            in.ExpectCount(1, 3);
            // Two arguments lie within 1 to 3 but match no form. The narrower check makes
            // `until-log level loaded` fail with the hint to quote the text.
            if (in.Count() == 2) in.ExpectCount(1, 1);
            c.subject = in.At(0);
            c.seconds = ScriptCommand::kDefaultWithin;
            if (in.Count() == 3) {
                in.Keyword(1, "within");
                c.seconds = in.Number(2, "SECONDS", false);
            }
            break;
        case Kind::Mark:
        case Kind::Quit:
            in.ExpectCount(0, 0);
            break;
        case Kind::ExpectLog:
        case Kind::ExpectNoLog:
        case Kind::ExpectScene:
        case Kind::Click:
        case Kind::Screenshot:
            in.ExpectCount(1, 1);
            c.subject = in.At(0);
            break;
        case Kind::ExpectActive:
            in.ExpectCount(2, 2);
            c.subject = in.At(0);
            c.flag = in.Choice(1, "true", "false");
            break;
        case Kind::ExpectText:
            in.ExpectCount(2, 2);
            c.subject = in.At(0);
            c.text = in.At(1);
            break;
        case Kind::ExpectTimescale:
            in.ExpectCount(1, 1);
            c.number = in.Number(0, "VALUE");
            break;
        case Kind::Hold:
            in.ExpectCount(2, 2);
            c.subject = in.At(0);
            c.seconds = in.Number(1, "SECONDS", false);
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd: {
            in.ExpectCount(2, 2);
            double x = in.Number(0, "X"), y = in.Number(1, "Y");
            constexpr double kFar = 1e7;  // pixels; past any screen, and safely a float
            if (x < -kFar || x > kFar || y < -kFar || y > kFar)
                throw BadLine{"X and Y must be pixels between -10000000 and 10000000"};
            c.x = static_cast<float>(x);
            c.y = static_cast<float>(y);
            break;
        }
        case Kind::Axis:
            in.ExpectCount(2, 4);
            // As with until-log, the count in the middle is no valid form: `axis "Mouse X" 1 for`
            // lacks its seconds.
            if (in.Count() == 3) in.ExpectCount(2, 2);
            c.subject = in.At(0);
            c.number = in.Number(1, "VALUE");
            c.seconds = ScriptCommand::kUntilReset;
            if (in.Count() == 4) {
                in.Keyword(2, "for");
                c.seconds = in.Number(3, "SECONDS", false);
            }
            break;
        case Kind::Key:
            in.ExpectCount(2, 2);
            c.subject = in.At(0);
            c.flag = in.Choice(1, "down", "up");
            break;
        case Kind::PrefsSet:
            in.ExpectCount(2, 2);
            c.subject = in.At(0);
            c.text = in.At(1);
            break;
        case Kind::PrefsSetInt: {
            in.ExpectCount(2, 2);
            c.subject = in.At(0);
            std::optional<int64_t> n = ParseWhole(in.At(1));
            // The value travels as a double, which holds every 32-bit integer exactly, and the
            // player casts it back to int32_t; this check keeps that cast in range.
            if (!n || *n < std::numeric_limits<int32_t>::min() ||
                *n > std::numeric_limits<int32_t>::max())
                throw BadLine{"N must be a whole number that fits 32 bits, got '" + in.At(1) + "'"};
            c.number = static_cast<double>(*n);
            break;
        }
        case Kind::Dump:
            in.ExpectCount(0, 1);
            if (in.Count() == 1) c.subject = in.At(0);
            break;
    }
    // Names, paths, keys and files must say something; only texts may be empty.
    if (c.subject.empty() && NeedsSubject(syntax.kind))
        throw BadLine{"the first argument must not be empty"};
    // A misspelt axis or key would read as never moved or never pressed.
    if (syntax.kind == Kind::Axis) CheckAxisName(c.subject);
    if (syntax.kind == Kind::Key && !engine::IsKeyName(c.subject))
        throw BadLine{"unknown key '" + c.subject +
                      "' (keys go by their names on the keyboard: escape, space, return, a, up, "
                      "left shift, f1...)"};
    return c;
}

// Why the line is not plain text, or "".
std::string NotPlainText(std::string_view line) {
    // A line of a file saved with Windows line ends keeps its carriage return.
    if (line.ends_with('\r')) line.remove_suffix(1);
    NonText found = FindNonText(line);
    if (found.at == std::string_view::npos) return {};
    std::string column = std::to_string(found.at + 1);
    if (found.notUtf8)
        return "byte " + found.bytes + " at column " + column +
               " is not UTF-8: save the script as UTF-8 text";
    return "control character " + found.bytes + " at column " + column + ": a script is plain text";
}

}  // namespace

// Returns at the first error with the words found so far still in the list, so error has to be
// checked before words is used.
ScriptWords SplitScriptWords(std::string_view line) {
    ScriptWords out;
    size_t i = 0;
    while (i < line.size()) {
        if (IsBlank(line[i])) {
            ++i;
            continue;
        }
        // Only a # at the start of a word gets here: `a#b` stays one word, and a quoted "#b" is a
        // word too.
        if (line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            size_t open = i++;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves closed false, so it is reported as
                    // a quote that is not closed.
                    if (i >= line.size()) break;
                    char next = line[i++];
                    if (next != '"' && next != '\\') {
                        out.error = std::string("unknown escape \\") + next +
                                    " inside quotes (only \\\" and \\\\)";
                        return out;
                    }
                    // The escaped character is added like any other; it skipped the test for a
                    // closing quote above.
                    c = next;
                }
                word += c;
            }
            if (!closed) {
                out.error = "the quote at column " + std::to_string(open + 1) + " is not closed";
                return out;
            }
            // `"a"b` stops here with column 4 rather than being joined into one word or cut into
            // two.
            if (i < line.size() && !IsBlank(line[i])) {
                out.error =
                    "a closing quote must end the word (column " + std::to_string(i + 1) + ")";
                return out;
            }
        } else {
            // Outside quotes a backslash has no special meaning, so a path such as dir\file needs
            // no escaping.
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    out.error = "a quote inside a word (column " + std::to_string(i + 1) +
                                "); quote the whole word";
                    return out;
                }
                word += line[i++];
            }
        }
        // An empty word from `""` is kept: it is how a script passes an empty text.
        out.words.push_back(std::move(word));
    }
    return out;
}

// There are three outcomes: an error, a command, or neither for a line with no words. Test error
// first, then command.
ParsedScriptLine ParseScriptLine(std::string_view line) {
    ParsedScriptLine result;
    result.error = NotPlainText(line);
    if (!result.error.empty()) return result;
    ScriptWords split = SplitScriptWords(line);
    if (!split.error.empty()) {
        result.error = split.error;
        return result;
    }
    if (split.words.empty()) return result;
    const std::string& name = split.words.front();
    const Syntax* syntax = nullptr;
    for (const Syntax& s : kCommands)
        if (s.name == name) syntax = &s;
    if (!syntax) {
        result.error = "unknown command '" + name + "' (game --help lists the commands)";
        return result;
    }
    try {
        // The words are moved away here and name refers to the first of them, so it must not be
        // read afterwards; the catch block uses syntax->name instead.
        result.command = Build(*syntax, LineReader(*syntax, std::move(split.words)));
    } catch (const BadLine& bad) {
        result.error = std::string(syntax->name) + ": " + bad.message;
    }
    return result;
}

// The result is a view into the argument, so it lives no longer than that text. A line without the
// mark comes back unchanged.
std::string_view WithoutByteOrderMark(std::string_view firstLine) {
    if (firstLine.starts_with(kByteOrderMark)) firstLine.remove_prefix(kByteOrderMark.size());
    return firstLine;
}

// The views point at string literals in kCommands and stay valid for the whole run. "?" stands for
// a value with no row.
std::string_view ScriptCommandName(ScriptCommandKind kind) {
    for (const Syntax& s : kCommands)
        if (s.kind == kind) return s.name;
    return "?";
}

}  // namespace app
