#include "app/runner/runner.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "app/replay/backend_replay.h"
#include "app/replay/replay_player.h"
#include "app/runner/command_line.h"
#include "app/runner/data_dir.h"
#include "app/runner/frame_step.h"
#include "app/runner/game_backend.h"
#include "app/runner/game_setup.h"
#include "app/runner/installation_id.h"
#include "app/runner/printable_text.h"
#include "app/runner/run_files.h"
#include "app/runner/stop_signals.h"
#include "app/script/script_player.h"
#include "app/script/script_reader.h"
#include "platform/ads/ad_settings_file.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/desktop_session.h"
#include "platform/device/device_service.h"
#include "platform/prefs/background_prefs_store.h"
#include "platform/prefs/memory_prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/render/screen.h"

namespace app {

namespace {

constexpr const char* kLogFile = "game.log";
constexpr const char* kPreviousLogFile = "game.previous.log";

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

// The most bytes ads.json may have: more is no settings file.
constexpr std::uintmax_t kAdSettingsLimit = 1 << 20;

// The option's error line when a file the run writes cannot take it; "" when all can.
std::string RefusedTargets(const LaunchOptions& o) {
    const std::vector<std::filesystem::path> reads = {o.script == "-" ? std::string() : o.script,
                                                      o.replay, o.adsConfig};
    const std::pair<const char*, const std::string&> targets[] = {{"--record", o.record},
                                                                  {"--screenshot", o.screenshot}};
    for (const auto& [option, path] : targets) {
        if (path.empty()) continue;
        if (std::string why = RefusedTarget(path, reads); !why.empty())
            return std::string(option) + ": '" + Printable(path, 200) + "' " + why;
    }
    auto same = [](const std::filesystem::path& a, const std::filesystem::path& b) {
        return std::filesystem::absolute(a).lexically_normal() ==
               std::filesystem::absolute(b).lexically_normal();
    };
    if (!o.record.empty() && !o.screenshot.empty() &&
        (same(o.record, o.screenshot) || !RefusedTarget(o.record, {o.screenshot}).empty()))
        return "--record and --screenshot: '" + Printable(o.record, 200) +
               "' cannot be both the recording and the screenshot";
    return {};
}

// The test ads' settings: the file, unless it is no file to read (one error line, defaults).
engine::AdTestConfig AdSettings(const std::filesystem::path& file, bool required) {
    if (std::string why = RefusedSource(file, kAdSettingsLimit); !why.empty()) {
        engine::Log::Error("ad settings '" + Printable(file.string(), 200) + "': " + why +
                           "; test ads keep their defaults");
        return {};
    }
    return engine::LoadAdSettings(file, required);
}

// The game asked to quit (the exit panel's yes button).
bool QuitRequested(engine::Engine& engine) {
    auto* device = engine.FindService<engine::DeviceService>();
    return device && device->QuitRequested();
}

// Ends a run that a signal interrupted: the line that says so, and the signal's exit status.
int Stopped() {
    engine::Log::Info("stopped");
    return StopSignals::ExitStatus();
}

// Runs without a script: `limit` frames, or without one until the window closes (headless:
// paced to real time until interrupted), or the game quits. With --screenshot, the frame
// asked for (default: the last) is written: a limit before it is raised to it.
int RunFrames(const LaunchOptions& o, engine::Engine& engine, engine::DesktopSession& desktop,
              std::optional<int64_t> limit, const FrameStep& step) {
    std::optional<int64_t> shotAt;
    if (!o.screenshot.empty()) {
        shotAt = o.screenshotFrame.value_or(limit.value_or(1));
        limit = std::max(limit.value_or(*shotAt), *shotAt);
    }
    const bool paced = !limit && !desktop.HasWindow();
    if (paced) engine::Log::Info("running until interrupted (Ctrl-C)");
    const auto pace = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(o.dt));
    auto next = std::chrono::steady_clock::now();
    bool shotTaken = false;
    for (int64_t n = 0; !limit || n < *limit; ++n) {
        if (StopSignals::Received()) return Stopped();
        if (desktop.QuitRequested() || QuitRequested(engine)) break;
        desktop.Pump();
        step(desktop.NextDelta());
        if (shotAt && n + 1 == *shotAt) {
            if (!desktop.Screenshot(o.screenshot)) return 1;
            shotTaken = true;
        }
        if (paced) std::this_thread::sleep_until(next += pace);
    }
    // A run that ended before the frame asked for leaves its last one.
    if (shotAt && !shotTaken && !desktop.Screenshot(o.screenshot)) return 1;
    return 0;
}

// Plays a control script, one line at a time as it comes; `start` builds the first scene.
class ScriptRun {
  public:
    ScriptRun(ScriptPlayer& player, engine::Engine& engine, std::string firstScene,
              std::function<void()> onStart)
        : player_(player),
          engine_(engine),
          firstScene_(std::move(firstScene)),
          onStart_(std::move(onStart)) {}

