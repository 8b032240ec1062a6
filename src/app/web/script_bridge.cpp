/*
 * Runs control-script lines one at a time against a live engine and answers each with the log
 * gathered since the previous answer. Impl pairs a log sink with a player, and the player's
 * printed output goes into the same sink, so both stay in order. Run, Locate and Await all end in
 * Done, which empties the sink into the answer; each line is therefore handed out once.
 */
#include "app/web/script_bridge.h"

#include <cstdio>
#include <deque>
#include <string>
#include <utility>

#include "app/script/script_parser.h"
#include "app/script/script_player.h"
#include "platform/core/log.h"

namespace app {

namespace {

using Status = ScriptBridge::Status;

// Every log line as the desktop prints it, kept until the next answer takes it. Every
// player's page has the bridge and most never read it, so only the newest kKept lines wait;
// an answer after a longer silence starts by saying how many went.
class AnswerLines final : public engine::LogSink {
  public:
    AnswerLines() { engine::Log::AddSink(this); }
    ~AnswerLines() override { engine::Log::RemoveSink(this); }
    // The log is given this object's address, so a copy would not be registered itself.
    AnswerLines(const AnswerLines&) = delete;
    AnswerLines& operator=(const AnswerLines&) = delete;

    void Write(engine::LogLevel level, std::string_view text) override {
        Add("[" + std::string(engine::LogLevelName(level)) + "] " + std::string(text));
    }
    void Add(std::string line) {
        if (lines_.size() == ScriptBridge::kKeptLogLines) {
            lines_.pop_front();
            ++dropped_;
        }
        lines_.push_back(std::move(line));
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        // One more than the kept lines, for the warning that may come first.
        taken.reserve(lines_.size() + 1);
        if (dropped_)
            taken.push_back("[warning] " + std::to_string(dropped_) +
                            " earlier log lines were not kept");
        for (std::string& line : lines_) taken.push_back(std::move(line));
        lines_.clear();
        // Starts the count again, so each warning covers only what was lost since the previous
        // answer.
        dropped_ = 0;
        return taken;
    }

  private:
    std::deque<std::string> lines_;
    size_t dropped_ = 0;
};

}  // namespace

struct ScriptBridge::Impl {
    // Settings() here is the member function below, not the player's type. It runs while Impl is
    // being built, but only stores `this` in the callback, and `out` already exists by then.
    explicit Impl(engine::Engine& engine) : player(engine, Settings()) { player.MarkStarted(); }

    ScriptPlayer::Settings Settings() {
        ScriptPlayer::Settings settings;
        settings.print = [this](const std::string& line) { out.Add(line); };
        return settings;
    }

    // The error is added last, so it follows the log lines that led to it. It goes straight to
    // `out` and not through the log, so other sinks don't get it.
    Answer Done(Status status, std::string error = {}) {
        if (!error.empty()) out.Add("[error] " + error);
        return Answer{status, out.Take(), std::nullopt};
    }
    Answer Failed(int number, std::string_view line, std::string_view what) {
        return Done(Status::Failed, ScriptPlayer::FailureText(number, line, what));
    }

    // Declared first: the player's capture and the answers start together.
    AnswerLines out;
    // Being the last member it is destroyed first, so its print callback never outlives `out`.
    ScriptPlayer player;
};

ScriptBridge::ScriptBridge(engine::Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
ScriptBridge::~ScriptBridge() = default;

std::string_view ScriptBridge::StatusName(Status status) {
    switch (status) {
        case Status::Continue:
            return "continue";
        case Status::Failed:
            return "failed";
        case Status::Refused:
            return "refused";
        case Status::Pending:
            return "pending";
        case Status::Quit:
            return "quit";
    }
    return "failed";
}

ScriptBridge::Answer ScriptBridge::Run(int number, std::string_view line) {
    ParsedScriptLine parsed = ParseScriptLine(line);
    // Checked before the player sees the line, so a refused line steps no frames and presses
    // nothing.
    if (parsed.command && RunsFrames(parsed.command->kind))
        return impl_->Done(
            Status::Refused,
            ScriptPlayer::FailureText(number, line,
                                      std::string(ScriptCommandName(parsed.command->kind)) +
                                          " runs frames, and on a page the browser runs them: "
                                          "wait, press and watch the log between them"));
    switch (impl_->player.RunLine(number, line)) {
        case ScriptPlayer::Result::Continue:
            return impl_->Done(Status::Continue);
        case ScriptPlayer::Result::Quit:
            return impl_->Done(Status::Quit);
        case ScriptPlayer::Result::Failed:
        // Stopped comes from stopRequested, which Settings() leaves unset; it shares the failure
        // path so that the switch covers each Result.
        case ScriptPlayer::Result::Stopped:
            break;
    }
    return impl_->Done(Status::Failed, impl_->player.Failure());
}

ScriptBridge::Answer ScriptBridge::Locate(int number, std::string_view line) {
    ParsedScriptLine parsed = ParseScriptLine(line);
    if (!parsed.error.empty()) return impl_->Failed(number, line, parsed.error);
    if (!parsed.command || (parsed.command->kind != ScriptCommandKind::Click &&
                            parsed.command->kind != ScriptCommandKind::Hold))
        return impl_->Failed(number, line, "only a click or hold line has a press point");
    std::optional<engine::Vector2> at =
        impl_->player.PressPoint(number, line, parsed.command->subject);
    if (!at) return impl_->Done(Status::Failed, impl_->player.Failure());
    Answer answer = impl_->Done(Status::Continue);
    // Done leaves the point empty, so it is filled in afterwards.
    answer.point = at;
    return answer;
}

ScriptBridge::Answer ScriptBridge::Await(int number, std::string_view line, bool last) {
    ParsedScriptLine parsed = ParseScriptLine(line);
    if (!parsed.error.empty()) return impl_->Failed(number, line, parsed.error);
    if (!parsed.command || parsed.command->kind != ScriptCommandKind::UntilLog)
        return impl_->Failed(number, line, "only an until-log line is awaited");
    // The player's own until-log over no frames: one look past the previous one's line.
    ScriptCommand now = *parsed.command;
    // FramesFor gives 0 frames for 0 seconds, so the player looks at the log without stepping the
    // engine. The copy leaves the parsed time intact for the message below.
    now.seconds = 0;
    if (impl_->player.Run(number, line, now) == ScriptPlayer::Result::Continue)
        return impl_->Done(Status::Continue);
    // A pending answer has also emptied the sink, so a caller that polls must keep the lines of
    // each answer.
    if (!last) return impl_->Done(Status::Pending);
    char seconds[32];
    // %g drops trailing zeros: 5.0 prints as "5" and 2.50 as "2.5".
    std::snprintf(seconds, sizeof seconds, "%g", parsed.command->seconds);
    return impl_->Failed(
        number, line, "no debug line containing \"" + now.subject + "\" within " + seconds + " s");
}

}  // namespace app
