/*
 * Turns the argument list into checked launch options or an error message. ParseCommandLine walks
 * the arguments, looks each name up in the table that Options holds, finds its value and hands it
 * to that entry's store function, which checks the value and writes it to the options. The names
 * seen are kept on the side, to refuse repeats and, after the walk, to let ReplayConflict judge
 * the whole set. The first error ends the parse; errors travel as strings, empty for success.
 * HelpText is separate prose and is not built from the table.
 */
#include "app/runner/command_line.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/runner/printable_text.h"
#include "app/script/text_numbers.h"
#include "content/scenes/Scenes.h"

namespace app {

namespace {

// One row of the option table. The name includes its leading dashes and is compared whole, so
// there are no abbreviations.
struct Option {
    std::string_view name;
    // Decides whether the parser may consume the next argument. When false, `store` is called with
    // an empty string and ignores it.
    bool takesValue;
    // Stores the value; returns an error message, or "" when the value is good.
    std::function<std::string(LaunchOptions&, const std::string&)> store;
};

// Puts text from the command line into an error message. The quotes are added after Printable has
// run, so they stand outside its limit of 200.
std::string Quoted(const std::string& text) {
    return "'" + Printable(text, 200) + "'";
}

// A whole number from 1 to `most`; `need` says what the option takes when the value is not.
std::string StoreFromOne(std::optional<int>& into, int most, const std::string& need,
                         const std::string& value) {
    // The range is checked on the 64-bit number, before the cast to int. 4294967297 is therefore
    // refused as too large instead of wrapping round to 1. On an error `into` is left untouched.
    std::optional<int64_t> n = ParseWhole(value);
    if (!n || *n < 1 || *n > most) return need + ", got " + Quoted(value);
    into = static_cast<int>(*n);
    return {};
}

// What is wrong with a --backend address beyond its port, in the player's terms; "" when
// nothing of the kind is (the address parser then has the last word).
std::string BackendAddressProblem(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    if (size_t scheme = url.find("://");
        scheme != std::string_view::npos && url.substr(0, scheme + 3) != kScheme)
        return "the game backend is reached over plain http:// only, not " +
               Printable(url.substr(0, scheme + 3), 40);
    // An address with no scheme, such as "host:8080", gets no explanation here and goes on to the
    // address parser. The checks below can count on the prefix being there.
    if (!url.starts_with(kScheme)) return {};
    if (url.find_first_of(" \t\r\n") != std::string_view::npos)
        return "a game backend address has no spaces";
    std::string_view rest = url.substr(kScheme.size());
    const size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    // Only the authority is searched, so an @ further along is reported as a path or query
    // instead. This comes before the path check, so an address with both problems hears about the
    // user name first.
    if (authority.find('@') != std::string_view::npos)
        return "a game backend address takes no user name or password";
    if (end != std::string_view::npos && rest.substr(end) != "/")
        return "a game backend address has no path or query after host:port, got " +
               Quoted(std::string(rest.substr(end)));
    // A host with a port has one colon at most, so a second one marks an IPv6 address written
    // without brackets: "::1" has two, "host:8080" has one.
    if (authority.starts_with('[') || std::count(authority.begin(), authority.end(), ':') > 1)
        return "an IPv6 address (in brackets or not) is not supported: give a host name or an "
               "IPv4 address";
    // The longest name the name system resolves.
    constexpr size_t kLongestHostName = 253;
    // The port is not counted. With no colon, find gives npos and the whole authority is measured.
    if (authority.substr(0, authority.find(':')).size() > kLongestHostName)
        return "a host name has at most " + std::to_string(kLongestHostName) + " characters";
    return {};
}

// Below a ten-thousandth of a second, --seconds would stand for billions of frames.
constexpr double kShortestFrame = 1e-4;

// The table of every option the parser accepts. It is built on the first call and never changed
// afterwards, so pointers to its rows and views of their names stay valid for the rest of the run.
// Each store function returns its error before the parse goes on, and captures nothing: all it
// changes is the LaunchOptions it is given. A new option needs a row here, a paragraph in HelpText
// and, if it shapes the run, an entry in ReplayConflict.
const std::vector<Option>& Options() {
    static const std::vector<Option> options = {
        {"--help", false,
         [](LaunchOptions& o, const std::string&) {
             o.help = true;
             return std::string();
         }},
        {"--headless", false,
         [](LaunchOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--portrait", false,
         [](LaunchOptions& o, const std::string&) {
             o.portrait = true;
             return std::string();
         }},
        {"--quality", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<engine::QualityChoice> choice = engine::ParseQualityChoice(v);
             if (!choice) return "--quality needs low, high or auto, got " + Quoted(v);
             o.quality = *choice;
             return std::string();
         }},
        {"--dt", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<double> dt = ParseNumber(v);
             // A frame longer than a second would bank dozens of physics steps at once.
             if (!dt || *dt < kShortestFrame || *dt > 1)
                 return "--dt needs seconds per frame, from 0.0001 to 1, got " + Quoted(v);
             o.dt = *dt;
             return std::string();
         }},
        {"--scene", true,
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--scene needs a scene name");
             o.scene = v;
             return std::string();
         }},
        {"--frames", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<int64_t> n = ParseWhole(v);
             // Zero is accepted here; only negative numbers and text that is no whole number are
             // refused.
             if (!n || *n < 0) return "--frames needs a whole number of frames, got " + Quoted(v);
             o.frames = *n;
             return std::string();
         }},
        {"--seconds", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<double> s = ParseNumber(v);
             if (!s || *s < 0) return "--seconds needs a number of seconds, got " + Quoted(v);
             o.seconds = *s;
             return std::string();
         }},
        {"--data-dir", true,
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--data-dir needs a directory");
             o.dataDir = v;
             return std::string();
         }},
        {"--backend", true,
         [](LaunchOptions& o, const std::string& v) {
             // The word "offline" takes the place of an address and skips all address checks. Any
             // other value, even one that fails below, sets the flag to false.
             o.backendOffline = v == "offline";
             if (o.backendOffline) return std::string();
             std::string why = BackendAddressProblem(v);
             // The parser runs only when BackendAddressProblem found nothing, so its more specific
             // explanation is not overwritten. The test that follows looks at o.backend itself and
             // so relies on the field being empty until an address has been parsed.
             if (why.empty()) o.backend = engine::ParseBackendUrl(v, why);
             if (!o.backend)
                 return "--backend needs http://host:port, got " + Quoted(v) + " (" + why + ")";
             return std::string();
         }},
        {"--script", true,
         [](LaunchOptions& o, const std::string& v) {
             // A lone "-" is not empty and passes as a value; it reaches this point because the
             // parser takes the argument after --script whatever it looks like.
             if (v.empty()) return std::string("--script needs a file, or - for standard input");
             o.script = v;
             return std::string();
         }},
        {"--mode", true,
         [](LaunchOptions& o, const std::string& v) {
             // The upper bound comes from the game content, but the message and HelpText spell the
             // modes out. If kModes changes, both texts have to change with it.
             return StoreFromOne(o.mode, content::StartSelection::kModes,
                                 "--mode needs 1 (the laser mode) or 2 (the rocket mode)", v);
         }},
        {"--level", true,
         [](LaunchOptions& o, const std::string& v) {
             // The message is built from the same constant as the check, so these two cannot
             // disagree. HelpText, however, states the range as plain text.
             int levels = content::StartSelection::kLevels;
             return StoreFromOne(o.level, levels,
                                 "--level needs a level from 1 to " + std::to_string(levels), v);
         }},
        {"--screenshot", true,
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--screenshot needs a file");
             o.screenshot = v;
             return std::string();
         }},
        {"--ads-config", true,
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--ads-config needs a settings file");
             o.adsConfig = v;
             return std::string();
         }},
        {"--ads-fill", true,
         [](LaunchOptions& o, const std::string& v) {
             // "yes" and "no" are shorthands for the two ends of the range, 1.0 and 0.0. Anything
             // else is read as a number, so "0.25" is a chance of one in four; all three forms
             // then pass through the same range check.
             std::optional<double> chance = v == "yes" ? 1.0 : v == "no" ? 0.0 : ParseNumber(v);
             if (!chance || !engine::ValidFillChance(*chance))
                 return "--ads-fill needs yes, no or a chance from 0 to 1, got " + Quoted(v);
             o.ads.fillChance = *chance;
             return std::string();
         }},
        {"--ads-latency", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<double> s = ParseNumber(v);
             // ValidLatency decides the range, and the message only repeats its limits in words,
             // so the two must be kept in step.
             if (!s || !engine::ValidLatency(*s))
                 return "--ads-latency needs seconds from 0 to 86400, got " + Quoted(v);
             o.ads.loadLatency = *s;
             return std::string();
         }},
        {"--ads-outcome", true,
         [](LaunchOptions& o, const std::string& v) {
             // The result is stored before it is tested. An unknown word leaves the outcome empty,
             // and the returned error then ends the parse.
             o.ads.outcome = engine::ParseAdOutcome(v);
             if (!o.ads.outcome)
                 return "--ads-outcome needs finished, skipped or failed, got " + Quoted(v);
             return std::string();
         }},
        {"--ads-seed", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<int64_t> n = ParseWhole(v);
             // With the upper limit at INT32_MAX the cast to uint32_t below loses nothing:
             // 2147483647 is kept as it is, and 2147483648 is refused.
             if (!n || *n < 0 || *n > INT32_MAX)
                 return "--ads-seed needs a whole number from 0 to 2147483647, got " + Quoted(v);
             o.ads.seed = static_cast<uint32_t>(*n);
             return std::string();
         }},
        {"--ads-interstitial-cap", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<double> s = ParseNumber(v);
             // Zero has to pass this check, since it is the way to ask for no cap at all.
             if (!s || !engine::ValidInterstitialCap(*s))
                 return "--ads-interstitial-cap needs seconds from 0 (no cap) to 86400, got " +
                        Quoted(v);
             o.ads.interstitialCap = *s;
             return std::string();
         }},
        {"--record", true,
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--record needs a file");
             o.record = v;
             return std::string();
         }},
        {"--replay", true,
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("--replay needs a replay file");
             o.replay = v;
             return std::string();
         }},
        {"--frame-stats", false,
         [](LaunchOptions& o, const std::string&) {
             o.frameStats = true;
             return std::string();
         }},
        {"--at-frame", true,
         [](LaunchOptions& o, const std::string& v) {
             std::optional<int64_t> n = ParseWhole(v);
             // Frames are numbered from 1 here, so 0 is refused, unlike the count that --frames
             // takes. That a screenshot file was also named is checked only after all arguments
             // are read.
             if (!n || *n < 1) return "--at-frame needs a frame number from 1, got " + Quoted(v);
             o.screenshotFrame = *n;
             return std::string();
         }},
    };
    return options;
}

