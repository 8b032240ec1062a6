// orbit-backend: the game backend as a program. Serves until SIGTERM or SIGINT, then
// finishes the requests under way, closes the store and exits 0.
#include <signal.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "server/backend_server.h"
#include "server/http/descriptor_limit.h"
#include "server/validation.h"
#include "server/web/web_game_location.h"

namespace {

// The defaults quoted here are plain text, not read from ServerOptions, so a changed default has
// to be changed here as well. The text is printed with fputs, which leaves any percent sign as it
// stands.
constexpr const char* kUsage = R"(usage: orbit-backend --db FILE|URL --listen HOST:PORT [options]

  --db FILE                  the SQLite database (created with its schema when missing)
  --db postgres://USER@HOST:PORT/DATABASE
                             a PostgreSQL database instead (postgresql:// too), which several
                             servers may share; its schema is made or brought up to date. Give
                             the password in PGPASSWORD or ~/.pgpass rather than in the URL,
                             where every user of the machine can read it
  --listen HOST:PORT         the address to serve on; port 0 picks a free one. Once serving,
                             the program prints "listening on HOST:PORT" on standard output.
                             0.0.0.0:PORT serves every network of the machine: a phone on the
                             same network opens http://<the machine's LAN address>:PORT/play/
  --workers N                threads answering requests from the database (default 4)
  --queue N                  requests that may wait for a worker (default 256); beyond them
                             a request is answered 503 with Retry-After at once
  --io-threads N             threads reading and writing connections (default: one per
                             core, at most 8)
  --ticket-lifetime SECONDS  how long a session ticket is good for (default 86400)
  --data-quota BYTES         what one player's user data may hold in all, keys and values
                             (default 262144); a write past it is refused and writes nothing
  --logins-per-id N          logins a minute for one id (default 20)
  --logins-per-address N     logins a minute from one address (default 120)
  --keep-alive SECONDS       how long an idle connection is kept open (default 5)
  --header-timeout SECONDS   a request's whole header within this long of its first byte,
                             else 408 and the connection closes (default 10)
  --body-min-rate BYTES      a body's bytes a second at least, after the header's
                             allowance (default 4096),
                             else 408 and the connection closes
  --max-connections N        connections open at once (default 10000); more are closed at once
  --max-connections-per-address N
                             connections open at once from one address (default 256)
  --web-title ID             the title whose leaderboard the web page at / shows
                             (default orbit-sweep); /title/ID shows any other
  --web-game DIR             the built web game to serve at /play/ on this same address: the
                             regular files directly in DIR (an .html page, orbit-sweep.html
                             or the only one, with its .js, .wasm and .data), read and gzipped
                             once at start, so restart the server after a rebuild. Default:
                             a web-game directory beside this program, else the web build of
                             the same build tree (build/web/game-dir names it). Without one,
                             /play answers 404 saying how to build it; --web-game "" serves
                             none
  --help                     this text

One line a request goes to standard error: client address, method, path, status, and the
time from the request's first byte to its answer. Refused peers (limits, caps, a full
queue) are counted and summarised in one line at most once a second.
Exit status: 0 after SIGTERM or SIGINT, 1 when the server cannot start, 2 for bad options.
)";

// Accepts a decimal number only when it makes up the whole text and is at least `least`; otherwise
// `*value` keeps what it had. from_chars skips no spaces and takes no plus sign, and it reports
// empty text or a number too large for an int as an error.
bool ParseInt(std::string_view text, int least, int* value) {
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end check catches trailing characters: "80x" parses as 80 but stops before the x, so it
    // is refused.
    if (error != std::errc() || end != text.data() + text.size() || parsed < least) return false;
    *value = parsed;
    return true;
}

