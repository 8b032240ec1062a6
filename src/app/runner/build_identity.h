#pragma once

#include <string>

namespace app {

// What tells this build of the game from every other: the linker's build id of the running
// program (a hash of what was linked), in hex; "unknown" where the program carries none.
const std::string& BuildIdentity();

}  // namespace app