// A replay brings the options that shape the run and all of its input: those given beside it
// would be silently overruled.
std::string ReplayConflict(const std::vector<std::string_view>& given) {
    // Options missing from this list may go with a replay, among them --headless, --quality,
    // --data-dir, --frames, --seconds and --screenshot. A new option that changes what happens in
    // the run belongs here, or it would be accepted beside a replay without a word. The spelling
    // must match the option table exactly, because names are compared as text.
    static constexpr std::string_view kShaping[] = {"--scene",
                                                    "--mode",
                                                    "--level",
                                                    "--dt",
                                                    "--portrait",
                                                    "--script",
                                                    "--record",
                                                    "--ads-config",
                                                    "--ads-fill",
                                                    "--ads-latency",
                                                    "--ads-outcome",
                                                    "--ads-seed",
                                                    "--ads-interstitial-cap",
                                                    "--backend"};
    if (std::find(given.begin(), given.end(), "--replay") == given.end()) return {};
    // Names are tried in the order they were typed, so the message is about the first one:
    // "--level 3 --replay r --dt 0.1" complains of --level.
    for (std::string_view name : given)
        if (std::find(std::begin(kShaping), std::end(kShaping), name) != std::end(kShaping))
            return std::string(name) +
                   " cannot go with --replay: the replay file holds the recorded run's options "
                   "and input";
    return {};
}

}  // namespace

