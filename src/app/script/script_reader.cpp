/*
 * Turns a stream into checked script lines. ScriptLines cuts it byte by byte, and ReadScriptLines
 * parses each line as it arrives, stopping at the first one that fails. A false from Next means
 * either the end or an overlong line, so Error() has to be looked at after the loop.
 */
#include "app/script/script_reader.h"

#include "app/script/script_parser.h"
#include "app/script/script_player.h"
#include "platform/core/log.h"

namespace app {

bool ScriptLines::Next(std::string& line) {
    line.clear();
    ++number_;
    for (bool any = false;; any = true) {
        int c = in_.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // Input that ends right after a newline has no further line, but a last line without a
            // newline still counts.
            if (!any) return false;
            break;
        }
        if (c == '\n') break;
        // Tested after the newline check, so a line of exactly the limit still passes.
        if (line.size() == kLongestScriptLine) {
            error_ = ScriptPlayer::FailureText(
                number_, line,
                "longer than " + std::to_string(kLongestScriptLine) + " bytes: this is no script");
            return false;
        }
        line.push_back(static_cast<char>(c));
    }
    if (number_ == 1) line.erase(0, line.size() - WithoutByteOrderMark(line).size());
    return true;
}

bool ReadScriptLines(std::istream& in, std::vector<std::string>& lines) {
    ScriptLines source(in);
    bool othersSeen = false;
    for (std::string line; source.Next(line);) {
        ParsedScriptLine parsed = ParseScriptLine(line);
        std::string error = parsed.error;
        if (error.empty() && parsed.command) {
            bool early = ActsBeforeFirstFrame(parsed.command->kind);
            if (early && othersSeen) error = ScriptPlayer::PrefsTooLate(parsed.command->kind);
            othersSeen = othersSeen || !early;
        }
        if (!error.empty()) {
            engine::Log::Error(ScriptPlayer::FailureText(source.Number(), line, error));
            return false;
        }
        lines.push_back(std::move(line));
    }
    if (!source.Error().empty()) {
        engine::Log::Error(source.Error());
        return false;
    }
    return true;
}

}  // namespace app
