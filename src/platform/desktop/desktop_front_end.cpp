/*
 * Opens an SDL window with an OpenGL 3.3 core context and ties it to an engine in both directions.
 * Going out, Open registers a frame system whose Draw calls back into Impl, which draws and swaps
 * inside the engine's own frame. Coming in, Pump turns SDL events into input events, typed text,
 * size changes and a quit flag, while NextDelta paces the loop and gives the time step. All of
 * this shares one Impl, which the draw closure reaches by raw pointer, so the closure must not
 * outlive it.
 */
#include "platform/desktop/desktop_front_end.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/alsa_log.h"
#include "platform/desktop/font_locator.h"
#include "platform/desktop/png_file.h"
#include "platform/gl/frame_drawer.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_source.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_log.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/ui/ui_event_system.h"

namespace engine {

namespace {

using WallClock = std::chrono::steady_clock;

// Longest step given to the game, in seconds: after a 2 s stall NextDelta returns 0.1 and the
// other 1.9 s are dropped, not made up later.
constexpr double kMaxDelta = 0.1;
constexpr int kPortraitWidth = 720;
constexpr int kPortraitHeight = 1280;

// The drawer's Init looks up its GL functions through this, so it may run only once the GL library
// is loaded and the window's context is current.
void* GlProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// Runs the front end's drawing in the engine's draw stage. It holds the front end weakly, so
// an engine that outlives the window just stops drawing.
class DesktopDrawHook final : public FrameSystem {
  public:
    explicit DesktopDrawHook(std::weak_ptr<std::function<void()>> draw) : draw_(std::move(draw)) {}
    void Draw() override {
        if (auto draw = draw_.lock()) (*draw)();
    }

