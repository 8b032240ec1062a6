#pragma once

#include <istream>
#include <string>
#include <vector>

namespace app {

// Runs the game as the command line asks (arguments without the program name) and returns
// the exit status: 0 when the run did what was asked and every expectation held; 1 for a
// failed expectation, a bad script line, an unknown scene or a data directory that cannot be
// used; 2 for arguments that are not understood. `scriptInput` is read for --script -.
int RunGame(const std::vector<std::string>& args, std::istream& scriptInput);

}  // namespace app
