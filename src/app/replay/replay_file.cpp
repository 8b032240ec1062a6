/*
 * Turns a recorded run into lines of JSON and back: a header, then frames and backend answers,
 * then an end line with the frame count. The record structs mirror these lines, and their Members
 * functions pair JSON names with fields for writing and reading alike. The four Line functions
 * fill a record and print it; ParseReplay tells a line's kind by its members, and values are
 * checked before they reach the Replay. Bad input is thrown internally as JsonError or Refusal,
 * and ParseReplay turns both into an error text for the caller.
 */
#include "app/replay/replay_file.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "app/runner/build_identity.h"
#include "app/runner/printable_text.h"
#include "app/runner/run_files.h"
#include "platform/json/json.h"

namespace app {

namespace {

// Compared exactly with the first line's `format`; on a mismatch the file is reported as no replay
// at all, rather than as a damaged one.
constexpr const char* kFormat = "orbit-sweep replay";
// Checked for equality, not for a minimum, so older and newer versions are both turned down.
constexpr int32_t kVersion = 1;
// No line of a replay comes near this; a "line" that does is some other file.
constexpr size_t kLongestLine = size_t{16} << 20;
// Limit for width and height alike. The refusal text in FrameFrom spells the number out, so the
// two change together.
constexpr int kWidestScreen = 16384;

using Kind = engine::InputEvent::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// The words are part of the file format and serve both directions, so they must stay unique, and a
// new Kind needs a row here.
constexpr KindName kKindNames[] = {
    {Kind::PointerDown, "down"},
    {Kind::PointerUp, "up"},
    {Kind::PointerMove, "move"},
    {Kind::Scroll, "scroll"},
    {Kind::TouchBegin, "touch-begin"},
    {Kind::TouchMove, "touch-move"},
    {Kind::TouchEnd, "touch-end"},
    {Kind::TouchCancel, "touch-cancel"},
    {Kind::KeyDown, "key-down"},
    {Kind::KeyUp, "key-up"},
    {Kind::Axis, "axis"},
};

const char* NameOf(Kind kind) {
    for (const KindName& k : kKindNames)
        if (k.kind == kind) return k.name;
    // A kind without a row is still written, but as a word KindNamed does not know, so the file
    // would be refused when read back.
    return "?";
}

// Empty for an unknown word; FrameFrom turns that into a refusal that quotes it.
std::optional<Kind> KindNamed(std::string_view name) {
    for (const KindName& k : kKindNames)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

// Text and number are separate members so that a preference keeps its type in the file: the text
// "5" and the number 5 stay different. HeaderFrom demands exactly one of them.
struct PrefRecord {
    std::string key;
    std::optional<std::string> text;
    std::optional<int32_t> number;
    template <class V>
    void Members(V& v) {
        // The quoted names are the ones in the file: renaming a C++ field leaves the format alone,
        // renaming a quoted one changes it.
        v("key", key);
        v("text", text);
        v("int", number);
    }
};

// An unset member means the unit has no value of its own for it; ToRecord and FromRecord both
// carry that unset state through.
struct AdUnitRecord {
    std::string id;
    std::optional<double> fill;
    std::optional<double> latency;
    std::optional<std::string> outcome;
    std::optional<double> videoLength;
    template <class V>
    void Members(V& v) {
        v("id", id);
        v("fill", fill);
        v("latency", latency);
        v("outcome", outcome);
        v("videoLength", videoLength);
    }
};

// ToRecord fills this by position, so the order of the fields matters: two neighbouring doubles
// swapped here would still compile and trade their values.
struct AdsRecord {
    double fill = 1;
    double latency = 0.5;
    std::string outcome = "finished";
    double videoLength = 5;
    // A 32-bit seed kept as a double, which holds whole numbers up to 2^53 exactly, so nothing is
    // lost on the way.
    double seed = 0;
    double interstitialCap = 60;
    std::vector<AdUnitRecord> units;
    template <class V>
    void Members(V& v) {
        v("fill", fill);
        v("latency", latency);
        v("outcome", outcome);
        v("videoLength", videoLength);
        v("seed", seed);
        v("interstitialCap", interstitialCap);
        v("units", units);
    }
};

struct HeaderRecord {
    std::string format;
    int32_t version = 0;
    std::string build;
    std::string scene;
    std::optional<int32_t> mode;
    std::optional<int32_t> level;
    double dt = 1.0 / 60;
    bool portrait = false;
    // Written as "offline" or "recorded". Reading tests for "offline" alone, so another word
    // counts as recorded.
    std::string backend;
    AdsRecord ads;
    std::vector<PrefRecord> prefs;
    template <class V>
    void Members(V& v) {
        v("format", format);
        v("version", version);
        v("build", build);
        v("scene", scene);
        v("mode", mode);
        v("level", level);
        v("dt", dt);
        v("portrait", portrait);
        v("backend", backend);
        v("ads", ads);
        v("prefs", prefs);
    }
};

// An axis held until reset has no end; JSON has no infinity, so it is written as null.
struct EventRecord {
    std::string kind;
    int32_t id = 0;
    float x = 0, y = 0, value = 0;
    std::optional<float> duration;
    std::string name;
    template <class V>
    void Members(V& v) {
        v("kind", kind);
        v("id", id);
        v("x", x);
        v("y", y);
        v("value", value);
        v("duration", duration);
        v("name", name);
    }
};

// Screen size and touch support may be unset, and stay unset through writing and reading.
// FrameFrom insists that width and height come together.
struct FrameRecord {
    double dt = 0;
    std::optional<int32_t> width;
    std::optional<int32_t> height;
    std::optional<bool> touch;
    std::vector<std::string> typed;
    std::vector<EventRecord> events;
    template <class V>
    void Members(V& v) {
        v("dt", dt);
        v("width", width);
        v("height", height);
        v("touch", touch);
        v("typed", typed);
        v("events", events);
    }
};

struct ErrorRecord {
    std::string code, message, report;
    template <class V>
    void Members(V& v) {
        v("code", code);
        v("message", message);
        v("report", report);
    }
};

struct PairRecord {
    std::string key, value;
    template <class V>
    void Members(V& v) {
        v("key", key);
        v("value", value);
    }
};

// Filled by position in ReplayAnswerLine, as the error and pair records are, so reordering fields
// here would silently mix up members of the same type.
struct EntryRecord {
    int32_t position = 0, value = 0;
    std::string displayName, playerId, origination;
    template <class V>
    void Members(V& v) {
        v("position", position);
        v("value", value);
        v("displayName", displayName);
        v("playerId", playerId);
        v("origination", origination);
    }
};

// One shape serves calls of different kinds; fields a call does not use are written all the same,
// with whatever its ReplayAnswer holds there. `answer` is the call number, and its mere presence
// marks the line for ParseReplay.
struct AnswerRecord {
    double answer = 0;
    double frame = 0;
    bool refused = false;
    bool ok = false;
    ErrorRecord error;
    bool newlyCreated = false;
    std::string playerId;
    std::string text;
    std::vector<PairRecord> data;
    std::vector<EntryRecord> entries;
    template <class V>
    void Members(V& v) {
        v("answer", answer);
        v("frame", frame);
        v("refused", refused);
        v("ok", ok);
        v("error", error);
        v("newlyCreated", newlyCreated);
        v("playerId", playerId);
        v("text", text);
        v("data", data);
        v("entries", entries);
    }
};

// `end` counts frames only, not answers. It lets ParseReplay tell a finished recording from one
// that stopped early.
struct EndRecord {
    double end = 0;
    template <class V>
    void Members(V& v) {
        v("end", end);
    }
};

// Thrown inside one line's reading, caught at the edge of ParseReplay.
struct Refusal {
    std::string reason;
};

AdsRecord ToRecord(const engine::AdTestConfig& ads) {
    AdsRecord r{ads.fillChance,
                ads.loadLatency,
                engine::AdOutcomeName(ads.outcome),
                ads.videoLength,
                static_cast<double>(ads.seed),
                ads.interstitialCap,
                {}};
    for (const auto& [id, unit] : ads.units) {
        // The outcome starts unset because the enum must first be turned into its name; a unit
        // without one stays without.
        AdUnitRecord u{id, unit.fillChance, unit.loadLatency, std::nullopt, unit.videoLength};
        if (unit.outcome) u.outcome = engine::AdOutcomeName(*unit.outcome);
        r.units.push_back(std::move(u));
    }
    return r;
}

// Throws Refusal on an unknown name, so it belongs inside ParseReplay's outer try block, as do the
// checks below.
engine::AdOutcome OutcomeFrom(const std::string& name) {
    std::optional<engine::AdOutcome> outcome = engine::ParseAdOutcome(name);
    if (!outcome)
        throw Refusal{"the header names an unknown ad outcome '" + Printable(name, 40) + "'"};
    return *outcome;
}

// Unset values pass, which suits the per-unit settings; the plain doubles of the main settings
// convert to set optionals and are thus tested every time.
void CheckAdValues(std::optional<double> fill, std::optional<double> latency,
                   std::optional<double> videoLength) {
    if ((fill && !engine::ValidFillChance(*fill)) || (latency && !engine::ValidLatency(*latency)) ||
        (videoLength && !engine::ValidVideoLength(*videoLength)))
        throw Refusal{"the header holds ad settings out of range"};
}

engine::AdTestConfig FromRecord(const AdsRecord& r) {
    engine::AdTestConfig ads;
    CheckAdValues(r.fill, r.latency, r.videoLength);
    // Tested before the cast below, since converting a double outside the range of uint32_t is
    // undefined in C++. The negated range refuses NaN as well; 4294967295 passes, while
    // 4294967296, -1 and 1.5 do not.
    if (!(r.seed >= 0 && r.seed <= 4294967295.0) || r.seed != std::floor(r.seed))
        throw Refusal{"the header holds an ad seed that is no 32-bit whole number"};
    ads.fillChance = r.fill;
    ads.loadLatency = r.latency;
    ads.outcome = OutcomeFrom(r.outcome);
    ads.videoLength = r.videoLength;
    ads.seed = static_cast<uint32_t>(r.seed);
    if (!engine::ValidInterstitialCap(r.interstitialCap))
        throw Refusal{"the header holds an interstitial cap out of range"};
    ads.interstitialCap = r.interstitialCap;
    for (const AdUnitRecord& u : r.units) {
        CheckAdValues(u.fill, u.latency, u.videoLength);
        engine::AdTestConfig::Unit unit{u.fill, u.latency, std::nullopt, u.videoLength};
        if (u.outcome) unit.outcome = OutcomeFrom(*u.outcome);
        // Keyed by id: should the list name a unit twice, the later entry replaces the earlier
        // one.
        ads.units[u.id] = unit;
    }
    return ads;
}

// Expects format, version and build to have been accepted already. It checks the remaining values
// and throws Refusal at the first bad one.
ReplayHeader HeaderFrom(const HeaderRecord& r) {
    ReplayHeader h;
    h.build = r.build;
    h.scene = r.scene;
    if (r.mode && (*r.mode < 1 || *r.mode > 2)) throw Refusal{"the header's mode is not 1 or 2"};
    // A level needs a mode: level 3 of mode 2 passes, level 3 without a mode is refused.
    if (r.level && (*r.level < 1 || *r.level > 9 || !r.mode))
        throw Refusal{"the header's level is not 1 to 9 of a mode"};
    h.mode = r.mode;
    h.level = r.level;
    // Zero is refused here, although FrameFrom accepts it as the delta of a single frame.
    if (!(r.dt >= 1e-4 && r.dt <= 1)) throw Refusal{"the header's dt is not 0.0001 to 1"};
    h.dt = r.dt;
    h.portrait = r.portrait;
    h.backendOffline = r.backend == "offline";
    h.ads = FromRecord(r.ads);
    for (const PrefRecord& p : r.prefs) {
        // Equal flags mean that both or neither were given, and then the preference's type cannot
        // be told.
        if (p.text.has_value() == p.number.has_value())
            throw Refusal{"the preference '" + Printable(p.key, 60) +
                          "' needs either a text or an int"};
        // Both branches name PrefsEntry::Value, because a conditional needs one common type and a
        // string and an int32_t have none.
        h.prefs.push_back({p.key, p.text ? engine::PrefsEntry::Value(*p.text)
                                         : engine::PrefsEntry::Value(*p.number)});
    }
    return h;
}

ReplayFrame FrameFrom(const FrameRecord& r) {
    ReplayFrame f;
    if (!(r.dt >= 0 && r.dt <= 1)) throw Refusal{"its delta is not 0 to 1 seconds"};
    f.dt = r.dt;
    // Comparing the flags first catches a width without a height, so the range test may read the
    // height once it knows the width is set.
    if (r.width.has_value() != r.height.has_value() ||
        (r.width &&
         (*r.width < 1 || *r.width > kWidestScreen || *r.height < 1 || *r.height > kWidestScreen)))
        throw Refusal{"its screen size is not two sides of 1 to 16384 pixels"};
    f.width = r.width;
    f.height = r.height;
    f.touchSupported = r.touch;
    f.typed = r.typed;
    for (const EventRecord& e : r.events) {
        std::optional<Kind> kind = KindNamed(e.kind);
        if (!kind) throw Refusal{"it holds an unknown event '" + Printable(e.kind, 40) + "'"};
        // A null duration skips this test and becomes kUntilReset below. Zero is accepted;
        // negative numbers and NaN are refused.
        if (e.duration && !(*e.duration >= 0))
            throw Refusal{"an axis event lasts less than nothing"};
        f.events.push_back({*kind,
                            e.id,
                            {e.x, e.y},
                            e.value,
                            e.duration.value_or(engine::InputEvent::kUntilReset),
                            e.name});
    }
    return f;
}

// The next line without its newline; false at the end. A line too long for any replay is
// refused.
// The next line into `line`; false at the end. `ended` says whether a line end closed it.
bool NextLine(std::istream& in, std::string& line, bool& ended) {
    line.clear();
    ended = false;
    // Reading the buffer directly leaves the stream's state flags untouched, so callers must go by
    // the return value and `ended`, not by the stream.
    std::streambuf& buffer = *in.rdbuf();
    // `any` tells a last line without a newline from the end of the file: after "ab" and no
    // newline, this call returns true with `ended` false, and the next one returns false.
    for (bool any = false;; any = true) {
        int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) return any;
        if (c == '\n') return ended = true;
        // Tested before the push, so a line holds at most 16777216 bytes. A large file without
        // newlines is given up at that point instead of being read into memory whole.
        if (line.size() == kLongestLine) throw Refusal{"a line is longer than any replay's"};
        line.push_back(static_cast<char>(c));
    }
}

std::string Quoted(const std::string& name) {
    return "'" + Printable(name, 200) + "'";
}

}  // namespace

std::string ReplayHeaderLine(const ReplayHeader& header) {
    HeaderRecord r;
    r.format = kFormat;
    r.version = kVersion;
    r.build = header.build;
    r.scene = header.scene;
    r.mode = header.mode;
    r.level = header.level;
    r.dt = header.dt;
    r.portrait = header.portrait;
    r.backend = header.backendOffline ? "offline" : "recorded";
    r.ads = ToRecord(header.ads);
    for (const engine::PrefsEntry& entry : header.prefs) {
        // Just one of the two optionals gets set below, as HeaderFrom requires. std::get would
        // throw for a value of a third type.
        PrefRecord p{entry.key, std::nullopt, std::nullopt};
        if (const auto* text = std::get_if<std::string>(&entry.value))
            p.text = *text;
        else
            p.number = std::get<int32_t>(entry.value);
        r.prefs.push_back(std::move(p));
    }
    return engine::json::ToJson(r);
}

std::string ReplayFrameLine(const ReplayFrame& frame) {
    FrameRecord r;
    r.dt = frame.dt;
    r.width = frame.width;
    r.height = frame.height;
    r.touch = frame.touchSupported;
    r.typed = frame.typed;
    for (const engine::InputEvent& e : frame.events) {
        EventRecord event{NameOf(e.kind), e.id,         e.position.x, e.position.y,
                          e.value,        std::nullopt, e.name};
        // An infinite duration is left as null, and FrameFrom puts kUntilReset back in its place.
        if (std::isfinite(e.duration)) event.duration = e.duration;
        r.events.push_back(std::move(event));
    }
    return engine::json::ToJson(r);
}

// `a.order` is not written: ParseReplay rebuilds it from the line's place in the file, so these
// lines must be written in the order the answers came in.
std::string ReplayAnswerLine(int64_t call, const ReplayAnswer& a) {
    AnswerRecord r;
    r.answer = static_cast<double>(call);
    r.frame = static_cast<double>(a.frame);
    r.refused = a.refused;
    r.ok = a.ok;
    r.error = {a.error.code, a.error.message, a.error.report};
    r.newlyCreated = a.login.newlyCreated;
    r.playerId = a.login.playerId;
    r.text = a.text;
    for (const auto& [key, value] : a.data) r.data.push_back({key, value});
    for (const engine::LeaderboardEntry& e : a.entries)
        r.entries.push_back({e.position, e.value, e.displayName, e.playerId, e.origination});
    return engine::json::ToJson(r);
}

// `frames` has to equal the number of frame lines written before it, or ParseReplay refuses the
// file.
std::string ReplayEndLine(int64_t frames) {
    return engine::json::ToJson(EndRecord{static_cast<double>(frames)});
}

// Checks go from coarse to fine: whether it is a replay, of this version, of this build, and then
// line by line. A file that stops without an end line is not an error; `complete` is just not set.
ReplayReading ParseReplay(std::istream& in, const std::string& name) {
    ReplayReading result;
    Replay replay;
    // Starts at 1 for the header and moves with the loop, so both outer handlers can name the line
    // where reading stopped.
    int lineNumber = 1;
    try {
        std::string line;
        bool ended = false;
        HeaderRecord header;
        bool isHeader = false;
        try {
            isHeader = NextLine(in, line, ended) && line.starts_with('{');
            if (isHeader) engine::json::FromJson(line, header);
        } catch (const engine::json::JsonError&) {
            isHeader = false;
        }
        if (!isHeader || header.format != kFormat) {
            result.error = Quoted(name) + " is not a replay: its first line is no replay header";
            return result;
        }
        // Version and build are tested before HeaderFrom runs, so a header from elsewhere is
        // reported as such and not as holding bad values.
        if (header.version != kVersion) {
            result.error = Quoted(name) + " is a replay of format version " +
                           std::to_string(header.version) + "; this build reads version " +
                           std::to_string(kVersion);
            return result;
        }
        if (header.build != BuildIdentity()) {
            result.error = Quoted(name) + " was recorded by another build of the game (build " +
                           Printable(header.build, 80) + "; this is build " + BuildIdentity() +
                           "): replay it with the build that recorded it";
            return result;
        }
        replay.header = HeaderFrom(header);
        for (++lineNumber; NextLine(in, line, ended); ++lineNumber) {
            // Tested before parsing, so even a blank line after the end line is refused. The
            // newline that closes the end line does not count as another line.
            if (replay.complete) throw Refusal{"there is more after the end line"};
            std::optional<engine::json::Document> parsed;
            try {
                // Parsed here to see which members the line has; FromJson then reads the text
                // again into the fitting record.
                parsed.emplace(line);
            } catch (const engine::json::JsonError&) {
                // The last line, cut by the crash or the full disk that stopped the recording.
                if (!ended) {
                    // A line stopping midway without a newline ends the reading here, and the
                    // frames before it are kept. The same broken text followed by a newline counts
                    // as damage and is thrown on below.
                    replay.lastLineCut = true;
                    break;
                }
                throw;
            }
            const engine::json::Document& document = *parsed;
            if (document.Root().Find("answer")) {
                AnswerRecord r;
                engine::json::FromJson(line, r);
                // The negated comparisons refuse NaN along with negative numbers, and a call
                // number such as 2.5 fails the floor test.
                if (!(r.answer >= 0) || r.answer != std::floor(r.answer) || !(r.frame >= 0))
                    throw Refusal{"its backend answer is not numbered as a call"};
                ReplayAnswer& a = replay.answers[static_cast<int64_t>(r.answer)];
                a.frame = static_cast<int64_t>(r.frame);
                // The size already counts this new entry, so lines for calls 3, 1 and 2, in that
                // order, get orders 1, 2 and 3. ReplayBackendClient sorts answers that fall due
                // together by this.
                a.order = static_cast<int64_t>(replay.answers.size());
                a.refused = r.refused;
                a.ok = r.ok;
                a.error = {r.error.code, r.error.message, r.error.report};
                a.login = {r.newlyCreated, r.playerId};
                a.text = r.text;
                for (const PairRecord& p : r.data) a.data.emplace_back(p.key, p.value);
                for (const EntryRecord& e : r.entries)
                    a.entries.push_back(
                        {e.position, e.value, e.displayName, e.playerId, e.origination});
                continue;
            }
            if (document.Root().Find("end")) {
                EndRecord end;
                engine::json::FromJson(line, end);
                // Catches frame lines lost from the middle: after 600 frames, an end line of 601
                // refuses the file.
                if (end.end != static_cast<double>(replay.frames.size()))
                    throw Refusal{"the end line counts " + std::to_string(int64_t(end.end)) +
                                  " frames, the file holds " +
                                  std::to_string(replay.frames.size())};
                replay.complete = true;
                continue;
            }
            // Neither an answer nor an end line, so it is read as a frame.
            FrameRecord frame;
            engine::json::FromJson(line, frame);
            replay.frames.push_back(FrameFrom(frame));
        }
    } catch (const engine::json::JsonError& error) {
        result.error = Quoted(name) + " line " + std::to_string(lineNumber) +
                       " is damaged: " + (error.Member().empty() ? "" : error.Member() + ": ") +
                       error.Reason();
        return result;
    } catch (const Refusal& refusal) {
        result.error =
            Quoted(name) + " line " + std::to_string(lineNumber) + " is damaged: " + refusal.reason;
        return result;
    }
    // Reached only when nothing was refused; after an error the frames read so far are dropped
    // with the local `replay`.
    result.replay = std::move(replay);
    return result;
}

ReplayReading ReadReplayFile(const std::string& path) {
    std::error_code notThere;
    // The error_code overload does not throw for a path that cannot be examined; such a path goes
    // on to the checks below.
    if (std::filesystem::is_directory(path, notThere))
        return {std::nullopt, Quoted(path) + " is a directory; give a replay file"};
    if (std::string why = RefusedSource(path); !why.empty())
        return {std::nullopt, Quoted(path) + " " + why};
    // Binary mode, so that NextLine sees the file's bytes untranslated.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read " + Quoted(path) + ": " + std::strerror(errno)};
    return ParseReplay(in, path);
}

}  // namespace app
