#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/replay/replay_file.h"

namespace engine {
class Engine;
}

namespace app {

class RecordingBackendClient;

// Writes what a run takes in to a replay file: the header when the first scene is about to be
// built, then, before every frame, the input that came in since the frame before, the screen's
// size and touch support when they changed, and the frame's real delta. Each frame's line is
// flushed as it is written, so a crash loses at most the frame it happened in. The file is
// written beside the target first and takes its place once the header is in it, so a run that
// fails before that leaves an earlier file of that name as it was. The end line goes at Finish.
class ReplayRecorder {
  public:
    // Opens a file beside `path` for writing; IsOpen() says whether it could (with the error
    // line).
    ReplayRecorder(engine::Engine& engine, const std::string& path);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool IsOpen() const { return file_ != nullptr; }
    // Writes the header, with the preference store as it is now, and starts taking the
    // input. Later calls do nothing.
    void Begin(ReplayHeader header);
    // Call right before the engine runs a frame of `realDelta` seconds.
    void BeforeFrame(double realDelta);
    // Writes the end line and closes the file; false when a write of the recording failed
    // (an error line said so). Later calls give the same answer.
    bool Finish();
    // Puts itself between the game and the engine's backend client, so that the file holds
    // every answer the backend gives. Call once the client is installed.
    void TapBackend();

  private:
    void Write(const std::string& line);

    engine::Engine& engine_;
    std::string path_;
    std::filesystem::path written_;  // where the lines go until the header is in
    std::FILE* file_ = nullptr;
    bool begun_ = false;
    bool placed_ = false;  // the file has taken the target's place
    bool failed_ = false;
    int64_t frames_ = 0;
    ReplayFrame pending_;
    int width_ = 0, height_ = 0;
    std::optional<bool> touchSupported_;
    RecordingBackendClient* backendTap_ = nullptr;
};

}  // namespace app