  private:
    std::weak_ptr<std::function<void()>> draw_;
};

// The sprite source's icon, when the engine has a source and it has an icon.
void SetWindowIcon(SDL_Window* window, const Engine& engine) {
    const SpriteSource* sprites = engine.FindService<SpriteSource>();
    if (!sprites) return;
    RgbaImage icon = sprites->Icon(64);
    if (icon.Empty()) return;
    // The surface borrows the icon's pixels instead of copying them, so it has to be freed before
    // the image goes out of scope. A row is width * 4 bytes: four 8-bit channels, no padding.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        icon.pixels.data(), icon.width, icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Without a Wayland session to reach, SDL's Wayland probe achieves nothing but libwayland's
// "XDG_RUNTIME_DIR is invalid" on standard error: SDL tries its other drivers alone then. A
// driver chosen in SDL_VIDEODRIVER stays the choice.
void LeaveOutUnreachableWayland() {
    auto absolute = [](const char* variable) {
        const char* value = std::getenv(variable);
        return value && value[0] == '/';
    };
    // An absolute WAYLAND_DISPLAY names the socket by itself, so either variable is enough to
    // leave the choice to SDL.
    if (SDL_GetHint(SDL_HINT_VIDEODRIVER) || absolute("XDG_RUNTIME_DIR") ||
        absolute("WAYLAND_DISPLAY"))
        return;
    std::string drivers;
    // Keeps SDL's own order of preference: "x11,wayland,dummy" would become "x11,dummy".
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if (name != "wayland") drivers += (drivers.empty() ? "" : ",") + name;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

struct DesktopFrontEnd::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    // Also runs for a half-opened window when Open fails, hence the null checks. The order
    // matters: the draw closure goes first so the engine's hook finds nothing to call, then the
    // drawer while its context is current, then the context, then the window.
    ~Impl() {
        draw.reset();
        if (context) SDL_GL_MakeCurrent(window, context);
        drawer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        // SDL's video stays up, with its GL library, until the process ends: a GL driver
        // unloaded mid-run takes memory it still points at out of sight (and a window opened
        // again comes up quicker).
    }

    // Window size and drawable size differ on a high-DPI display: a 1280 x 720 window at scale 2
    // has 2560 x 1440 pixels. The input translator gets both, the Screen and the drawing only the
    // pixels.
    void RefreshSizes() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // Returning here keeps the last usable sizes, so the drawable size never falls below 1 x
        // 1.
        if (dw < 1 || dh < 1) return;  // minimised
        input.SetSizes(ww, wh, dw, dh);
        // Without takeInput the game's Screen keeps its size, while the drawing below still
        // follows the window.
        if (takeInput) Screen::Of(engine).SetSize(dw, dh);
        drawableWidth = dw;
        drawableHeight = dh;
    }

    // Draws into the drawer's offscreen target, for a capture.
    void DrawNow() {
        SDL_GL_MakeCurrent(window, context);
        std::string why;
        Drawn(drawer->Draw(engine, why), why);
    }

    // The engine's draw hook ends up here. The context is made current each time, since other code
    // may have switched it between frames.
    void DrawAndShow() {
        SDL_GL_MakeCurrent(window, context);
        std::string why;
        Drawn(drawer->DrawOnto(engine, 0, drawableWidth, drawableHeight, why), why);
        SDL_GL_SwapWindow(window);
    }

    // One error line for a run of frames that cannot be drawn.
    void Drawn(bool drawn, const std::string& why) {
        if (!drawn && !drawFailed) Log::Error("frame not drawn: " + why);
        // A drawn frame clears the flag, so the next run of failures logs its first reason again.
        drawFailed = !drawn;
    }

    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::FrameDrawer> drawer;
    // The only lasting owner of the draw closure; the engine's hook holds just a weak pointer to
    // it.
    std::shared_ptr<std::function<void()>> draw;
    sdl::SdlInputTranslator input;
    int drawableWidth = 1, drawableHeight = 1;
    // Set by Pump and not cleared again.
    bool quit = false;
    bool drawFailed = false;
    bool fullscreen = false;
    bool textInput = false;
    bool firstDelta = true;
    bool takeInput = true;
    double minFrameSeconds = 0;
    // Holds a real time only once firstDelta is false.
    WallClock::time_point lastFrame;
};

DesktopFrontEnd::DesktopFrontEnd(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DesktopFrontEnd::~DesktopFrontEnd() = default;

// Each failing return comes before the engine is given a service or a size, so a caller that gets
// null can go on with the engine as it was. The hints have to precede SDL's video start, and the
// GL attributes the window's creation, to take effect.
std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Open(Engine& engine, const Options& options,
                                                       std::string& why) {
    auto impl = std::make_unique<Impl>(engine);
    impl->takeInput = options.takeInput;
    sdl::RouteSdlLog();
    desktop::DropAlsaChatter();
    LeaveOutUnreachableWayland();
    // Touches and the mouse each arrive once, as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    // SDL may report no driver as null, which a std::string cannot be built from; the empty name
    // passes the check below.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !options.allowOffscreenDriver) {
        why = "no display: SDL found only its '" + driver + "' video driver";
        return nullptr;
    }

    int width = std::max(1, options.width), height = std::max(1, options.height);
    if (options.portrait) {
        width = kPortraitWidth;
        height = kPortraitHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
            // Leaves 80 pixels of height and 40 of width free and never enlarges. With 1920 x 1080
            // usable, fit is 1000 / 1280 = 0.78125 and the window becomes 562 x 1000. At a fit of
            // 0.1 or less the full size stays.
            double fit =
                std::min({1.0, (usable.h - 80) / double(height), (usable.w - 40) / double(width)});
            if (fit > 0.1) {
                width = int(width * fit);
                height = int(height * fit);
            }
        }
    }
    // Loaded once for the run, never unloaded (see ~Impl).
    static bool glLoaded = false;
    if (!glLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            why = std::string("no OpenGL library: ") + SDL_GetError();
            return nullptr;
        }
        glLoaded = true;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The 3D view is drawn offscreen, with its own depth, and stretched or copied in: the
    // window needs no depth of its own.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                    SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!impl->window) {
        why = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->fullscreen = options.fullscreen;
    SetWindowIcon(impl->window, engine);
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        why = std::string("no OpenGL 3.3 core context for the window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // The swap interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
    // A failure matters only when vsync was asked for.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::Info("no vsync here: frames are paced by the frame-time cap alone");
    impl->drawer = std::make_unique<gl::FrameDrawer>();
    if (!impl->drawer->Init(&GlProc, &FindUiFont, options.quality, why)) {
        why = "the window cannot draw: " + why;
        return nullptr;
    }
    // A cap of 240 gives about 0.0042 s a frame; zero or less means no cap.
    impl->minFrameSeconds = options.maxFramesPerSecond > 0 ? 1 / options.maxFramesPerSecond : 0;
    // SDL can start with text input already on; stopping it matches textInput, which begins false.
    SDL_StopTextInput();
    impl->RefreshSizes();

    InputSystem& input = engine.System<InputSystem>();
    if (options.takeInput) input.SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    if (options.audio) InstallSdlAudio(engine);

    // The closure may keep this pointer: moving the unique_ptr into the front end below leaves the
    // Impl at the same address.
    Impl* raw = impl.get();
    impl->draw = std::make_shared<std::function<void()>>([raw] { raw->DrawAndShow(); });
    engine.SetService<DesktopDrawHook>(std::make_unique<DesktopDrawHook>(impl->draw));
    Log::Info("window " + std::to_string(raw->drawableWidth) + "x" +
              std::to_string(raw->drawableHeight) + " drawn by " + raw->drawer->RendererName() +
              " with " + Describe(raw->drawer->Quality()));
    return std::unique_ptr<DesktopFrontEnd>(new DesktopFrontEnd(std::move(impl)));
}

void DesktopFrontEnd::Pump() {
    Impl& m = *impl_;
    InputSystem& input = m.engine.System<InputSystem>();
    // Input is gathered first and fed after the loop, so the whole queue is drained, and quit,
    // resize and F11 still work, even when the game takes no input.
    std::vector<InputEvent> events;
    std::string typed;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                m.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) m.RefreshSizes();
                // Releases that happen while another window has the focus are not reported here,
                // so without this a held key would stay down.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m.input.ReleaseAll(events);
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.scancode == SDL_SCANCODE_F11) {
                    // Key repeats are swallowed, or holding F11 would flip the mode back and
                    // forth.
                    if (!event.key.repeat) ToggleFullscreen();
                    break;
                }
                m.input.Translate(event, events, typed);
                break;
            case SDL_FINGERDOWN:
                // A finger proves there is a touch screen, even if Open counted no touch devices.
                if (m.takeInput) input.SetTouchSupported(true);
                m.input.Translate(event, events, typed);
                break;
            default:
                m.input.Translate(event, events, typed);
                break;
        }
    }
    if (!m.takeInput) return;
    for (InputEvent& e : events) input.Feed(std::move(e));

    UIEventSystem* ui = m.engine.FindService<UIEventSystem>();
    if (ui && !typed.empty()) ui->TypeText(std::move(typed));
    // Looked up after the events are fed and the text is delivered, so a focus change made by
    // either counts at once. SDL's text input is switched only when the answer changes.
    bool wantText = ui && ui->FocusedField();
    if (wantText != m.textInput) {
        m.textInput = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

bool DesktopFrontEnd::QuitRequested() const {
    return impl_->quit;
}

double DesktopFrontEnd::NextDelta() {
    Impl& m = *impl_;
    WallClock::time_point now = WallClock::now();
    // There is no earlier call to measure from, so one frame at 60 a second is assumed.
    if (m.firstDelta) {
        m.firstDelta = false;
        m.lastFrame = now;
        return 1.0 / 60;
    }
    double elapsed = std::chrono::duration<double>(now - m.lastFrame).count();
    // With a 240 cap and 0.001 s elapsed this sleeps about 0.0032 s. The time is then measured
    // again, because a sleep can overrun and the game should get the real length.
    if (elapsed < m.minFrameSeconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(m.minFrameSeconds - elapsed));
        now = WallClock::now();
        elapsed = std::chrono::duration<double>(now - m.lastFrame).count();
    }
    m.lastFrame = now;
    return std::min(elapsed, kMaxDelta);
}

