/*
 * Sends each log line, tagged with its level, to the browser console call of matching severity.
 */
#include "platform/web/console_log_sink.h"

#include <emscripten/console.h>

#include <string>

namespace engine::web {

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    // Builds an owned string because the console calls need a terminating null, which a
    // string_view does not promise.
    std::string line = "[" + std::string(LogLevelName(level)) + "] " + std::string(text);
    switch (level) {
        case LogLevel::Info:
            emscripten_console_log(line.c_str());
            return;
        case LogLevel::Warning:
            emscripten_console_warn(line.c_str());
            return;
        case LogLevel::Error:
            emscripten_console_error(line.c_str());
            return;
    }
}

}  // namespace engine::web
