/*
 * Turns a pair of shader sources into a linked GL program, or into a message naming the stage that
 * failed. Build passes each source to Compile, which on the web first rewrites it with
 * EsShaderSource so that one desktop source serves both platforms, and then links the two. The
 * program held before is replaced only once the new one has linked, so a failed Build leaves it
 * usable.
 */
#include "platform/gl/gl_program.h"

#include <algorithm>
#include <vector>

namespace engine::gl {

namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so an empty log still reads as terminated text.
    std::vector<char> text(size_t(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& why) {
    GLuint shader = glCreateShader(kind);
#ifdef __EMSCRIPTEN__
    // The string must live until glShaderSource has copied the text, since source points into it
    // from here on.
    const std::string es = EsShaderSource(source);
    source = es.c_str();
#endif
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    why = ShaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string EsShaderSource(std::string_view source) {
    if (!source.starts_with(kDesktopShaderHeader)) return std::string(source);
    // The vertex stage's defaults are highp already; the fragment stage has no float default,
    // and a uniform both stages see must have the same precision in each.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n" +
           std::string(source.substr(kDesktopShaderHeader.size()));
}

GlProgram::~GlProgram() {
    // The pointer is null when LoadGl never ran.
    if (id_ && glDeleteProgram) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& why) {
    std::string detail;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, detail);
    if (!vertex) {
        why = std::string(name) + " vertex shader: " + detail;
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, detail);
    if (!fragment) {
        glDeleteShader(vertex);
        why = std::string(name) + " fragment shader: " + detail;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // An attached shader is only marked here and goes away with its program, so both outcomes of
    // the link free it.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, text.data());
        why = std::string(name) + " program: " + text.data();
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

}  // namespace engine::gl
