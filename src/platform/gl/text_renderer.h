#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/gl/gl_api.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::gl {

// The file of the UI's font on this platform, `bold` for the bold face; "" when there is none,
// with `searched` (when given) saying where it looked.
using UiFontFinder = std::string (*)(bool bold, std::string* searched);

// UI texts through SDL2_ttf: each distinct (text, size, face, wrap width, alignment) becomes a
// white-on-transparent texture that the UI pass tints; textures not drawn for a while go.
// Without the font file every request gives nothing, after one error line saying what to
// install.
class TextRenderer {
  public:
    enum class Align { Left, Center, Right };
    struct Rendered {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };

    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Where the font files are found from now on; until then no text is drawn.
    void SetFontFinder(UiFontFinder findFont) { findFont_ = findFont; }
    // The texture of the text, or nullptr (empty text, no font, a size below 1). A wrap width
    // of 0 breaks lines only at newlines.
    const Rendered* Get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                        Align align);
    // Pixels across the first `characters` code points on one line.
    int PrefixWidth(const std::string& text, int characters, int pixelSize, bool bold);
    // The height of one line at the size.
    int LineHeight(int pixelSize, bool bold);
    // Frees what has not been drawn for a few frames; call once per frame.
    void EndFrame();

  private:
    TTF_Font* Font(bool bold, int pixelSize);

    using Key = std::tuple<std::string, int, bool, int, int>;
    struct Entry {
        Rendered rendered;
        uint64_t lastUsed = 0;
    };
    std::map<Key, Entry> cache_;
    UiFontFinder findFont_ = nullptr;
    TTF_Font* faces_[2] = {nullptr, nullptr};
    int faceSize_[2] = {0, 0};
    bool triedFace_[2] = {false, false};
    bool initialised_ = false;
    bool failed_ = false;
    uint64_t frame_ = 0;
};

}  // namespace engine::gl
