#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_program.h"
#include "platform/gl/text_renderer.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/screen_rect.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class InputField;
class SpriteSource;
class Text;
struct Sprite;
struct UIElement;
}  // namespace engine

namespace engine::gl {

// Draws the UI model over the cameras' views: every canvas's elements in their draw order,
// each clipped by the scroll views above it. Images draw their sprite (by name from the
// engine's SpriteSource at the size shown, or from its pixels) tinted by colour × render
// opacity × the state tint of a widget that targets them (the pressed look), filled by their
// fill amount and method; texts go through SDL2_ttf; a focused input field shows a blinking
// caret.
class UiPass {
  public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // Builds the program and buffers in the current GL context; texts find their font files
    // through `findFont`. False with `why`.
    bool Init(UiFontFinder findFont, std::string& why);
    // Into the bound framebuffer of `width` × `height` pixels (the Screen's size).
    void Draw(Engine& engine, int width, int height);
    // A line that every frame shows from now on, on a band along the bottom edge over
    // everything else: what the player must know that the game cannot show. "" removes it.
    void SetNotice(std::string text) { notice_ = std::move(text); }

  private:
    struct Vertex {
        float x, y, u, v;
        Color color;
    };
    struct SpriteTexture {
        GLuint texture = 0;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    struct Memo {
        Vector2 size;
        uint64_t changedAt = 0;
        uint64_t seenAt = 0;
    };

    void DrawImage(const Image& image, const UIElement& element, Color tint);
    void DrawText(const Text& text, const UIElement& element, Color tint);
    void DrawNotice(int width, int height);
    // The texture to draw the sprite with at that pixel size, or 0 for a plain rectangle.
    GLuint SpriteTextureFor(const std::shared_ptr<const Sprite>& sprite, const GameObject& owner,
                            int width, int height);
    GLuint Upload(const uint8_t* rgba, int width, int height);

    void SetClip(const ScreenRect& clip);
    void SetTexture(GLuint texture);
    void Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Color color);
    void Flush();

    GlProgram program_;
    GLint screenUniform_ = -1;
    GLint textureUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint white_ = 0;
    GLuint boundTexture_ = 0;
    ScreenRect clip_{};
    int screenHeight_ = 0;
    std::vector<Vertex> vertices_;
    TextRenderer text_;

    using GeneratedKey = std::tuple<std::string, int, int>;
    std::map<GeneratedKey, SpriteTexture> generated_;
    struct PixelSprite {
        std::weak_ptr<const Sprite> sprite;
        SpriteTexture texture;
    };
    std::unordered_map<const Sprite*, PixelSprite> pixelSprites_;
    std::unordered_map<const GameObject*, Memo> memos_;
    std::vector<std::string> unknownNames_;
    const SpriteSource* sprites_ = nullptr;
    const InputField* focusedField_ = nullptr;
    std::string notice_;
    uint64_t frame_ = 0;
    bool ready_ = false;
};

}  // namespace engine::gl
