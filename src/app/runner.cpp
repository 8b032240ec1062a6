#include "app/runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <memory>
#include <thread>

#include "app/command_line.h"
#include "app/data_dir.h"
#include "app/scenes.h"
#include "app/script_player.h"
#include "app/text_numbers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/desktop_session.h"
#include "platform/device/device_service.h"
#include "platform/input/input_system.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"

namespace app {

namespace {

constexpr const char* kLogFile = "game.log";
constexpr const char* kPreviousLogFile = "game.previous.log";

volatile std::sig_atomic_t stopRequested = 0;
extern "C" void RequestStop(int) {
    stopRequested = 1;
}

// Registers a sink for the life of the guard.
class SinkGuard {
  public:
    explicit SinkGuard(engine::LogSink& sink) : sink_(sink) { engine::Log::AddSink(&sink_); }
    ~SinkGuard() { engine::Log::RemoveSink(&sink_); }
    SinkGuard(const SinkGuard&) = delete;
    SinkGuard& operator=(const SinkGuard&) = delete;

  private:
    engine::LogSink& sink_;
};

// The scene a run starts with: a name of the scene list or a position in it; "" when there
// is no such scene (after an error line naming the choices).
std::string FirstScene(engine::SceneManager& scenes, const std::string& asked) {
    if (asked.empty()) return scenes.NameAt(0);
    if (scenes.IndexOf(asked) >= 0) return asked;
    if (std::optional<int64_t> index = ParseWhole(asked);
        index && *index >= 0 && *index < scenes.Count())
        return scenes.NameAt(static_cast<int>(*index));
    std::string known;
    for (int i = 0; i < scenes.Count(); ++i) known += (i ? ", " : "") + scenes.NameAt(i);
    engine::Log::Error("--scene: there is no scene named '" + asked + "' and no position " +
                       "of that number in the scene list (" + known + ")");
    return {};
}

// Runs without a script: `limit` frames, or paced to real time until interrupted.
// The game asked to quit (the exit panel's yes button).
bool QuitRequested(engine::Engine& engine) {
    auto* device = engine.FindService<engine::DeviceService>();
    return device && device->QuitRequested();
}

void RunFrames(engine::Engine& engine, double dt, std::optional<int64_t> limit) {
    if (limit) {
        for (int64_t i = 0; i < *limit && !QuitRequested(engine); ++i) engine.Frame(dt);
        return;
    }
    engine::Log::Info("running until interrupted (Ctrl-C)");
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    auto next = std::chrono::steady_clock::now();
    const auto step = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(dt));
    while (!stopRequested && !QuitRequested(engine)) {
        engine.Frame(dt);
        next += step;
        std::this_thread::sleep_until(next);
    }
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    engine::Log::Info("stopped");
}

// Plays a control script, one line at a time as it comes; `start` builds the first scene.
class ScriptRun {
  public:
    ScriptRun(ScriptPlayer& player, engine::Engine& engine, std::string firstScene)
        : player_(player), engine_(engine), firstScene_(std::move(firstScene)) {}

    // Continue, Quit or Failed, as the player says.
    ScriptPlayer::Result Line(int number, const std::string& text) {
        ParsedScriptLine parsed = ParseScriptLine(text);
        if (parsed.command && !ActsBeforeFirstFrame(parsed.command->kind)) Start();
        return player_.RunLine(number, text);
    }
    // The preference lines are done: build the first scene.
    void Start() {
        if (player_.Started()) return;
        engine_.GetScenes().LoadNow(firstScene_);
        player_.MarkStarted();
    }

  private:
    ScriptPlayer& player_;
    engine::Engine& engine_;
    std::string firstScene_;
};

// Reads the whole file and checks every line before any frame runs, so a typo late in a
// long script fails at once. Returns false (after the error line) when it does not read.
bool ReadScript(const std::string& file, std::vector<std::string>& lines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("--script: cannot read the script '" + file + "'");
        return false;
    }
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    bool othersSeen = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        int number = static_cast<int>(i + 1);
        ParsedScriptLine parsed = ParseScriptLine(lines[i]);
        std::string error = parsed.error;
        if (error.empty() && parsed.command) {
            bool early = ActsBeforeFirstFrame(parsed.command->kind);
            if (early && othersSeen) error = ScriptPlayer::PrefsTooLate(parsed.command->kind);
            othersSeen = othersSeen || !early;
        }
        if (!error.empty()) {
            engine::Log::Error(ScriptPlayer::FailureText(number, lines[i], error));
            return false;
        }
    }
    return true;
}