    // Continue, Quit or Failed, as the player says.
    ScriptPlayer::Result Line(int number, const std::string& text) {
        ParsedScriptLine parsed = ParseScriptLine(text);
        if (parsed.command && !ActsBeforeFirstFrame(parsed.command->kind)) Start();
        return player_.RunLine(number, text);
    }
    // The preference lines are done: build the first scene.
    void Start() {
        if (player_.Started()) return;
        if (onStart_) onStart_();
        engine_.GetScenes().LoadNow(firstScene_);
        player_.MarkStarted();
    }

  private:
    ScriptPlayer& player_;
    engine::Engine& engine_;
    std::string firstScene_;
    std::function<void()> onStart_;
};

bool ReadScript(const std::string& file, std::vector<std::string>& lines) {
    std::error_code notThere;
    if (std::filesystem::is_directory(file, notThere)) {
        engine::Log::Error("--script: '" + Printable(file, 200) +
                           "' is a directory; give a script file");
        return false;
    }
    if (std::string why = RefusedSource(file); !why.empty()) {
        engine::Log::Error("--script: '" + Printable(file, 200) + "' " + why);
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("--script: cannot read the script '" + Printable(file, 200) +
                           "': " + std::strerror(errno));
        return false;
    }
    return ReadScriptLines(in, lines);
}

int PlayScript(const LaunchOptions& o, engine::Engine& engine, engine::DesktopSession& desktop,
               const std::string& firstScene, std::optional<int64_t> limit,
               std::istream& scriptInput, const FrameStep& step, std::function<void()> onStart) {
    ScriptPlayer::Settings settings;
    settings.dt = o.dt;
    settings.frameLimit = limit;
    settings.stopRequested = [] { return StopSignals::Received() != 0; };
    settings.screenshot = [&desktop](const std::string& path) { return desktop.Screenshot(path); };
    // --screenshot with --at-frame: taken once that many frames have run.
    settings.beforeFrame = [&desktop, &o, framesRun = int64_t{0}]() mutable {
        if (o.screenshotFrame && framesRun == *o.screenshotFrame && !o.screenshot.empty())
            desktop.Screenshot(o.screenshot);
        ++framesRun;
        desktop.Pump();
    };
    settings.runFrame = step;
    ScriptPlayer player(engine, settings);
    ScriptRun run(player, engine, firstScene, std::move(onStart));
    ScriptPlayer::Result result = ScriptPlayer::Result::Continue;
    if (o.script == "-") {
        // Line by line as they arrive; every command's output is flushed before the next read.
        ScriptLines source(scriptInput);
        for (std::string line; result == ScriptPlayer::Result::Continue && source.Next(line);) {
            result = run.Line(source.Number(), line);
            engine::Log::Flush();
        }
        if (!source.Error().empty()) {
            engine::Log::Error(source.Error());
            return 1;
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
    if (StopSignals::Received()) return Stopped();
    run.Start();
    engine::Log::Info("script finished: every expectation held (" +
                      std::to_string(player.FramesRun()) + " frames)");
    return 0;
}

// Plays a replay into the engine, from its first scene to where the recording ended; with
// --screenshot, the frame asked for (default: the last).
int PlayReplay(const LaunchOptions& o, const Replay& replay, engine::Engine& engine,
               engine::DesktopSession& desktop, const std::string& firstScene,
               std::optional<int64_t> limit, const FrameStep& step) {
    if (!replay.complete)
        engine::Log::Warning(std::string(replay.lastLineCut
                                             ? "the replay's last line is cut short and it stops "
                                               "without its end line"
                                             : "the replay stops without its end line") +
                             " (the run that recorded it did not finish): playing the " +
                             std::to_string(replay.frames.size()) + " frames it holds");
    engine.GetScenes().LoadNow(firstScene);
    ReplayPlayer::Settings settings;
    settings.runFrame = step;
    settings.frameLimit = limit;
    settings.stopRequested = [&desktop] {
        return StopSignals::Received() != 0 || desktop.QuitRequested();
    };
    settings.beforeFrame = [&desktop, &o, framesRun = int64_t{0}]() mutable {
        if (o.screenshotFrame && framesRun == *o.screenshotFrame && !o.screenshot.empty())
            desktop.Screenshot(o.screenshot);
        ++framesRun;
        desktop.Pump();
    };
    ReplayPlayer player(engine, settings);
    int64_t played = player.Play(replay);
    if (StopSignals::Received()) return Stopped();
    engine::Log::Info("replay finished: " + std::to_string(played) + " frames of " +
                      std::to_string(replay.frames.size()) + " played");
    if (!o.screenshot.empty() && !o.screenshotFrame && !desktop.Screenshot(o.screenshot)) return 1;
    return 0;
}

// The run, from its options to its exit status; signals are already caught.
int Run(const std::vector<std::string>& args, std::istream& scriptInput) {
    CommandLine command = ParseCommandLine(args);
    if (!command.error.empty()) {
        engine::Log::Error(command.error);
        return 2;
    }
    LaunchOptions o = command.options;
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (std::string refused = RefusedTargets(o); !refused.empty()) {
        engine::Log::Error(refused);
        return 2;
    }
    std::optional<Replay> replay;
    if (!o.replay.empty()) {
        ReplayReading reading = ReadReplayFile(o.replay);
        if (!reading.replay) {
            engine::Log::Error("--replay: " + reading.error);
            return 1;
        }
        replay = std::move(reading.replay);
        ApplyReplayOptions(replay->header, o);
    }

    std::filesystem::path dataDir =
        o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir);
    if (dataDir.empty()) {
        engine::Log::Error("no data directory: set HOME or XDG_DATA_HOME, or give --data-dir");
        return 1;
    }
    engine::Log::FlushOnFatalSignals();
    // Why the data directory cannot keep what this run writes there; "" when it can.
    std::string unwritable = CreateDataDir(dataDir);
    std::optional<engine::FileLogSink> logFile;
    std::optional<SinkGuard> logFileGuard;
    std::unique_ptr<engine::SqlitePrefsStore> file;
    bool keepsProgress = false;
    if (unwritable.empty()) {
        // The log of the run before this one stays beside it. A log that is no file (a FIFO
        // would hold the start up for ever) is not opened.
        const std::string irregularLog = RefusedTarget(dataDir / kLogFile, {});
        if (irregularLog.empty()) {
            logFile.emplace(dataDir / kLogFile, dataDir / kPreviousLogFile);
            logFileGuard.emplace(*logFile);
        }
        file = std::make_unique<engine::SqlitePrefsStore>(dataDir);
        keepsProgress = file->IsPersistent();
        if (!keepsProgress) unwritable = std::string("cannot open ") + file->kFileName;
        if (!logFile || !logFile->IsOpen())
            unwritable += (unwritable.empty() ? "cannot open " : " or ") + std::string(kLogFile);
        if (!irregularLog.empty()) unwritable += ", which " + irregularLog;
    }

    std::unique_ptr<engine::PrefsStore> prefs;
    engine::BackgroundPrefsStore* saves = nullptr;
    if (replay) {
        // A replay starts from the recorded preferences, and leaves the data directory's alone.
        prefs = ReplayPrefs(replay->header);
    } else if (keepsProgress) {
        // The frames never wait on the file: its writes go to a thread of their own.
        auto background = std::make_unique<engine::BackgroundPrefsStore>(std::move(file));
        saves = background.get();
        prefs = std::move(background);
    } else if (file) {
        prefs = std::move(file);
    } else {
        prefs = std::make_unique<engine::MemoryPrefsStore>();
    }

    engine::Engine engine;
    if (o.portrait) engine::Screen::Of(engine).SetSize(720, 1280);
    // No live ad network can be reached: test ads, as the settings and options say.
    engine::AdTestConfig ads = o.adsConfig.empty()
                                   ? AdSettings(dataDir / engine::kAdSettingsFile, false)
                                   : AdSettings(o.adsConfig, true);
    engine::ApplyOverrides(ads, o.ads);
    if (replay) ads = replay->header.ads;
    std::string firstScene = SetUpGame(engine, std::move(prefs), ads, o);
    if (firstScene.empty()) return 1;

    engine::DesktopSession desktop(engine, {o.headless, o.portrait, o.dt, o.quality, !replay});
    if (!unwritable.empty()) {
        std::string dir = Printable(dataDir.string(), 200);
        std::string problem =
            "the data directory '" + dir + "' cannot be written (" + unwritable + ")";
        // Nobody would see that a run without a window lost its progress and log.
        if (!desktop.HasWindow()) {
            engine::Log::Error(problem + ": give --data-dir a directory this run can write");
            return 1;
        }
        engine::Log::Warning(
            problem + (keepsProgress ? ": the log is not kept" : ": progress will not be kept"));
        if (!keepsProgress)
            desktop.ShowNotice("Progress will not be kept: " + dir + " cannot be written");
    }
    std::optional<ReplayRecorder> recorder;
    if (!o.record.empty()) {
        recorder.emplace(engine, o.record);
        if (!recorder->IsOpen()) return 1;
    }
    if (replay && !replay->header.backendOffline)
        InstallReplayBackend(engine, replay->answers);
    else if (replay || o.backendOffline)
        InstallOfflineBackend(engine);
    else
        InstallBackend(engine, o.backend, dataDir, keepsProgress);
    if (recorder && !o.backendOffline) recorder->TapBackend();
    std::optional<int64_t> limit = o.frames;
    if (o.seconds) limit = ScriptPlayer::FramesFor(*o.seconds, o.dt);

    FrameStep step{engine};
    std::optional<SaveNotice> saveNotice;
    if (saves) {
        saveNotice.emplace(*saves, [&desktop](std::string text) { desktop.ShowNotice(text); });
        step.saves = &*saveNotice;
    }
    auto play = [&]() -> int {
        if (o.frameStats) step.stats = &engine.SetService(std::make_unique<FrameStats>(engine));
        if (replay) return PlayReplay(o, *replay, engine, desktop, firstScene, limit, step);
        if (recorder) step.recorder = &*recorder;
        if (keepsProgress) RestoreInstallationId(engine, dataDir);
        auto beginRecording = [&] {
            if (keepsProgress) KeepInstallationId(engine, dataDir);
            if (recorder)
                recorder->Begin(
                    {{}, o.scene, o.mode, o.level, o.dt, o.portrait, o.backendOffline, ads, {}});
        };

        if (!o.script.empty()) {
            int status = PlayScript(o, engine, desktop, firstScene, limit, scriptInput, step,
                                    beginRecording);
            if (!StopSignals::Received() && !o.screenshot.empty() && !o.screenshotFrame &&
                !desktop.Screenshot(o.screenshot))
                return 1;
            return status;
        }
        beginRecording();
        engine.GetScenes().LoadNow(firstScene);
        return RunFrames(o, engine, desktop, limit, step);
    };
    int status = FinishSaves(saves, play());
    // A recording that could not be written whole fails the run that made it.
    if (recorder && !recorder->Finish() && status == 0) status = 1;
    return status;
}

}  // namespace

int RunGame(const std::vector<std::string>& args, std::istream& scriptInput) {
    engine::StreamLogSink console(stdout);
    SinkGuard consoleGuard(console);
    // From the start to the end: a signal while the run starts or ends stops it the same way.
    StopSignals stopSignals;
    const int status = Run(args, scriptInput);
    // A signal that came after the run's last look at it, or on a way out that never looks.
    if (StopSignals::Received() && status != StopSignals::ExitStatus()) return Stopped();
    return status;
}

}  // namespace app
