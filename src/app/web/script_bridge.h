#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector.h"

namespace engine {
class Engine;
}

namespace app {

// The control-script language on a page whose frames the browser runs: one line at a time
// against the running game, through the same parser and player as `--script`, answered with
// what the desktop prints for it. A line that runs frames (frames, wait, until-log, click,
// hold) is refused by Run: whoever drives the page waits, presses and watches between the
// browser's frames, asking Locate where a click or hold lands and Await whether an until-log
// line has come.
class ScriptBridge {
  public:
    // The most log lines kept between two answers: the newest.
    static constexpr size_t kKeptLogLines = 10000;
    // Refused: the line runs frames. Pending: Await's line has not come yet.
    enum class Status { Continue, Failed, Refused, Pending, Quit };
    struct Answer {
        Status status = Status::Continue;
        // The log's lines since the previous answer, as the desktop prints them ("[info]
        // TEXT"; the newest kKeptLogLines, after a warning line counting the rest), then the
        // line's own: a dump's JSON, or "[error] script line N: ..." when it
        // failed or was refused.
        std::vector<std::string> lines;
        // Locate's press point, in screen pixels from the bottom-left.
        std::optional<engine::Vector2> point;
    };

    // Starts keeping the log's lines at once: create it before the first scene loads. The
    // game's first scene is built by its own start, so prefs-set lines come too late here.
    explicit ScriptBridge(engine::Engine& engine);
    ~ScriptBridge();
    ScriptBridge(const ScriptBridge&) = delete;
    ScriptBridge& operator=(const ScriptBridge&) = delete;

    // Runs line `number` when it runs no frames; blank lines and comments continue.
    Answer Run(int number, std::string_view line);
    // For a click or hold line: where it presses, checked as the player checks a press.
    Answer Locate(int number, std::string_view line);
    // For an until-log line: Continue once its text is in a line logged after the one the
    // previous until-log found (that line then counts as found), else Pending; with `last`
    // (its time is up) a failure instead.
    Answer Await(int number, std::string_view line, bool last);

    // "continue", "failed", "refused", "pending" or "quit".
    static std::string_view StatusName(Status status);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace app