int PlayScript(const LaunchOptions& o, engine::Engine& engine, engine::DesktopSession& desktop,
               const std::string& firstScene, std::optional<int64_t> limit,
               std::istream& scriptInput) {
    ScriptPlayer::Settings settings;
    settings.dt = o.dt;
    settings.frameLimit = limit;
    settings.screenshot = [&desktop](const std::string& path) { return desktop.Screenshot(path); };
    // --screenshot with --at-frame: taken once that many frames have run.
    settings.beforeFrame = [&desktop, &o, framesRun = int64_t{0}]() mutable {
        if (o.screenshotFrame && framesRun == *o.screenshotFrame && !o.screenshot.empty())
            desktop.Screenshot(o.screenshot);
        ++framesRun;
        desktop.Pump();
    };
    ScriptPlayer player(engine, settings);
    ScriptRun run(player, engine, firstScene);
    ScriptPlayer::Result result = ScriptPlayer::Result::Continue;
    if (o.script == "-") {
        // Line by line as they arrive; every command's output is flushed before the next read.
        std::string line;
        for (int number = 1;
             result == ScriptPlayer::Result::Continue && std::getline(scriptInput, line);
             ++number) {
            result = run.Line(number, line);
            engine::Log::Flush();
        }
    } else {
        std::vector<std::string> lines;
        if (!ReadScript(o.script, lines)) return 1;
        for (size_t i = 0; i < lines.size() && result == ScriptPlayer::Result::Continue; ++i)
            result = run.Line(static_cast<int>(i + 1), lines[i]);
    }
    if (result == ScriptPlayer::Result::Failed) {
        engine::Log::Error(player.Failure());
        return 1;
    }
    run.Start();
    engine::Log::Info("script finished: every expectation held (" +
                      std::to_string(player.FramesRun()) + " frames)");
    return 0;
}

}  // namespace

int RunGame(const std::vector<std::string>& args, std::istream& scriptInput) {
    engine::StreamLogSink console(stdout);
    SinkGuard consoleGuard(console);

    CommandLine command = ParseCommandLine(args);
    if (!command.error.empty()) {
        engine::Log::Error(command.error);
        return 2;
    }
    const LaunchOptions& o = command.options;
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }

    std::filesystem::path dataDir =
        o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
    if (dataDir.empty()) {
        engine::Log::Error("no data directory: set HOME or XDG_DATA_HOME, or give --data-dir");
        return 1;
    }
    if (std::string why = CreateDataDir(dataDir); !why.empty()) {
        engine::Log::Error("cannot use the data directory '" + dataDir.string() + "': " + why);
        return 1;
    }
    // The log of the run before this one stays beside it.
    engine::FileLogSink logFile(dataDir / kLogFile, dataDir / kPreviousLogFile);
    SinkGuard logFileGuard(logFile);
    engine::Log::FlushOnFatalSignals();
    if (!logFile.IsOpen())
        engine::Log::Warning("cannot write the log file '" + (dataDir / kLogFile).string() + "'");

    engine::Engine engine;
    engine.System<engine::InputSystem>();
    engine.System<engine::UIEventSystem>();
    if (o.portrait) engine::Screen::Of(engine).SetSize(720, 1280);
    engine.SetService<engine::PrefsStore>(std::make_unique<engine::SqlitePrefsStore>(dataDir));
    RegisterScenes(engine.GetScenes(), o);
    std::string firstScene = FirstScene(engine.GetScenes(), o.scene);
    if (firstScene.empty()) return 1;

    engine::DesktopSession desktop(engine, {o.headless, o.portrait, o.dt});
    std::optional<int64_t> limit = o.frames;
    if (o.seconds) limit = ScriptPlayer::FramesFor(*o.seconds, o.dt);

    if (!o.script.empty()) {
        int status = PlayScript(o, engine, desktop, firstScene, limit, scriptInput);
        if (!o.screenshot.empty() && !o.screenshotFrame && !desktop.Screenshot(o.screenshot))
            return 1;
        return status;
    }
    engine.GetScenes().LoadNow(firstScene);
    if (!o.screenshot.empty()) {
        // A picture of one frame: the one asked for, or the last of the run.
        int64_t at = o.screenshotFrame.value_or(limit.value_or(1));
        for (int64_t i = 0; i < at; ++i) {
            desktop.Pump();
            engine.Frame(desktop.NextDelta());
        }
        if (!desktop.Screenshot(o.screenshot)) return 1;
        for (int64_t i = at; limit && i < *limit; ++i) engine.Frame(desktop.NextDelta());
        return 0;
    }
    if (desktop.HasWindow()) {
        for (int64_t n = 0;
             !desktop.QuitRequested() && !QuitRequested(engine) && (!limit || n < *limit); ++n) {
            desktop.Pump();
            engine.Frame(desktop.NextDelta());
        }
        return 0;
    }
    RunFrames(engine, o.dt, limit);
    return 0;
}

}  // namespace app
