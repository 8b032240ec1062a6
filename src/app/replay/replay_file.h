#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_test_config.h"
#include "platform/backend/backend_client.h"
#include "platform/input/input_event.h"
#include "platform/prefs/prefs_store.h"

namespace app {

// A replay file is JSON lines: a header, one line per frame, and an end line with the number
// of frames. Every frame is written as it runs, so a run that crashed leaves a file that
// replays up to its last whole frame.

// What shapes a run before its first frame.
struct ReplayHeader {
    // BuildIdentity() of the build that recorded it.
    std::string build;
    // The first scene as the command line named it ("" for the first of the list).
    std::string scene;
    std::optional<int> mode;
    std::optional<int> level;
    // The fixed step that script waits count in; each frame carries its own delta.
    double dt = 1.0 / 60;
    bool portrait = false;
    // The run had no game backend (--backend offline); else the file holds its answers.
    bool backendOffline = false;
    // The test ads' settings as the run used them (file and options applied).
    engine::AdTestConfig ads;
    // The preference store as the first scene found it.
    std::vector<engine::PrefsEntry> prefs;
};

// What came into one frame from outside the game.
struct ReplayFrame {
    // Real seconds, as handed to the engine.
    double dt = 0;
    // The screen's size, when it changed before this frame (always on the first).
    std::optional<int> width;
    std::optional<int> height;
    // Whether the screen counts as a touch screen, when that changed (always on the first).
    std::optional<bool> touchSupported;
    // Typed text for the focused field, in order.
    std::vector<std::string> typed;
    // Input events, in the order they were fed.
    std::vector<engine::InputEvent> events;
};

// How the game backend answered one call of the recorded run (the calls are numbered from 0 in
// the order the game made them): refused on the spot, or answered in a frame.
struct ReplayAnswer {
    // The engine's frame count in the frame the answer came in; unused when refused.
    int64_t frame = 0;
    // Answers of one frame came in the order of their lines in the file.
    int64_t order = 0;
    bool refused = false;
    // Whether the call succeeded; else `error` says why (and why it was refused).
    bool ok = false;
    engine::BackendError error;
    // The result of a call that succeeded, by the call's kind; a call without one leaves
    // them empty.
    engine::LoginResult login;
    std::string text;
    engine::UserData data;
    std::vector<engine::LeaderboardEntry> entries;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    // By call number; a call that never got its answer (its owner went first) has none.
    std::map<int64_t, ReplayAnswer> answers;
    // False when the file stops without its end line: the recording run did not finish.
    bool complete = false;
    // The file's last line stops short of its end (a crash or a full disk cut it); the frames
    // are those before it.
    bool lastLineCut = false;
};

std::string ReplayHeaderLine(const ReplayHeader& header);
std::string ReplayFrameLine(const ReplayFrame& frame);
std::string ReplayEndLine(int64_t frames);
std::string ReplayAnswerLine(int64_t call, const ReplayAnswer& answer);

struct ReplayReading {
    std::optional<Replay> replay;
    // Why the text is no replay that this build can play: "" when `replay` is set.
    std::string error;
};
// Reads a whole replay. A text that is not a replay, one of another build or format version,
// and a damaged line are refused with the reason; `name` is how the reason names the file.
ReplayReading ParseReplay(std::istream& in, const std::string& name);
// The same for a file; a file that cannot be read is refused too.
ReplayReading ReadReplayFile(const std::string& path);

}  // namespace app
