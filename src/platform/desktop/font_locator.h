#pragma once

#include <string>

namespace engine {

// The file of the UI's font (DejaVu Sans, from Debian's fonts-dejavu-core), found at run time:
// the usual install folders first, then fontconfig. `bold` asks for the bold face. Returns ""
// when there is none; `searched` then says where it looked.
std::string FindUiFont(bool bold, std::string* searched = nullptr);

}  // namespace engine
