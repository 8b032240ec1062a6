/*
 * Opens an SDL window with a WebGL2 context on the page's canvas and connects it to the engine.
 * Open gathers everything in an Impl, and a step that fails returns early, leaving Impl's
 * destructor to undo what exists so far. In each frame Pump brings input and sizes up to date,
 * NextDelta gives the time step, and the engine's draw stage reaches DrawAndShow through a hook.
 * The drawable size kept in Impl serves the drawing, the input and the text box alike, so Pump
 * belongs before the engine's frame.
 */
#include "platform/web/web_session.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gl/frame_drawer.h"
#include "platform/input/input_system.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_log.h"
#include "platform/sdl/sdl_mixer.h"
#include "platform/ui/ui_event_system.h"
#include "platform/web/web_page.h"
#include "platform/web/web_quality.h"
#include "platform/web/web_text_field.h"

namespace engine {

namespace {

constexpr double kMaxDelta = 0.1;
constexpr const char* kCanvas = "#canvas";

void* GlProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

// The UI's font faces, embedded in the page's files at these paths.
std::string EmbeddedUiFont(bool bold, std::string* searched) {
    std::string path = bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf";
    // Opening the file only tests that it exists; the result is its path, or an empty string when
    // it cannot be opened.
    if (SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb")) {
        SDL_RWclose(file);
        return path;
    }
    if (searched) *searched = path + " (the page's embedded files)";
    return {};
}

// Runs the session's drawing in the engine's draw stage; an engine that outlives the
// session just stops drawing.
class WebDrawHook final : public FrameSystem {
  public:
    explicit WebDrawHook(std::weak_ptr<std::function<void()>> draw) : draw_(std::move(draw)) {}
    void Draw() override {
        // The lock keeps the function alive during the call, and gives null once the session has
        // let go of it.
        if (auto draw = draw_.lock()) (*draw)();
    }

  private:
    std::weak_ptr<std::function<void()>> draw_;
};

}  // namespace

struct WebSession::Impl {
    explicit Impl(Engine& e) : engine(e) {}
    ~Impl() {
        // The order matters: dropping the draw function first cuts the engine's hook off from this
        // object, the drawer goes while its GL context still exists, and the window outlives the
        // context made for it. The null checks serve an Open that stopped halfway.
        draw.reset();
        drawer.reset();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
    }

    void RefreshSizes() {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // A canvas without area keeps the last usable size, so the stored size never falls below
        // 1x1.
        if (dw < 1 || dh < 1) return;
        input.SetSizes(ww, wh, dw, dh);
        Screen::Of(engine).SetSize(dw, dh);
        drawableWidth = dw;
        drawableHeight = dh;
    }

    void DrawAndShow() {
        std::string why;
        bool drawn = drawer->DrawOnto(engine, 0, drawableWidth, drawableHeight, why);
        // Only the first of a run of failed frames is logged; a drawn frame clears the flag, so a
        // later failure is logged again.
        if (!drawn && !drawFailed) Log::Error("frame not drawn: " + why);
        drawFailed = !drawn;
        // The page is told once, after the first frame that was really drawn rather than when the
        // session opens.
        if (drawn && !started) {
            started = true;
            web::PageStarted();
        }
    }

