/*
 * Declares the GL functions the renderer calls as pointers, from one list macro that applies
 * another macro to each pair of type and name. The list is expanded here into extern declarations,
 * and in the matching source into definitions and then into the body of LoadGl, so an entry added
 * to the list is declared, defined and loaded at once. The pointers start out null: LoadGl has to
 * run with a context current before a gl* call is made, and destructors that may run without it
 * test a delete pointer first.
 */
#pragma once

#ifdef __EMSCRIPTEN__
// WebGL2 is OpenGL ES 3.0: the same entry points, with no prototypes that would clash with
// the pointers below.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

#include <string>

// The OpenGL 3.3 core entry points the renderer uses (OpenGL ES 3.0's on the web), loaded
// from whichever context is current (a window's or an offscreen one), so the build links no
// particular GL library.
// Inside namespace engine::gl the names read as the usual gl* calls.
namespace engine::gl {

// OpenGL ES clears depth with a float.
#ifdef __EMSCRIPTEN__
#define ORBIT_GL_CLEAR_DEPTH(X) X(PFNGLCLEARDEPTHFPROC, glClearDepthf)
#else
// This entry has a macro of its own because an #ifdef cannot stand inside the body of the list
// macro below. The desktop function takes a double and the ES one has another name, so code that
// calls either directly builds on one platform only.
#define ORBIT_GL_CLEAR_DEPTH(X) X(PFNGLCLEARDEPTHPROC, glClearDepth)
#endif

// X receives a pointer type and a name, and the name does double duty: it is the variable, and
// LoadGl turns it into the string it asks the loader for, so it must be spelled as GL spells it.
// X(PFNGLCLEARPROC, glClear) thus becomes a declaration, a definition set to nullptr and a
// load("glClear"). A name that loads as null makes LoadGl report it and FrameDrawer::Init fail, so
// an entry outside GL 3.3 core or ES 3.0 would turn away contexts that could otherwise draw. Each
// line but the last needs its backslash to keep the list going.
#define ORBIT_GL_FUNCTIONS(X)                                                    \
    X(PFNGLGETSTRINGPROC, glGetString)                                           \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                       \
    X(PFNGLGETERRORPROC, glGetError)                                             \
    X(PFNGLENABLEPROC, glEnable)                                                 \
    X(PFNGLDISABLEPROC, glDisable)                                               \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                           \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                           \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                           \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                           \
    X(PFNGLCULLFACEPROC, glCullFace)                                             \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                           \
    X(PFNGLVIEWPORTPROC, glViewport)                                             \
    X(PFNGLSCISSORPROC, glScissor)                                               \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                         \
    ORBIT_GL_CLEAR_DEPTH(X)                                                      \
    X(PFNGLCLEARPROC, glClear)                                                   \
    X(PFNGLCOLORMASKPROC, glColorMask)                                           \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                     \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                     \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                   \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                       \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                             \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                     \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                   \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                         \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                       \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                     \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                           \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                   \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                         \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                         \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                           \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                           \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                           \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                           \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                           \
    X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                         \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                         \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                             \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                               \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                               \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                         \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                         \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                         \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                         \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                       \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                         \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                     \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                       \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                       \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                         \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                   \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                 \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                   \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                               \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                               \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                         \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                             \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                             \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                       \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                               \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                         \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                         \
    X(PFNGLFINISHPROC, glFinish)

// With extern this only declares the pointer; the one definition is in the source file. Without
// it, each source that includes this header would define its own copy and the link would fail on
// duplicates.
#define ORBIT_GL_DECLARE(type, name) extern type name;
// Expanded inside engine::gl, so a plain glClear(...) written in this namespace finds the pointer
// and calls through it. The desktop header adds no prototypes of its own unless
// GL_GLEXT_PROTOTYPES is defined. The helper macro is dropped right after use, while
// ORBIT_GL_FUNCTIONS stays defined because LoadGl's source expands it again.
ORBIT_GL_FUNCTIONS(ORBIT_GL_DECLARE)
#undef ORBIT_GL_DECLARE

using GlProcLoader = void* (*)(const char* name);

// Loads every entry point through `load` from the current context. Returns "" on success,
// else the names that are missing.
std::string LoadGl(GlProcLoader load);

}  // namespace engine::gl
