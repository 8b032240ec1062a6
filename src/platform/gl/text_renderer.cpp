/*
 * Turns UTF-8 strings into white RGBA textures with SDL_ttf and measures text for layout. `Get`
 * looks in a cache keyed by text, size, weight, wrap width and alignment, and renders only on a
 * miss; `EndFrame` advances the frame counter that ages the entries and drops stale ones.
 * Rendering and measuring share the fonts that `Font` opens on first use. Uploads and deletions
 * need the GL context to be current.
 */
#include "platform/gl/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "platform/core/log.h"

namespace engine::gl {

namespace {

// Bounds texture size; a request for 800 is rendered and measured at 512.
constexpr int kMaxPixelSize = 512;
// Frames a text texture survives without being drawn.
constexpr uint64_t kKeepFrames = 90;

}  // namespace

// The function pointer is tested because the GL functions may never have been loaded. Fonts must
// be closed before `TTF_Quit`.
TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : cache_)
        if (glDeleteTextures) glDeleteTextures(1, &entry.rendered.texture);
    for (TTF_Font* face : faces_)
        if (face) TTF_CloseFont(face);
    if (initialised_) TTF_Quit();
}

// Each weight has one font object that is resized on demand, so a returned font keeps its size
// only until the next call for that weight. Any failure sets `failed_`, which ends text for both
// weights and keeps the error from being logged again every frame.
TTF_Font* TextRenderer::Font(bool bold, int pixelSize) {
    if (failed_) return nullptr;
    if (!initialised_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("UI texts are not drawn: the font library did not start (") +
                       TTF_GetError() + ")");
            failed_ = true;
            return nullptr;
        }
        initialised_ = true;
    }
    int face = bold ? 1 : 0;
    if (!faces_[face] && !triedFace_[face]) {
        triedFace_[face] = true;
        std::string searched;
        std::string path = findFont_ ? findFont_(bold, &searched) : std::string();
        // Bold falls back to the regular file. Passing null leaves `searched` with the places
        // tried for bold, which the error below reports.
        if (path.empty() && bold && findFont_) path = findFont_(false, nullptr);
        if (path.empty()) {
            Log::Error("UI texts are not drawn: no DejaVu Sans font file (looked for " + searched +
                       "); install Debian's fonts-dejavu-core");
            failed_ = true;
            return nullptr;
        }
        faces_[face] = TTF_OpenFont(path.c_str(), pixelSize);
        if (!faces_[face]) {
            Log::Error("UI texts are not drawn: cannot open the font '" + path + "' (" +
                       TTF_GetError() + ")");
            failed_ = true;
            return nullptr;
        }
        faceSize_[face] = pixelSize;
    }
    if (!faces_[face]) return nullptr;
    if (faceSize_[face] != pixelSize) {
        TTF_SetFontSize(faces_[face], pixelSize);
        faceSize_[face] = pixelSize;
    }
    return faces_[face];
}

// The cache owns the result, so callers must not keep the pointer past an `EndFrame` that may drop
// the entry.
const TextRenderer::Rendered* TextRenderer::Get(const std::string& text, int pixelSize, bool bold,
                                                int wrapWidth, Align align) {
    if (text.empty() || pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    wrapWidth = std::max(0, wrapWidth);
    Key key{text, pixelSize, bold, wrapWidth, int(align)};
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        // Texture 0 marks a text that failed to render; it returns null without another attempt.
        return it->second.rendered.texture ? &it->second.rendered : nullptr;
    }
    // The entry is stored before rendering so that failures are remembered too.
    Entry& entry = cache_[key];
    entry.lastUsed = frame_;
    TTF_Font* font = Font(bold, pixelSize);
    if (!font) return nullptr;
    // Alignment is state on the shared font, so it is set again for every render.
    TTF_SetFontWrappedAlign(font, align == Align::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == Align::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                           : TTF_WRAPPED_ALIGN_RIGHT);
    // A wrap width of 0 breaks lines only at newlines.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrapWidth));
    if (!surface) return nullptr;  // nothing drawable, e.g. only spaces
    // RGBA32 means R, G, B, A in byte order on any platform, as the upload below expects.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return nullptr;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    // A miss changes the 2D texture binding, so callers must bind what they draw after this call.
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Surface rows may carry padding (`pitch`), so they are packed tightly: a width of 3 gives 12
    // bytes per row.
    std::vector<uint8_t> pixels(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(rgba->w) * 4, &pixels[size_t(y) * size_t(rgba->w) * 4]);
    SDL_UnlockSurface(rgba);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    // The default minifying filter needs mipmaps, and none are uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    entry.rendered = {texture, rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    return &entry.rendered;
}

int TextRenderer::PrefixWidth(const std::string& text, int characters, int pixelSize, bool bold) {
    TTF_Font* font = Font(bold, std::clamp(pixelSize, 1, kMaxPixelSize));
    if (!font || characters <= 0) return 0;
    size_t end = 0;
    for (int seen = 0; end < text.size() && seen < characters; ++seen) {
        // Steps over continuation bytes (10xxxxxx) so a character is never split: for "aé" and 2
        // characters, `end` goes 1, then 3.
        ++end;
        while (end < text.size() && (uint8_t(text[end]) & 0xC0) == 0x80) ++end;
    }
    int width = 0, height = 0;
    if (TTF_SizeUTF8(font, text.substr(0, end).c_str(), &width, &height) != 0) return 0;
    return width;
}

int TextRenderer::LineHeight(int pixelSize, bool bold) {
    TTF_Font* font = Font(bold, std::clamp(pixelSize, 1, kMaxPixelSize));
    // Without a font the requested size stands in, so layout still gets a height.
    return font ? TTF_FontHeight(font) : pixelSize;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An entry last used in frame 10 survives at 100 and goes at 101.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.rendered.texture) glDeleteTextures(1, &it->second.rendered.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::gl
