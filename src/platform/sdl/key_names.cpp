#include "platform/sdl/key_names.h"

#include <SDL.h>

#include <string>

namespace engine {

bool IsKeyName(std::string_view name) {
    // SDL's table of scan-code names is what SdlInputTranslator names keys by; looking a name
    // up needs no SDL start-up.
    return !name.empty() &&
           SDL_GetScancodeFromName(std::string(name).c_str()) != SDL_SCANCODE_UNKNOWN;
}

}  // namespace engine