void DesktopFrontEnd::ToggleFullscreen() {
    Impl& m = *impl_;
    // Flipped first because the SDL call reads the new value, and flipped back if SDL refuses, so
    // the flag keeps matching the window.
    m.fullscreen = !m.fullscreen;
    if (SDL_SetWindowFullscreen(m.window, m.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen cannot be switched: ") + SDL_GetError());
        m.fullscreen = !m.fullscreen;
    }
    // Takes the new size now instead of waiting for the size event in a later Pump.
    m.RefreshSizes();
}

void DesktopFrontEnd::ShowNotice(std::string text) {
    impl_->drawer->SetNotice(std::move(text));
}

RgbaImage DesktopFrontEnd::CaptureLastFrame() {
    Impl& m = *impl_;
    // A frame drawn straight onto the window is gone with the swap: the scene has not changed
    // since, so it is drawn again into the offscreen target.
    if (!m.drawer->HasFrame()) m.DrawNow();
    // Needed even when DrawNow was skipped: reading the pixels back works on whichever context is
    // current.
    SDL_GL_MakeCurrent(m.window, m.context);
    return m.drawer->Read();
}

bool DesktopFrontEnd::Screenshot(const std::string& path) {
    return WriteScreenshot(path, CaptureLastFrame());
}

const std::string& DesktopFrontEnd::RendererName() const {
    return impl_->drawer->RendererName();
}

}  // namespace engine