// Reads the arguments from left to right and stops at the first error. On an error the options
// hold whatever was stored up to then, so the caller has to look at `error` before using them.
// --help is an ordinary flag and does not cut the parse short: an unknown option after it still
// sets the error.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine result;
    // Holds views of the names in the static option table, not of the local `name`, which is gone
    // at the end of each pass.
    std::vector<std::string_view> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg;
        std::optional<std::string> inlineValue;
        // Only the first = splits, so "--script=a=b" gives the name "--script" and the value
        // "a=b". An argument without the two dashes is left whole, and so appears whole in the
        // error message.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const Option* option = nullptr;
        for (const Option& o : Options())
            if (o.name == name) option = &o;
        if (!option) {
            result.error = arg.starts_with("-") ? "unknown option " + Quoted(arg)
                                                : "unexpected argument " + Quoted(arg);
            result.error += " (game --help lists the options)";
            return result;
        }
        // The table's name is compared, so both spellings count as one option: "--dt 0.1 --dt=0.2"
        // is refused. This also means that each store function runs at most once per parse.
        if (std::find(given.begin(), given.end(), option->name) != given.end()) {
            result.error = std::string(option->name) + " is given twice; give it once";
            return result;
        }
        given.push_back(option->name);
        std::string value;
        if (option->takesValue) {
            // The optional tells "--scene=" from "--scene". The first has a value, an empty one,
            // which the store function refuses; the second takes the next argument.
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // The next argument is taken even if it begins with a dash, which "--script -"
                // needs. It also means that "--scene --headless" asks for a scene called
                // "--headless". The increment keeps the loop from reading the value again as an
                // option.
                value = args[++i];
            } else {
                result.error = name + " needs a value (game --help lists the options)";
                return result;
            }
        } else if (inlineValue) {
            // Without this check "--headless=no" would turn headless on, since the flag's store
            // function ignores its value.
            result.error = name + " takes no value, got " + Quoted(arg);
            return result;
        }
        // The store function does the checking, so the loop needs no knowledge of any single
        // option.
        if (std::string error = option->store(result.options, value); !error.empty()) {
            result.error = error;
            return result;
        }
    }
    const LaunchOptions& o = result.options;
    // Rules between options wait until everything is read, so the order of arguments does not
    // matter: --at-frame may come before --screenshot. Only the first broken rule is reported.
    if (o.frames && o.seconds)
        result.error = "give --frames or --seconds, not both";
    else if (o.screenshotFrame && o.screenshot.empty())
        result.error = "--at-frame needs --screenshot";
    else
        result.error = ReplayConflict(given);
    return result;
}

