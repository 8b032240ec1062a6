#include "platform/sdl/sdl_log.h"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <thread>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {

std::thread::id logThread;

// A line of one of the libraries under SDL, as a line of the game's log. The game's log
// belongs to the main thread; a line from SDL's audio thread keeps the log's form but goes
// where the library would have written it.
void WriteLibraryLine(LogLevel level, const std::string& text) {
    if (std::this_thread::get_id() != logThread) {
        std::string_view name = LogLevelName(level);
        std::fprintf(stderr, "[%.*s] %s\n", int(name.size()), name.data(), text.c_str());
        return;
    }
    Log::Write(level, text);
}

void WriteSdlLine(void*, int, SDL_LogPriority priority, const char* message) {
    LogLevel level = priority >= SDL_LOG_PRIORITY_ERROR  ? LogLevel::Error
                     : priority == SDL_LOG_PRIORITY_WARN ? LogLevel::Warning
                                                         : LogLevel::Info;
    WriteLibraryLine(level, std::string("SDL: ") + (message ? message : ""));
}

}  // namespace

void RouteSdlLog() {
    static bool routed = false;
    if (routed) return;
    routed = true;
    logThread = std::this_thread::get_id();
    SDL_LogSetOutputFunction(&WriteSdlLine, nullptr);
}

}  // namespace engine::sdl
