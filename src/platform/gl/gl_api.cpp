/*
 * Defines a null pointer for each listed GL function, then fills them through the caller's loader
 * and gathers the names that came back null.
 */
#include "platform/gl/gl_api.h"

namespace engine::gl {

#define ORBIT_GL_DEFINE(type, name) type name = nullptr;
ORBIT_GL_FUNCTIONS(ORBIT_GL_DEFINE)
#undef ORBIT_GL_DEFINE

std::string LoadGl(GlProcLoader load) {
    std::string missing;
#define ORBIT_GL_LOAD(type, name)               \
    name = reinterpret_cast<type>(load(#name)); \
    if (!name) missing += (missing.empty() ? "" : ", ") + std::string(#name);
    ORBIT_GL_FUNCTIONS(ORBIT_GL_LOAD)
#undef ORBIT_GL_LOAD
    return missing;
}

}  // namespace engine::gl