// The full help, written by hand. Defaults, ranges and option names are repeated here as plain
// text, so a change in the option table or in a default does not show up until this text is edited
// too. It also describes the control script commands and the exit statuses.
std::string HelpText() {
    // In a raw string quotes and backslashes stand for themselves, and line breaks and indentation
    // are printed as typed. The text ends at the first closing parenthesis directly followed by a
    // double quote, so that pair must not occur inside it.
    return R"(Usage: game [options]

Without options the game opens a window at the splash screen. Where there is no display it
says so and runs headless instead, paced to real time, until interrupted (Ctrl-C).

Options:
  --headless          no window and no audio device; frames at a fixed step, as fast as they go
  --dt SECONDS        real seconds per frame, from 0.0001 to 1 (default 1/60)
  --scene NAME        start at that scene (a name or a position of the scene list)
  --frames N          stop after N frames
  --seconds S         stop after S seconds (frames of --dt)
  --data-dir DIR      where the preference store and the log file live (default
                      $XDG_DATA_HOME/orbit-sweep, else ~/.local/share/orbit-sweep; created)
  --backend URL       the game backend server at http://host:port (default: the text setting
                      "backend_url", else a server the game runs itself over backend.db in
                      the data directory; offline when that cannot be); --backend offline:
                      none at all
  --script FILE       play a control script; - reads it from standard input, command by command
  --mode M --level L  start straight into level L (1 to 9) of mode M (1 laser, 2 rockets)
  --portrait          a tall screen (720x1280) instead of a wide one (1280x720)
  --quality low|high|auto
                      how the window and screenshots draw: low, the light settings (no
                      multisampling, the 3D view drawn at half size and stretched, the HUD sharp);
                      high, full quality; auto (the default), low on a software renderer
                      (llvmpipe, softpipe) and high on a GPU
  --screenshot FILE [--at-frame N]
                      write frame N (default: the last) to FILE as a PNG; without a window it
                      is drawn offscreen
  --ads-config FILE   the test ads' settings (default: ads.json in the data directory, if any)
  --ads-fill yes|no|P whether test ads fill: always, never, or with the chance P (0 to 1)
  --ads-latency SECONDS
                      real seconds from a test ad's load to its ad (default 0.5)
  --ads-outcome finished|skipped|failed
                      how every test ad's show ends (default finished)
  --ads-seed N        the seed of the test ads' fill draws, 0 to 2147483647 (default 0)
  --ads-interstitial-cap SECONDS
                      at most one full-screen interstitial per SECONDS of real time, counted
                      from its show, across both test networks (default 60; 0: no cap)
  --record FILE       write the run's input to FILE, a replay: the options and preferences
                      it started with, then every frame's input (window or script) and delta,
                      and the game backend's answers
  --replay FILE       play a replay instead of any other input: the recorded run again, frame
                      for frame, to where it ended (--headless, --data-dir, --frames and
                      --screenshot may go with it; the options that shape the run come from
                      the file); a file that is no replay, or of another build, is refused
  --frame-stats       at every scene change, log the frame times of the scene before and the
                      resident memory
  --help              this text

