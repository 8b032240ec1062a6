/*
 * Carries out control-script commands against a running engine. RunLine parses a line and hands
 * the command to Run, which checks the scene or the captured log, feeds input, or runs frames.
 * Frames advance here only through RunFrames, so fed input waits until a later command, or Press
 * itself, runs one. A command that cannot be met leaves its reason in failure_ through Fail, which
 * reads lineNumber_ and lineText_, so those have to be set first. log_ and untilCursor_ decide
 * which log lines the checks look at, and a mark resets both.
 */
#include "app/script/script_player.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "app/runner/printable_text.h"
#include "app/script/object_path.h"
#include "app/script/scene_dump.h"
#include "app/script/screen_point.h"
#include "platform/core/engine.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/widget_fields.h"

namespace app {

namespace {

using Kind = ScriptCommandKind;
using Result = ScriptPlayer::Result;

// %g keeps six significant digits and drops trailing zeros, so 60.0 reads as 60 and 1/3 as
// 0.333333.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

std::string Quote(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// "\"Panel/Button\" is active", or inactive, and why when the object itself is on.
std::string ActivityOf(const engine::GameObject& object) {
    bool active = object.ActiveInHierarchy();
    std::string text = Quote(object.Path()) + " is " + (active ? "active" : "inactive");
    if (!active && object.ActiveSelf()) text += " (it is on, but a parent is off)";
    return text;
}

// A line as its failure shows it: a binary file's "line" can be long, and raw bytes would
// garble the terminal.
constexpr size_t kLongestEcho = 200;

}  // namespace

ScriptPlayer::ScriptPlayer(engine::Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)) {
    // PressPoint calls clickPoint without a test, so it is filled in here when absent. The other
    // callbacks are optional and tested where they are used.
    if (!settings_.clickPoint) settings_.clickPoint = ClickPoint;
}

// Rounds up, so 0.11 s at 1/60 s per frame is 6.6 and becomes 7 frames. The negated comparisons
// also catch NaN, which gives 0 like zero and negative values.
int64_t ScriptPlayer::FramesFor(double seconds, double dt) {
    if (!(seconds > 0) || !(dt > 0)) return 0;
    // A hair of tolerance so that 1 s at 1/60 is 60 frames, not 61.
    double frames = std::ceil(seconds / dt - 1e-6);
    // Converting a double beyond the range of int64_t is undefined behaviour, so huge or infinite
    // waits are capped first.
    constexpr double kMost = 9e18;  // within int64
    return frames >= kMost ? static_cast<int64_t>(kMost) : static_cast<int64_t>(frames);
}

// The number and text are stored before the parse error is looked at because Fail reads them. A
// blank or comment line continues without reaching Run.
ScriptPlayer::Result ScriptPlayer::RunLine(int number, std::string_view line) {
    ParsedScriptLine parsed = ParseScriptLine(line);
    lineNumber_ = number;
    lineText_ = std::string(Trimmed(line));
    if (!parsed.error.empty()) return Fail(parsed.error);
    if (!parsed.command) return Result::Continue;
    return Run(number, line, *parsed.command);
}

std::string ScriptPlayer::PrefsTooLate(ScriptCommandKind kind) {
    return std::string(ScriptCommandName(kind)) +
           " acts before the first frame: put it before every other command";
}

std::string ScriptPlayer::FailureText(int number, std::string_view line, std::string_view what) {
    return "script line " + std::to_string(number) + ": " + Printable(Trimmed(line), kLongestEcho) +
           " -> " + Printable(what);
}

ScriptPlayer::Result ScriptPlayer::Fail(std::string what) {
    failure_ = FailureText(lineNumber_, lineText_, what);
    return Result::Failed;
}

// False has two meanings: a requested stop sets stopped_, and a reached limit sets failure_. Both
// are tested before each frame, so with a limit of 100 the frame that is refused is the 101st, and
// a count of 0 succeeds without any test.
bool ScriptPlayer::RunFrames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        if (settings_.stopRequested && settings_.stopRequested()) {
            stopped_ = true;
            return false;
        }
        if (settings_.frameLimit && framesRun_ >= *settings_.frameLimit) {
            Fail("the run's limit of " + std::to_string(*settings_.frameLimit) +
                 " frames was reached");
            return false;
        }
        if (settings_.beforeFrame) settings_.beforeFrame();
        if (settings_.runFrame)
            settings_.runFrame(settings_.dt);
        else
            engine_.Frame(settings_.dt);
        ++framesRun_;
    }
    return true;
}

engine::InputSystem& ScriptPlayer::Input() {
    return engine_.System<engine::InputSystem>();
}

// On null the failure is already recorded; callers return Failed without a message of their own.
engine::GameObject* ScriptPlayer::Resolve(const std::string& path) {
    engine::GameObject* object = FindByPath(engine_, path);
    if (!object) Fail("no object matches the path " + Quote(path));
    return object;
}

