#pragma once

#include <memory>
#include <string>

namespace engine::desktop {

// An OpenGL 3.3 core context with no window and no display server: Mesa's surfaceless EGL
// platform (llvmpipe when there is no GPU), else the first EGL device that offers one. It
// draws only into framebuffer objects.
class EglContext {
  public:
    // Null, with `why` set, when no such context can be made here.
    static std::unique_ptr<EglContext> Create(std::string& why);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes it current on this thread.
    bool MakeCurrent();
    static void* ProcAddress(const char* name);

  private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine::desktop
