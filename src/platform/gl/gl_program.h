#pragma once

#include <string>
#include <string_view>

#include "platform/gl/gl_api.h"
#include "platform/math/color.h"
#include "platform/math/matrix.h"
#include "platform/math/vector.h"

namespace engine::gl {

// A linked vertex + fragment program. Attribute locations are fixed by the sources
// (layout qualifiers); uniforms are looked up by name on first use and cached by the caller.
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false with the compiler's log in `why`.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource,
               std::string& why);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

// The first line every shader source starts with: GLSL 3.30.
inline constexpr std::string_view kDesktopShaderHeader = "#version 330 core\n";
// `source` as GLSL ES 3.00 takes it: the desktop header replaced by the ES one and the
// precisions ES asks for; the rest is the same language. A source without the desktop header
// is returned as it is.
std::string EsShaderSource(std::string_view source);

inline void SetUniform(GLint at, float v) {
    glUniform1f(at, v);
}
inline void SetUniform(GLint at, int v) {
    glUniform1i(at, v);
}
inline void SetUniform(GLint at, Vector2 v) {
    glUniform2f(at, v.x, v.y);
}
inline void SetUniform(GLint at, Vector3 v) {
    glUniform3f(at, v.x, v.y, v.z);
}
inline void SetUniform(GLint at, Color c) {
    glUniform4f(at, c.r, c.g, c.b, c.a);
}
inline void SetUniform(GLint at, const Matrix4& m) {
    glUniformMatrix4fv(at, 1, GL_FALSE, m.m);
}

}  // namespace engine::gl
