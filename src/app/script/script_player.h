#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/script/script_parser.h"
#include "platform/core/log.h"
#include "platform/math/vector.h"

namespace engine {
class Engine;
class GameObject;
class InputSystem;
}  // namespace engine

namespace app {

// Plays control-script commands against a running engine: steps frames, feeds input and
// checks expectations over the debug log (every line since it was created) and the scene.
class ScriptPlayer {
  public:
    using PointFinder = std::function<std::optional<engine::Vector3>(const engine::GameObject&)>;
    struct Settings {
        double dt = 1.0 / 60;
        // The most frames the player may run in all; reaching it fails the running line.
        std::optional<int64_t> frameLimit;
        // Where click and hold press for an object.
        PointFinder clickPoint;
        // Where `dump` without a file writes.
        std::FILE* output = stdout;
        // Takes the line of a `dump` without a file instead of `output`, when set.
        std::function<void(const std::string&)> print;
        // Writes the picture to a PNG file; false when it could not (it logs why). Unset:
        // screenshots are refused.
        std::function<bool(const std::string&)> screenshot;
        // Runs before every frame the script steps (the window takes its events).
        std::function<void()> beforeFrame;
        // Runs one frame of the given real delta (default: the engine's Frame).
        std::function<void(double)> runFrame;
        // Asked before every frame; true stops the script (Stopped) before that frame.
        std::function<bool()> stopRequested;
    };
    // Stopped: stopRequested said so (the run was interrupted).
    enum class Result { Continue, Quit, Failed, Stopped };

    // Starts capturing debug lines at once: create it before the first scene loads.
    ScriptPlayer(engine::Engine& engine, Settings settings);

    // Runs one command of line `number`. Failed leaves the reason in Failure().
    Result Run(int number, std::string_view line, const ScriptCommand& command);
    // Parses and runs one line; blank lines and comments continue.
    Result RunLine(int number, std::string_view line);
    // Where `click` and `hold` of `path` (in line `number`) press, in screen pixels from the
    // bottom-left, without pressing; nothing, with Failure() saying why, when no object
    // matches, it is inactive or no camera sees it.
    std::optional<engine::Vector2> PressPoint(int number, std::string_view line,
                                              const std::string& path);

    // From now on prefs-set and prefs-set-int are refused: the first scene is built.
    void MarkStarted() { started_ = true; }
    bool Started() const { return started_; }

    // "script line N: TEXT -> what was found instead".
    const std::string& Failure() const { return failure_; }
    int64_t FramesRun() const { return framesRun_; }

    // The failure message of a line: "script line N: TEXT -> what".
    static std::string FailureText(int number, std::string_view line, std::string_view what);
    // Why a preference line after the start fails.
    static std::string PrefsTooLate(ScriptCommandKind kind);
    // Frames that `wait SECONDS` runs: whole frames of dt covering the time, 0 for 0.
    static int64_t FramesFor(double seconds, double dt);

  private:
    Result Fail(std::string what);
    // Runs `count` frames; false when the run's frame limit (after Fail) or a stop request
    // ends them first.
    bool RunFrames(int64_t count);
    // The result of a line whose frames did not all run.
    Result Unfinished() const { return stopped_ ? Result::Stopped : Result::Failed; }
    bool Press(const std::string& path, int64_t heldFrames);
    engine::GameObject* Resolve(const std::string& path);
    std::string Printed(size_t index) const;
    // The first captured line from `from` on containing `text`, or npos.
    size_t Search(std::string_view text, size_t from) const;
    engine::InputSystem& Input();

    engine::Engine& engine_;
    Settings settings_;
    engine::LogCapture log_;
    size_t untilCursor_ = 0;
    bool marked_ = false;
    bool started_ = false;
    bool stopped_ = false;
    int64_t framesRun_ = 0;
    int lineNumber_ = 0;
    std::string lineText_;
    std::string failure_;
};

}  // namespace app
