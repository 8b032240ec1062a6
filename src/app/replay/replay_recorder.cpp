/*
 * Gathers input through taps on the input and UI systems into pending_, which BeforeFrame
 * completes, writes as one line and empties. Backend answers bypass pending_ and are written as
 * they arrive, between the frame lines. Nothing is recorded until Begin has run, and Finish takes
 * the input taps off again. After a failed write, failed_ silences the later ones.
 */
#include "app/replay/replay_recorder.h"

#include <cerrno>
#include <cstring>

#include "app/replay/backend_replay.h"
#include "app/runner/atomic_file.h"
#include "app/runner/build_identity.h"
#include "app/runner/printable_text.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/screen.h"
#include "platform/ui/ui_event_system.h"

namespace app {

ReplayRecorder::ReplayRecorder(engine::Engine& engine, const std::string& path)
    : engine_(engine), path_(path), written_(TemporaryBeside(path)) {
    // Binary mode keeps each line end a single '\n' on every platform.
    file_ = std::fopen(written_.c_str(), "wb");
    if (!file_)
        engine::Log::Error("--record: cannot write '" + Printable(path, 200) +
                           "': " + std::strerror(errno));
}

ReplayRecorder::~ReplayRecorder() {
    // The engine owns the tap, whose callback captures this recorder, so the engine must still be
    // alive here.
    if (backendTap_) backendTap_->Detach();
    Finish();
}

bool ReplayRecorder::Finish() {
    // A null file_ marks the recording as closed, so the destructor's call after an explicit one
    // writes nothing.
    if (!file_) return !failed_;
    if (begun_) {
        engine_.System<engine::InputSystem>().SetFeedTap({});
        if (auto* ui = engine_.FindService<engine::UIEventSystem>()) ui->SetTypeTap({});
        Write(ReplayEndLine(frames_));
    }
    // Closing flushes too and can fail by itself; an earlier failure already has its error line.
    if (std::fclose(file_) != 0 && !failed_) {
        failed_ = true;
        engine::Log::Error("--record: writing '" + Printable(path_, 200) +
                           "' failed: " + std::strerror(errno));
    }
    file_ = nullptr;
    // Never in place: nothing replaces the target.
    std::error_code ignored;
    if (!placed_) std::filesystem::remove(written_, ignored);
    return !failed_;
}

void ReplayRecorder::Write(const std::string& line) {
    if (failed_) return;
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) < 0 ||
        std::fflush(file_) != 0) {
        // One line says so; the run goes on without its recording.
        failed_ = true;
        engine::Log::Error("--record: writing '" + Printable(path_, 200) +
                           "' failed: " + std::strerror(errno));
    }
}

void ReplayRecorder::Begin(ReplayHeader header) {
    // Without an open file begun_ stays false, which keeps BeforeFrame and the backend callback
    // idle as well.
    if (begun_ || !file_) return;
    begun_ = true;
    header.build = BuildIdentity();
    if (auto* prefs = engine_.FindService<engine::PrefsStore>()) header.prefs = prefs->Entries();
    Write(ReplayHeaderLine(header));
    if (!failed_) {
        // The stream stays open across the move and takes the later lines. If the move fails,
        // Finish removes the file beside the target.
        const std::string failure = ReplaceWith(written_, path_);
        placed_ = failure.empty();
        if (!placed_) {
            failed_ = true;
            engine::Log::Error("--record: " + failure);
        }
    }
    engine_.System<engine::InputSystem>().SetFeedTap(
        [this](const engine::InputEvent& event) { pending_.events.push_back(event); });
    if (auto* ui = engine_.FindService<engine::UIEventSystem>())
        ui->SetTypeTap([this](const std::string& text) { pending_.typed.push_back(text); });
}

void ReplayRecorder::TapBackend() {
    std::unique_ptr<engine::BackendClient> inner = engine_.TakeService<engine::BackendClient>();
    if (!inner) return;
    auto tap = std::make_unique<RecordingBackendClient>(
        engine_, std::move(inner), [this](int64_t call, const ReplayAnswer& answer) {
            // Answers before Begin are dropped, as the header must be the first line.
            if (begun_) Write(ReplayAnswerLine(call, answer));
        });
    // Taken before the move below hands the tap to the engine.
    backendTap_ = tap.get();
    engine_.SetService<engine::BackendClient>(std::move(tap));
}

void ReplayRecorder::BeforeFrame(double realDelta) {
    if (!begun_) return;
    const engine::Screen& screen = engine::Screen::Of(engine_);
    // A change from 1280x720 to 1280x800 records both numbers, because the player ignores one
    // without the other.
    if (screen.Width() != width_ || screen.Height() != height_) {
        width_ = screen.Width();
        height_ = screen.Height();
        pending_.width = width_;
        pending_.height = height_;
    }
    bool touch = engine_.System<engine::InputSystem>().TouchSupported();
    // An empty optional equals neither true nor false, so the first frame records the state.
    if (touchSupported_ != touch) {
        touchSupported_ = touch;
        pending_.touchSupported = touch;
    }
    pending_.dt = realDelta;
    Write(ReplayFrameLine(pending_));
    // Without this, the next line would repeat this frame's input.
    pending_ = {};
    ++frames_;
}

}  // namespace app