// Searches run over this form, so a script's text can also match the level in brackets.
std::string ScriptPlayer::Printed(size_t index) const {
    const engine::LogLine& line = log_.Lines()[index];
    return "[" + std::string(engine::LogLevelName(line.level)) + "] " + line.text;
}

// Returns the index of the first match at or after from, or npos, also when from lies past the
// end. An empty text matches the first line it meets.
size_t ScriptPlayer::Search(std::string_view text, size_t from) const {
    for (size_t i = from; i < log_.Lines().size(); ++i)
        if (Printed(i).find(text) != std::string::npos) return i;
    return std::string::npos;
}

// Stores the line first so that a failure names the line passed in, and gives nullopt with the
// reason recorded when the object is missing, inactive or has no screen point.
std::optional<engine::Vector2> ScriptPlayer::PressPoint(int number, std::string_view line,
                                                        const std::string& path) {
    lineNumber_ = number;
    lineText_ = std::string(Trimmed(line));
    engine::GameObject* object = Resolve(path);
    if (!object) return std::nullopt;
    // Pressing where an inactive object last stood would press whatever is there now.
    if (!object->ActiveInHierarchy()) {
        Fail(ActivityOf(*object) + ", so it cannot be pressed");
        return std::nullopt;
    }
    std::optional<engine::Vector3> point = settings_.clickPoint(*object);
    if (!point) {
        Fail(Quote(path) + " has no screen point: no main camera sees it");
        return std::nullopt;
    }
    return engine::Vector2{point->x, point->y};
}

// Down, the held frames, up, then one more frame so that the release is processed before the next
// command. A click therefore takes two frames. The point is worked out once, so the release lands
// where the press did even if the object has moved.
bool ScriptPlayer::Press(const std::string& path, int64_t heldFrames) {
    std::optional<engine::Vector2> at = PressPoint(lineNumber_, lineText_, path);
    if (!at) return false;
    Input().Feed(engine::InputEvent::PointerDown(*at));
    if (!RunFrames(heldFrames)) return false;
    Input().Feed(engine::InputEvent::PointerUp(*at));
    return RunFrames(1);
}