// Writes to the options only after both parts hold, so a refused text leaves host and port as they
// were.
bool ParseListen(std::string_view text, backend::ServerOptions* options) {
    // Splitting at the last colon lets the host contain colons itself: "[::1]:8080" gives the host
    // "[::1]", brackets kept, and the port 8080.
    const size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    int port = 0;
    // The lower bound of 0 lets through port 0, the request for a free port; 65535 is the highest
    // TCP port.
    if (!ParseInt(text.substr(colon + 1), 0, &port) || port > 65535) return false;
    options->host = std::string(text.substr(0, colon));
    options->port = port;
    return true;
}

// Where this program's file is, for what is built beside it.
std::filesystem::path ThisProgram(const char* invokedAs) {
    std::error_code error;
    // On Linux this link names the running executable however it was started. Where it can't be
    // read, the name the program was invoked by is resolved against the current directory. The
    // error_code overloads report failure without throwing.
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(invokedAs, error);
    return program;
}

// Returns the exit status for bad options, so main can report and leave in one return statement.
int BadOptions(const std::string& why) {
    std::fprintf(stderr, "orbit-backend: %s\n(orbit-backend --help lists the options)\n",
                 why.c_str());
    return 2;
}

}  // namespace

// Parses all options first, then blocks the stop signals, raises the descriptor limit, starts the
// server and sleeps until a signal asks it to stop. Nothing is opened or served until the options
// have been accepted.
int main(int argc, char** argv) {
    backend::ServerOptions options;
    bool listenGiven = false;
    bool webGameGiven = false;
    int headerTimeoutSeconds = 10;
    // The option table below writes through int pointers, so settings held in other types are
    // staged in ints and copied back after parsing. They start from the defaults in `options`, so
    // an option that isn't given changes nothing. The header timeout is the exception: its default
    // is the 10 written above.
    int bodyMinRate = static_cast<int>(options.limits.bodyMinBytesPerSecond);
    int maxConnections = static_cast<int>(options.limits.connections);
    int dataQuota = static_cast<int>(options.userDataQuotaBytes);
    int maxConnectionsPerAddress = static_cast<int>(options.limits.connectionsPerAddress);
    // One option that takes a whole number: its name, the smallest value accepted and where the
    // parsed value goes.
    struct IntOption {
        const char* name;
        int least;
        int* value;
    };
    // A new whole-number option needs a row here and its line in kUsage; one staged in a local int
    // also needs its copy after the loop.
    const IntOption intOptions[] = {
        {"--workers", 1, &options.workers},
        {"--ticket-lifetime", 1, &options.ticketLifetimeSeconds},
        {"--logins-per-id", 1, &options.loginsPerMinutePerId},
        {"--logins-per-address", 1, &options.loginsPerMinutePerAddress},
        {"--keep-alive", 1, &options.keepAliveSeconds},
        {"--queue", 1, &options.queueLimit},
        {"--data-quota", 1, &dataQuota},
        {"--io-threads", 1, &options.ioThreads},
        {"--header-timeout", 1, &headerTimeoutSeconds},
        {"--body-min-rate", 1, &bodyMinRate},
        {"--max-connections", 1, &maxConnections},
        {"--max-connections-per-address", 1, &maxConnectionsPerAddress},
    };
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        std::string_view value;
        bool hasValue = false;
        // Splits "--workers=8" into the name "--workers" and the value "8". The first equals sign
        // decides, so a value may hold more of them, as a database URL with parameters does.
        if (const size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
            value = name.substr(equals + 1);
            name = name.substr(0, equals);
            hasValue = true;
        }
        // Tested before a value is demanded, since --help takes none and may be the last argument.
        if (name == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (!hasValue) {
            if (i + 1 >= argc) return BadOptions(std::string(name) + " needs a value");
            // Moving the index on consumes the value, so the loop doesn't read it again as an
            // option name.
            value = argv[++i];
        }
        if (name == "--db") {
            options.dbPath = std::string(value);
        } else if (name == "--web-title") {
            options.webTitleId = std::string(value);
            // CheckTitleId reports a bad id by throwing; caught here, it ends the program with
            // status 2 and the option's name in the message.
            try {
                backend::CheckTitleId(options.webTitleId);
            } catch (const std::exception& invalid) {
                return BadOptions("--web-title: " + std::string(invalid.what()));
            }
        } else if (name == "--web-game") {
            options.webGameDir = std::string(value);
            // Recorded apart from the directory because an empty value is a choice too: it turns
            // the game off, while leaving the option out starts the search further down.
            webGameGiven = true;
        } else if (name == "--listen") {
            if (!ParseListen(value, &options))
                return BadOptions("--listen takes HOST:PORT, not " + std::string(value));
            listenGiven = true;
        } else {
            const IntOption* known = nullptr;
            for (const IntOption& option : intOptions)
                if (name == option.name) known = &option;
            if (!known) return BadOptions("unknown option " + std::string(name));
            // On success this has already stored the number through the table's pointer, so
            // nothing is left to do for the option.
            if (!ParseInt(value, known->least, known->value))
                return BadOptions(std::string(name) + " takes a whole number from " +
                                  std::to_string(known->least) + ", not " + std::string(value));
        }
    }
    // An explicitly empty --db is refused here just like a missing one.
    if (options.dbPath.empty()) return BadOptions("--db FILE or --db URL is required");
    if (!listenGiven) return BadOptions("--listen HOST:PORT is required");
    if (!webGameGiven)
        options.webGameDir = backend::FindBuiltWebGame(ThisProgram(argv[0])).string();
    // Values given on the command line are at least 1 by now, so these conversions to unsigned
    // types can't turn a negative number into a huge one.
    options.userDataQuotaBytes = static_cast<std::uint64_t>(dataQuota);
    options.limits.headerTimeout = std::chrono::seconds(headerTimeoutSeconds);
    options.limits.bodyMinBytesPerSecond = static_cast<size_t>(bodyMinRate);
    options.limits.connections = static_cast<size_t>(maxConnections);
    options.limits.connectionsPerAddress = static_cast<size_t>(maxConnectionsPerAddress);

    // Blocked before any thread starts, so only sigwait below ever sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // New threads inherit this mask, and sigwait needs its signals blocked. A signal that arrives
    // during startup stays pending until sigwait takes it, so the server then stops at once
    // instead of dying halfway through its start.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-answer must not end the server.
    signal(SIGPIPE, SIG_IGN);

    // A shortfall is only reported: the server still starts, with the connection limit it was
    // given.
    if (const std::string shortfall = backend::RaiseDescriptorLimit(options.limits.connections);
        !shortfall.empty())
        std::fprintf(stderr, "orbit-backend: %s\n", shortfall.c_str());

    backend::BackendServer server(options);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "orbit-backend: %s\n", error.c_str());
        return 1;
    }
    // Says which game is served, or that the search found none. When --web-game was given as
    // empty, neither line is printed.
    if (!options.webGameDir.empty())
        std::fprintf(stderr, "orbit-backend: serving the web game in %s at /play/\n",
                     options.webGameDir.c_str());
    else if (!webGameGiven)
        std::fprintf(stderr,
                     "orbit-backend: no web game found beside the server (scripts/build-web "
                     "builds it, --web-game DIR serves one); /play answers 404\n");
    // The port comes from the server rather than the options, because with port 0 the real one is
    // known only after the start.
    std::printf("listening on %s:%d\n", options.host.c_str(), server.Port());
    // Standard output is usually fully buffered when it goes to a pipe or file; without the flush,
    // a program waiting for this line might not see it while the server runs.
    std::fflush(stdout);

    int received = 0;
    // The main thread sleeps here. The signals stay blocked afterwards, so a second SIGTERM or
    // SIGINT during Stop remains pending and doesn't cut the shutdown short.
    sigwait(&stopSignals, &received);
    std::fprintf(stderr, "orbit-backend: %s, stopping\n", strsignal(received));
    server.Stop();
    std::fprintf(stderr, "orbit-backend: stopped\n");
    return 0;
}