Every debug line goes to standard output as "[info] TEXT", "[warning] TEXT" or "[error] TEXT",
and to game.log in the data directory.

Control script: one command a line; # starts a comment; a word with spaces goes in double
quotes, where \" and \\ stand for " and \. Input takes effect in the next frame.
  frames N                    run N frames
  wait SECONDS                run SECONDS of real time, in frames of --dt
  until-log TEXT [within S]   run until a debug line contains TEXT (default within 60 s)
  mark                        later expect-log / expect-no-log look only after this point
  expect-log TEXT             a debug line since the mark contains TEXT
  expect-no-log TEXT          no debug line since the mark contains TEXT
  expect-scene NAME           the active scene is NAME
  expect-active PATH true|false
  expect-text PATH TEXT       the text widget at PATH shows exactly TEXT
  expect-timescale VALUE      the time scale is VALUE
  click PATH                  pointer down at the active object's screen point, up a frame later
  hold PATH SECONDS           the same, up after SECONDS
  down X Y | move X Y | up X Y                    the primary pointer, pixels from bottom-left
  touch-begin X Y | touch-move X Y | touch-end X Y  the first touch
  axis NAME VALUE [for S]     "Mouse X", "Mouse Y" or "Mouse ScrollWheel" reads VALUE, for S
                              seconds or until set again
  key NAME down|up            a key by its name on the keyboard ("escape", "space", "a")
  prefs-set KEY VALUE         store a text preference (before every other command)
  prefs-set-int KEY N         store an integer preference (before every other command)
  screenshot FILE             write the current frame to FILE as a PNG
  dump [FILE]                 one line of JSON describing the scene, to standard output or FILE
  quit                        end the run here
PATH is a /-separated path of names from a root object, or a bare name: the first active
object with that name, else the first one.

Exit status: 0 when the run did what was asked and every expectation held; 1 for a failed
expectation or script line (its number, text and what was found instead), an unknown scene,
a replay that cannot be played or a file that --record cannot write, a data directory
that a run without a window cannot write, or a last save that could not be written; 2 for
options not understood, or a --record or --screenshot FILE that is no file to write (a
directory, device, FIFO or socket, or a file the run reads); 130, 143, 129 or 131 when
SIGINT (Ctrl-C), SIGTERM, SIGHUP or SIGQUIT stopped the run, after the line "[info] stopped".
)";
}

}  // namespace app
