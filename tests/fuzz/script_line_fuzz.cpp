// Fuzz target: one control-script line through the parser.
//
// Checks on every input: a line is exactly one of blank, a command or an error; a command's
// name is the line's first word; the numbers a command carries are within what the player
// can act on.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/script/script_parser.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const app::ParsedScriptLine parsed = app::ParseScriptLine(line);
    Check(!(parsed.command && !parsed.error.empty()));
    if (!parsed.command) return 0;

    const app::ScriptCommand& command = *parsed.command;
    const app::ScriptWords split = app::SplitScriptWords(line);
    Check(split.error.empty() && !split.words.empty());
    Check(split.words.front() == app::ScriptCommandName(command.kind));
    Check(command.frames >= 0);
    Check(command.seconds >= 0);
    Check(std::isfinite(command.number) && std::isfinite(command.x) && std::isfinite(command.y));
    return 0;
}
