/*
 * Makes an OpenGL context that needs no window by trying EGL displays in turn. CandidateDisplays
 * lists the surfaceless platform first and then the devices, and Create keeps the first display
 * that passes every step up to making the context current. When all fail, `why` holds the reason
 * from the last one tried.
 */
#include "platform/desktop/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <vector>

namespace engine::desktop {

namespace {

// Both list and name are padded with spaces so that only whole words match; a plain search would
// also find a name that is the beginning of a longer one. A null list, which EGL returns on error,
// counts as having no extensions.
bool HasExtension(const char* list, const std::string& name) {
    if (!list) return false;
    std::string all = std::string(" ") + list + " ";
    return all.find(" " + name + " ") != std::string::npos;
}

// eglGetError reports on the most recent EGL call in this thread, so call this straight after the
// failing step. A bad display, for instance, reads "0x3008".
std::string ErrorText(const char* step) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", unsigned(eglGetError()));
    return std::string(step) + " failed (EGL error " + code + ")";
}

// Displays worth trying, best first.
std::vector<EGLDisplay> CandidateDisplays() {
    std::vector<EGLDisplay> displays;
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return displays;
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY) displays.push_back(d);
    }
    auto queryDevices =
        reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    // eglGetProcAddress may return an address for a function the implementation does not support,
    // so the extension list is checked as well.
    if (queryDevices && HasExtension(clientExtensions, "EGL_EXT_platform_device")) {
        EGLDeviceEXT devices[8];
        EGLint count = 0;
        // At most 8 devices are written, and `count` is the number written, so the loop stays
        // inside the array.
        if (queryDevices(8, devices, &count))
            for (EGLint i = 0; i < count; ++i) {
                EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                if (d != EGL_NO_DISPLAY) displays.push_back(d);
            }
    }
    return displays;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::Create(std::string& why) {
    std::vector<EGLDisplay> displays = CandidateDisplays();
    if (displays.empty()) {
        why = "EGL offers neither a surfaceless platform nor a device to draw on";
        return nullptr;
    }
    for (EGLDisplay display : displays) {
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) {
            why = ErrorText("eglInitialize");
            continue;
        }
        if (!HasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
            why = "the EGL display cannot make a context current without a surface";
            continue;
        }
        // The bound API is per thread and starts as OpenGL ES; without this call eglCreateContext
        // would not make a desktop OpenGL context.
        if (!eglBindAPI(EGL_OPENGL_API)) {
            why = ErrorText("eglBindAPI(OpenGL)");
            continue;
        }
        const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                     3,
                                     EGL_CONTEXT_MINOR_VERSION,
                                     3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                     EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                     EGL_NONE};
        EGLContext context =
            eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
        if (context == EGL_NO_CONTEXT) {
            why = ErrorText("eglCreateContext(OpenGL 3.3 core)");
            continue;
        }
        // From here `made` owns the context, so a failed MakeCurrent below destroys it on
        // `continue`. The error text is built before that, while eglGetError still refers to
        // eglMakeCurrent.
        std::unique_ptr<EglContext> made(new EglContext());
        made->display_ = display;
        made->context_ = context;
        if (!made->MakeCurrent()) {
            why = ErrorText("eglMakeCurrent");
            continue;
        }
        // An earlier display may have left its reason here.
        why.clear();
        return made;
    }
    return nullptr;
}

EglContext::~EglContext() {
    if (!display_) return;
    // EGL puts off destroying a context while it is current, so it is released first. Another
    // context that is current stays untouched.
    if (eglGetCurrentContext() == context_)
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    // The display is one per process and shared by every context made on it, so it stays
    // initialised; EGL releases it at exit.
}

bool EglContext::MakeCurrent() {
    // Passing no surfaces is allowed because Create accepted just displays with
    // EGL_KHR_surfaceless_context.
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

void* EglContext::ProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

}  // namespace engine::desktop
