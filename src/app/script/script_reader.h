#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace app {

// Longer than this, a "line" is no script's: a binary file, or an endless run of zeros.
inline constexpr size_t kLongestScriptLine = 64 * 1024;

// The lines of a script, numbered from 1, without their newlines: the first without the
// byte-order mark an editor may have put there, and a line too long for any script refused.
class ScriptLines {
  public:
    explicit ScriptLines(std::istream& in) : in_(*in.rdbuf()) {}

    // The next line; false at the end of the input, or at a line too long (Error() says so).
    bool Next(std::string& line);
    int Number() const { return number_; }
    // The failure line of a line too long, or "".
    const std::string& Error() const { return error_; }

  private:
    std::streambuf& in_;
    int number_ = 0;
    std::string error_;
};

// Reads a whole script and checks every line before any frame runs, so a typo late in a
// long script fails at once. Returns false (after the error line) when it does not read.
bool ReadScriptLines(std::istream& in, std::vector<std::string>& lines);

}  // namespace app