    Engine& engine;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<gl::FrameDrawer> drawer;
    // The only lasting owner of the draw function, since WebDrawHook holds it weakly.
    std::shared_ptr<std::function<void()>> draw;
    sdl::SdlInputTranslator input;
    web::WebTextField textField;
    std::string description;
    int drawableWidth = 1, drawableHeight = 1;
    bool drawFailed = false;
    bool started = false;
    // Negative until the first NextDelta, which has no earlier frame to measure from.
    double lastFrameMs = -1;
};

WebSession::WebSession(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
WebSession::~WebSession() = default;

std::unique_ptr<WebSession> WebSession::Open(Engine& engine, const Options& options,
                                             std::string& why) {
    auto impl = std::make_unique<Impl>(engine);
    sdl::RouteSdlLog();
    // Touches and the mouse each arrive once, as themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // WebGL2 is OpenGL ES 3.0. The 3D view is drawn offscreen with its own depth; the page
    // shows the canvas opaque.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    // Resizable with a size the page's CSS gives: SDL then follows the canvas's CSS size, at
    // the device's pixel ratio.
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    // SDL reads the GL attributes when it creates the window and the context, so they have to be
    // set by now. The lower bound of 1 covers a canvas whose CSS size is still zero.
    impl->window = SDL_CreateWindow(
        "Orbit Sweep", 0, 0, std::max(1, int(cssWidth)), std::max(1, int(cssHeight)),
        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        why = std::string("no canvas: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        why = std::string("this browser gives no WebGL2: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    impl->drawer = std::make_unique<gl::FrameDrawer>();
    if (!impl->drawer->Init(&GlProc, &EmbeddedUiFont, options.quality, why)) {
        why = "the canvas cannot draw: " + why;
        return nullptr;
    }
    std::string renderer;
    // Settles the quality again, now by the renderer the page names; this needs the context made
    // current above.
    impl->drawer->SetQuality(web::WebQuality(options.quality, renderer));
    impl->description = (renderer.empty() ? impl->drawer->RendererName() : renderer) + " with " +
                        Describe(impl->drawer->Quality());
    SDL_StopTextInput();
    impl->RefreshSizes();

    engine.System<InputSystem>().SetTouchSupported(web::HasTouchScreen());
    InstallSdlAudio(engine);
    web::WatchFirstTap();

    Impl* raw = impl.get();
    // The raw pointer stays good when `impl` moves into the session, because the Impl itself keeps
    // its address. The function is owned by the same Impl, whose destructor drops it first.
    impl->draw = std::make_shared<std::function<void()>>([raw] { raw->DrawAndShow(); });
    engine.SetService<WebDrawHook>(std::make_unique<WebDrawHook>(impl->draw));
    Log::Info("canvas " + std::to_string(raw->drawableWidth) + "x" +
              std::to_string(raw->drawableHeight) + " drawn by " + raw->description);
    // The constructor is private, which rules out std::make_unique here.
    return std::unique_ptr<WebSession>(new WebSession(std::move(impl)));
}

void WebSession::Pump() {
    Impl& m = *impl_;
    InputSystem& input = m.engine.System<InputSystem>();
    std::vector<InputEvent> events;
    std::string typed;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                    event.window.event == SDL_WINDOWEVENT_RESIZED)
                    m.RefreshSizes();
                // A key or button let go while the focus is elsewhere may never be reported here,
                // so whatever is held is released now.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) m.input.ReleaseAll(events);
                break;
            case SDL_FINGERDOWN:
                // A finger proves that there is a touch screen, whatever HasTouchScreen answered
                // when the session opened.
                input.SetTouchSupported(true);
                m.input.Translate(event, events, typed);
                break;
            default:
                m.input.Translate(event, events, typed);
                break;
        }
    }
    // A canvas the page resized without a window event (fullscreen, the safe areas moving).
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(m.window, &dw, &dh);
    // The comparison is with the last size RefreshSizes accepted, so a canvas that had no area is
    // tried again at each call until it has one.
    if (dw != m.drawableWidth || dh != m.drawableHeight) m.RefreshSizes();
    // The events go in after the sizes are settled, in the order they were collected.
    for (InputEvent& e : events) input.Feed(std::move(e));
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    m.textField.Update(m.engine, {float(m.drawableWidth), float(m.drawableHeight)},
                       {float(cssWidth), float(cssHeight)});
}

double WebSession::NextDelta() {
    Impl& m = *impl_;
    double now = emscripten_get_now();
    double last = m.lastFrameMs;
    // Stored before the early return, so that the second call can measure from the first.
    m.lastFrameMs = now;
    if (last < 0) return 1.0 / 60;
    // The clock counts milliseconds: a gap of 16 gives 0.016 s, one of 5000 is held at 0.1 s, and
    // a negative one gives 0.
    return std::clamp((now - last) / 1000.0, 0.0, kMaxDelta);
}

void WebSession::ShowNotice(std::string text) {
    impl_->drawer->SetNotice(std::move(text));
}

const std::string& WebSession::Description() const {
    return impl_->description;
}

}  // namespace engine