ScriptPlayer::Result ScriptPlayer::Run(int number, std::string_view line, const ScriptCommand& c) {
    using engine::InputEvent;
    lineNumber_ = number;
    lineText_ = std::string(Trimmed(line));
    const std::string since = marked_ ? "since the last mark" : "since the start";
    switch (c.kind) {
        case Kind::Frames:
            return RunFrames(c.frames) ? Result::Continue : Unfinished();
        case Kind::Wait:
            return RunFrames(FramesFor(c.seconds, settings_.dt)) ? Result::Continue : Unfinished();
        case Kind::UntilLog: {
            // Each until-log looks past the line that ended the previous one, so two in a row
            // wait for two lines.
            size_t found = Search(c.subject, untilCursor_);
            // The log is searched before any frame runs, so a text that is already there succeeds
            // at once, even with `within 0`.
            int64_t limit = FramesFor(c.seconds, settings_.dt);
            for (int64_t ran = 0; found == std::string::npos && ran < limit; ++ran) {
                // Taken before the frame: the lines below this index have been searched already,
                // so only the new ones are looked at.
                size_t scanned = log_.Lines().size();
                if (!RunFrames(1)) return Unfinished();
                found = Search(c.subject, scanned);
            }
            if (found == std::string::npos)
                return Fail("no debug line containing " + Quote(c.subject) + " within " +
                            Number(c.seconds) + " s (" + std::to_string(limit) + " frames)");
            // A match at index 4 makes the next until-log start at 5.
            untilCursor_ = found + 1;
            return Result::Continue;
        }
        case Kind::Mark:
            log_.Clear();
            // Indices start over once the log is cleared; an old cursor would skip the first new
            // lines.
            untilCursor_ = 0;
            marked_ = true;
            return Result::Continue;
        case Kind::ExpectLog: {
            if (Search(c.subject, 0) != std::string::npos) return Result::Continue;
            size_t count = log_.Lines().size();
            std::string found = count == 0
                                    ? "there is no debug line " + since
                                    : std::to_string(count) + (count == 1 ? " line " : " lines ") +
                                          since + ", the last: " + Printed(count - 1);
            return Fail("no debug line contains it; " + found);
        }
        case Kind::ExpectNoLog: {
            size_t found = Search(c.subject, 0);
            if (found == std::string::npos) return Result::Continue;
            return Fail("found " + since + ": " + Printed(found));
        }
        case Kind::ExpectScene: {
            const std::string& active = engine_.GetScenes().ActiveName();
            if (active == c.subject) return Result::Continue;
            std::string what = "the active scene is " + Quote(active);
            if (engine_.GetScenes().IndexOf(c.subject) < 0)
                what += ", and there is no scene named " + Quote(c.subject) + " in the scene list";
            return Fail(what);
        }
        case Kind::ExpectActive: {
            engine::GameObject* object = Resolve(c.subject);
            if (!object) return Result::Failed;
            if (object->ActiveInHierarchy() == c.flag) return Result::Continue;
            return Fail(ActivityOf(*object));
        }
        case Kind::ExpectText: {
            engine::GameObject* object = Resolve(c.subject);
            if (!object) return Result::Failed;
            std::optional<std::string> text = WidgetText(*object);
            if (!text) return Fail(Quote(object->Path()) + " has no text widget");
            if (*text == c.text) return Result::Continue;
            return Fail(Quote(object->Path()) + " shows " + Quote(*text));
        }
        case Kind::ExpectTimescale: {
            float scale = engine_.GetClock().Scale();
            // The scale is a float: 0.1f widened to double is about 0.1000000015, so an exact
            // comparison with the script's 0.1 would fail.
            if (std::abs(static_cast<double>(scale) - c.number) <= 1e-4) return Result::Continue;
            return Fail("the time scale is " + Number(scale));
        }
        case Kind::Click:
            return Press(c.subject, 1) ? Result::Continue : Unfinished();
        case Kind::Hold: {
            // The pointer stays down for at least one frame, so `hold PATH 0` acts like a click.
            int64_t frames = std::max<int64_t>(1, FramesFor(c.seconds, settings_.dt));
            return Press(c.subject, frames) ? Result::Continue : Unfinished();
        }
        case Kind::Down:
            // Feeding runs no frame; the script needs a later line such as `frames 1` for the game
            // to act on it.
            Input().Feed(InputEvent::PointerDown({c.x, c.y}));
            return Result::Continue;
        case Kind::Move:
            Input().Feed(InputEvent::PointerMove({c.x, c.y}));
            return Result::Continue;
        case Kind::Up:
            Input().Feed(InputEvent::PointerUp({c.x, c.y}));
            return Result::Continue;
        case Kind::TouchBegin:
        case Kind::TouchMove:
        case Kind::TouchEnd: {
            // A script that touches plays on a touch screen.
            Input().SetTouchSupported(true);
            engine::Vector2 at{c.x, c.y};
            Input().Feed(c.kind == Kind::TouchBegin  ? InputEvent::TouchBegin(0, at)
                         : c.kind == Kind::TouchMove ? InputEvent::TouchMove(0, at)
                                                     : InputEvent::TouchEnd(0, at));
            return Result::Continue;
        }
        case Kind::Axis: {
            // kUntilReset in the command is an infinity; it is swapped for the input system's own
            // constant instead of being cast.
            float seconds =
                std::isfinite(c.seconds) ? static_cast<float>(c.seconds) : InputEvent::kUntilReset;
            Input().Feed(InputEvent::Axis(c.subject, static_cast<float>(c.number), seconds));
            return Result::Continue;
        }
        case Kind::Key:
            Input().Feed(c.flag ? InputEvent::KeyDown(c.subject) : InputEvent::KeyUp(c.subject));
            return Result::Continue;
        case Kind::PrefsSet:
        case Kind::PrefsSetInt: {
            if (started_) return Fail(PrefsTooLate(c.kind));
            auto* store = engine_.FindService<engine::PrefsStore>();
            if (!store) return Fail("there is no preference store");
            bool written = c.kind == Kind::PrefsSet
                               ? store->SetString(c.subject, c.text)
                               : store->SetInt(c.subject, static_cast<int32_t>(c.number));
            if (!written) return Fail("the preference store could not write " + Quote(c.subject));
            return Result::Continue;
        }
        case Kind::Screenshot:
            if (!settings_.screenshot) return Fail("this run cannot take screenshots");
            if (!settings_.screenshot(c.subject))
                return Fail("the screenshot " + Quote(c.subject) + " could not be written");
            return Result::Continue;
        case Kind::Dump: {
            std::string dump = DumpScene(engine_);
            // A print callback takes the place of the output stream for a dump without a file, and
            // gets the text without a newline.
            if (c.subject.empty() && settings_.print) {
                settings_.print(dump);
                return Result::Continue;
            }
            if (c.subject.empty()) {
                // The lines logged so far come out before it.
                engine::Log::Flush();
                std::fputs(dump.c_str(), settings_.output);
                std::fputc('\n', settings_.output);
                std::fflush(settings_.output);
                return Result::Continue;
            }
            std::ofstream file(c.subject, std::ios::binary | std::ios::trunc);
            file << dump << '\n';
            // Closing flushes the buffer, so a write that fails only then still shows in the test
            // below.
            file.close();
            if (!file) return Fail("cannot write the dump to " + Quote(c.subject));
            return Result::Continue;
        }
        case Kind::Quit:
            return Result::Quit;
    }
    return Result::Continue;
}

}  // namespace app
