/*
 * Draws the UI as batches of textured triangles. Draw collects the elements, works out widget
 * tints and the field with the caret, then walks the elements in order and turns images and texts
 * into quads. Quads gather in one vertex list, and a change of clip or texture flushes that list
 * first, so queued quads go out with the state they were queued under. Textures come from three
 * caches: drawings by name and size, sprites with their own pixels, and rendered texts. Each use
 * stamps the current frame, and the end of Draw frees what has gone unused, after the last flush.
 */
#include "platform/gl/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/gl/shaders.h"
#include "platform/render/sprite_source.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_elements.h"

namespace engine::gl {

namespace {

// Frames an element's size must hold before its sprite is drawn afresh at that size; while a
// panel pops in, the nearest drawing of the same sprite is stretched instead.
constexpr uint64_t kSettleFrames = 3;
// Frames a sprite texture may go unused before it is freed. The test is "more than", so a texture
// last used in frame 100 survives frame 220 and goes at the end of frame 221.
constexpr uint64_t kKeepFrames = 120;

Color Times(Color a, Color b) {
    return a * b;
}

}  // namespace

// The deletes need the GL context that Init ran in to be current. Init creates none of these
// objects before its only failing return, and Draw fills no cache until ready_ is set, so there is
// nothing to delete while ready_ is false.
UiPass::~UiPass() {
    if (!ready_ || !glDeleteTextures) return;
    for (auto& [key, t] : generated_) glDeleteTextures(1, &t.texture);
    for (auto& [key, p] : pixelSprites_) glDeleteTextures(1, &p.texture.texture);
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// The attribute indices 0, 1 and 2 (position, texture coordinates, colour) have to agree with the
// vertex shader's inputs. ready_ is set last, and Draw does nothing until then.
bool UiPass::Init(UiFontFinder findFont, std::string& why) {
    text_.SetFontFinder(findFont);
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment, why)) return false;
    screenUniform_ = program_.Uniform("uScreen");
    textureUniform_ = program_.Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    // Bound before the attribute pointers are set, because each pointer records the buffer bound
    // at that moment. The vertex array does not keep the binding itself, which is why Flush binds
    // the buffer again.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Reads Color as four consecutive floats, so its layout is part of the vertex format.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
    const uint8_t white[4] = {255, 255, 255, 255};
    // Plain rectangles, the notice's band and the caret are drawn with this single white texel, so
    // they share the program and the batching with everything else.
    white_ = Upload(white, 1, 1);
    ready_ = true;
    return true;
}

GLuint UiPass::Upload(const uint8_t* rgba, int width, int height) {
    // Making a texture rebinds: what is queued must go out with the texture it was meant for.
    Flush();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // No mipmaps are made, and GL's default minifying filter would leave the texture incomplete
    // without them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering from mixing in texels of the opposite edge at the border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // GL never hands out 0 as a texture name, so this makes the next SetTexture bind for certain,
    // whichever texture it asks for.
    boundTexture_ = 0;
    return texture;
}

void UiPass::Draw(Engine& engine, int width, int height) {
    if (!ready_) return;
    // Counted up before any use, so the first frame is 1 and a changedAt of 0 can mean "never
    // changed".
    ++frame_;
    screenHeight_ = height;
    std::vector<UIElement> elements = CollectUIElements(engine);
    // Drawings by name belong to the source that made them.
    if (const SpriteSource* sprites = engine.FindService<SpriteSource>(); sprites != sprites_) {
        // Textures of sprites with their own pixels stay, since they do not depend on the source.
        // Forgetting the unknown names lets a missing drawing be reported once more for the new
        // source.
        for (auto& [key, t] : generated_) glDeleteTextures(1, &t.texture);
        generated_.clear();
        unknownNames_.clear();
        sprites_ = sprites;
    }

    // The state tint (normal, pressed, disabled) of every widget, by the graphic it shows.
    std::unordered_map<const Graphic*, Color> tints;
    // When several widgets target the same graphic, the last one found sets its tint.
    for (Selectable* widget : engine.FindComponents<Selectable>())
        if (const Graphic* target = widget->TargetGraphic()) tints[target] = widget->Tint();
    // The text that shows a caret: a focused field's, in the first half of each real second.
    focusedField_ = nullptr;
    if (std::fmod(engine.GetClock().RealTime(), 1.0) < 0.5)
        for (InputField* field : engine.FindComponents<InputField>())
            if (field->Focused()) focusedField_ = field;

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Colours blend by straight source alpha. The alpha factors (0, 1) leave the framebuffer's own
    // alpha as it was.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_SCISSOR_TEST);
    program_.Use();
    glUniform2f(screenUniform_, float(width), float(height));
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    // Set directly together with glScissor, not through SetClip: SetClip would compare with the
    // clip left from the last frame and, if equal, skip a scissor call that this frame needs.
    clip_ = {0, 0, float(width), float(height)};
    glScissor(0, 0, width, height);
    // The texture binding belongs to the context and may have changed since the last frame, so the
    // record of it starts out empty.
    boundTexture_ = 0;

    for (const UIElement& element : elements) {
        // An element clipped to nothing is skipped before any lookup, so it does not refresh its
        // textures or its memo and they can age out.
        if (element.clip.width <= 0 || element.clip.height <= 0) continue;
        for (const auto& component : element.object->Components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            Color tint = Color::White();
            if (auto it = tints.find(graphic); it != tints.end()) tint = it->second;
            SetClip(element.clip);
            if (const auto* image = dynamic_cast<const Image*>(graphic))
                DrawImage(*image, element, tint);
            else if (const auto* text = dynamic_cast<const Text*>(graphic))
                DrawText(*text, element, tint);
        }
    }
    if (!notice_.empty()) DrawNotice(width, height);
    // Sends the last batch before anything below deletes textures, because queued vertices still
    // rely on the texture bound for them.
    Flush();

    text_.EndFrame();
    for (auto it = generated_.begin(); it != generated_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = generated_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pixelSprites_.begin(); it != pixelSprites_.end();) {
        // The map is keyed by the sprite's address, so an entry goes as soon as its sprite is
        // gone, however recently it was drawn.
        if (it->second.sprite.expired() || frame_ - it->second.texture.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture.texture);
            it = pixelSprites_.erase(it);
        } else {
            ++it;
        }
    }
    // An object last seen in frame 10 keeps its memo through frame 12 and loses it in frame 13. If
    // it shows again later, it counts as seen for the first time and is drawn sharp at once.
    std::erase_if(memos_, [this](const auto& entry) { return frame_ - entry.second.seenAt > 2; });

    // With the scissor test left on, later clears would be cut to the last clip. Depth testing and
    // face culling are not turned back on here, so a pass that needs them has to enable them
    // itself.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    glUseProgram(0);
}

void UiPass::SetClip(const ScreenRect& clip) {
    if (clip == clip_) return;
    Flush();
    clip_ = clip;
    GLint x0 = GLint(std::floor(clip.x)), y0 = GLint(std::floor(clip.y));
    GLint x1 = GLint(std::ceil(clip.x + clip.width)), y1 = GLint(std::ceil(clip.y + clip.height));
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

// One draw call samples one texture, so a change ends the batch. Consecutive quads with the same
// texture and clip go out together.
void UiPass::SetTexture(GLuint texture) {
    if (texture == boundTexture_) return;
    Flush();
    glBindTexture(GL_TEXTURE_2D, texture);
    boundTexture_ = texture;
}

// (u0, v0) is the image's top-left corner and lands at (x0, y1). The caller sets clip and texture
// beforehand; this only queues two triangles that share the diagonal from a to c.
void UiPass::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                  Color color) {
    // v runs down the texture (rows from the top), y up the screen.
    Vertex a{x0, y0, u0, v1, color}, b{x1, y0, u1, v1, color}, c{x1, y1, u1, v0, color},
        d{x0, y1, u0, v0, color};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

// Returns at once on an empty list, so callers may flush freely. Otherwise it relies on the
// program and vertex array that Draw has bound.
void UiPass::Flush() {
    if (vertices_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
    vertices_.clear();
}

// Finds or makes the texture for a sprite; a missing sprite, an unknown name or an empty drawing
// gives the white texture. It may upload, which flushes and rebinds, so the caller must bind the
// result afterwards.
GLuint UiPass::SpriteTextureFor(const std::shared_ptr<const Sprite>& sprite,
                                const GameObject& owner, int width, int height) {
    if (!sprite) return white_;
    if (sprite->HasPixels()) {
        PixelSprite& entry = pixelSprites_[sprite.get()];
        // A new sprite can be allocated at the address of a dead one. Comparing the weak pointer
        // with the sprite itself keeps it from getting the old one's texture.
        if (entry.sprite.expired() || entry.sprite.lock() != sprite) {
            if (entry.texture.texture) glDeleteTextures(1, &entry.texture.texture);
            entry.sprite = sprite;
            entry.texture = {Upload(sprite->pixels.data(), sprite->width, sprite->height),
                             sprite->width, sprite->height, 0};
        }
        entry.texture.lastUsed = frame_;
        return entry.texture.texture;
    }
    if (!sprites_ || !sprites_->Has(sprite->name)) {
        // Each unknown name is logged once per source, not once per frame.
        if (std::find(unknownNames_.begin(), unknownNames_.end(), sprite->name) ==
            unknownNames_.end()) {
            unknownNames_.push_back(sprite->name);
            Log::Error("UI image on '" + owner.Name() + "': there is no sprite drawing named '" +
                       sprite->name + (sprites_ ? "'" : "' (no sprite source)") +
                       "; it is drawn as a plain rectangle");
        }
        return white_;
    }
    // Only the drawing is limited; the quad keeps the element's size and stretches the texture
    // over it.
    width = std::clamp(width, 1, kMaxSpriteSide);
    height = std::clamp(height, 1, kMaxSpriteSide);

    // An element seen for the first time is drawn sharp at once; one whose size is changing
    // (a pop-in) reuses the nearest drawing until its size holds.
    Vector2 size{float(width), float(height)};
    auto [memoAt, firstSight] = memos_.try_emplace(&owner, Memo{size, 0, frame_});
    Memo& memo = memoAt->second;
    if (!firstSight && !(memo.size == size)) {
        memo.size = size;
        memo.changedAt = frame_;
    }
    memo.seenAt = frame_;

    GeneratedKey key{sprite->name, width, height};
    // A drawing of exactly this size is used even while the size is still changing.
    if (auto it = generated_.find(key); it != generated_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    // A size that changed in frame 50 counts as settling in frames 50, 51 and 52, and is drawn
    // afresh in frame 53. Each further change restarts the count.
    bool settling = memo.changedAt != 0 && frame_ - memo.changedAt < kSettleFrames;
    if (settling) {
        SpriteTexture* nearest = nullptr;
        float best = 0;
        for (auto& [k, t] : generated_) {
            if (std::get<0>(k) != sprite->name) continue;
            // The logarithm makes too small and too large weigh the same: for a wanted 128 by 128,
            // drawings of 64 by 64 and 256 by 256 are both about 1.39 away. Only areas are
            // compared, not shapes.
            float ratio = std::fabs(
                std::log(float(t.width) * float(t.height) / (float(width) * float(height))));
            if (!nearest || ratio < best) nearest = &t, best = ratio;
        }
        if (nearest) {
            nearest->lastUsed = frame_;
            return nearest->texture;
        }
    }
    RgbaImage image = sprites_->Draw(sprite->name, width, height);
    // Nothing is stored for an empty drawing, so the source is asked again the next time.
    if (image.Empty()) return white_;
    SpriteTexture& made = generated_[key];
    made = {Upload(image.pixels.data(), image.width, image.height), image.width, image.height,
            frame_};
    return made.texture;
}

void UiPass::DrawImage(const Image& image, const UIElement& element, Color tint) {
    ScreenRect r = element.rect;
    if (r.width <= 0 || r.height <= 0) return;
    Color color = Times(image.DrawColor(), tint);
    if (color.a <= 0) return;
    const SpriteHandle& sprite = image.ActiveSprite();

    if (image.preserveAspect && sprite && sprite->HasPixels()) {
        float aspect = float(sprite->width) / float(sprite->height);
        // A square sprite in a 200 by 100 rectangle has aspect 1 against 2, so the width shrinks
        // to 100 and x moves right by 50 to stay centred. A rectangle that is too tall loses
        // height in the same way.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    // Whole pixels, so a sprite drawn at its own size maps texel to pixel.
    float x0 = std::round(r.x), y0 = std::round(r.y);
    // Rounds the far edges and not the sizes, so two elements that share an edge also meet after
    // rounding.
    float x1 = std::round(r.x + r.width), y1 = std::round(r.y + r.height);
    if (x1 <= x0 || y1 <= y0) return;
    SetTexture(SpriteTextureFor(sprite, *element.object, int(x1 - x0), int(y1 - y0)));

    if (image.type == ImageType::Simple) {
        Quad(x0, y0, x1, y1, 0, 0, 1, 1, color);
        return;
    }
    float amount = image.FillAmount();
    if (amount <= 0) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // Position and texture coordinate are cut by the same share, so the fill uncovers the
            // image without squeezing it. For x from 100 to 300 and an amount of 0.25, origin 1
            // covers 250 to 300 with u from 0.75 to 1; otherwise it covers 100 to 150 with u from
            // 0 to 0.25.
            if (image.fillOrigin == 1)
                Quad(x1 - (x1 - x0) * amount, y0, x1, y1, 1 - amount, 0, 1, 1, color);
            else
                Quad(x0, y0, x0 + (x1 - x0) * amount, y1, 0, 0, amount, 1, color);
            return;
        case FillMethod::Vertical:
            // Origin 1 fills down from the top edge, where v is 0; any other origin fills up from
            // the bottom, where v is 1.
            if (image.fillOrigin == 1)
                Quad(x0, y1 - (y1 - y0) * amount, x1, y1, 0, 0, 1, amount, color);
            else
                Quad(x0, y0, x1, y0 + (y1 - y0) * amount, 0, 1 - amount, 1, 1, color);
            return;
        case FillMethod::Radial360: {
            // A fan about the centre, its rim on the rectangle's edge; the corners are samples
            // of their own so the rim never cuts across one.
            const float starts[] = {-90, 0, 90, 180};
            // Degrees run anticlockwise from the right, so origins 0 to 3 start at the bottom,
            // right, top and left. Values outside that range are clamped.
            float start = starts[std::clamp(image.fillOrigin, 0, 3)];
            float sweep = 360 * amount * (image.fillClockwise ? -1.f : 1.f);
            std::vector<float> angles{start, start + sweep};
            float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
            // Corners lie at 45 degrees plus multiples of 90. Starting at 90 and going clockwise
            // by half, lo is -90 and hi is 90: the loop begins at -135, which is skipped, and adds
            // -45 and 45, giving three triangles after sorting.
            for (float c = std::floor((lo - 45) / 90) * 90 + 45; c < hi; c += 90)
                if (c > lo) angles.push_back(c);
            std::sort(angles.begin(), angles.end());
            angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
            float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            // Angles are taken on a square and then scaled to the rectangle, which is why the
            // corners sit at 45 degrees whatever its proportions. At 30 degrees the larger part,
            // 0.87, is scaled up to 1, giving the point (1, 0.58).
            auto rim = [&](float degrees) {
                float a = degrees * kPi / 180, dx = std::cos(a), dy = std::sin(a);
                float t = 1 / std::max(std::fabs(dx), std::fabs(dy));
                float sx = dx * t, sy = dy * t;  // on the edge of the -1..1 square
                Vertex v{cx + sx * (x1 - x0) * 0.5f, cy + sy * (y1 - y0) * 0.5f, (sx + 1) * 0.5f,
                         1 - (sy + 1) * 0.5f, color};
                return v;
            };
            Vertex centre{cx, cy, 0.5f, 0.5f, color};
            for (size_t i = 1; i < angles.size(); ++i)
                vertices_.insert(vertices_.end(), {centre, rim(angles[i - 1]), rim(angles[i])});
            return;
        }
    }
}

void UiPass::DrawNotice(int width, int height) {
    // Readable on a phone, yet low enough to leave the HUD along the top alone.
    int pixelSize = std::max(12, std::min(width, height) / 28);
    // On a 1080 by 1920 screen the text size is 38, so the margin is 19 and lines wrap at 1042
    // pixels.
    float margin = std::round(float(pixelSize) * 0.5f);
    int wrapWidth = std::max(1, width - 2 * int(margin));
    Flush();
    const TextRenderer::Rendered* rendered =
        text_.Get(notice_, pixelSize, true, wrapWidth, TextRenderer::Align::Center);
    boundTexture_ = 0;
    float h = rendered ? float(rendered->height) : float(text_.LineHeight(pixelSize, true));
    // The last element's clip may still be set and would cut the band.
    SetClip({0, 0, float(width), float(height)});
    SetTexture(white_);
    Quad(0, 0, float(width), h + 2 * margin, 0, 0, 1, 1, {0.45f, 0.03f, 0.03f, 0.9f});
    // Without a rendered text the band is still drawn, one line high.
    if (!rendered) return;
    float x = std::round((float(width) - float(rendered->width)) * 0.5f);
    SetTexture(rendered->texture);
    Quad(x, margin, x + float(rendered->width), margin + h, 0, 0, 1, 1, Color::White());
}

void UiPass::DrawText(const Text& text, const UIElement& element, Color tint) {
    const ScreenRect& r = element.rect;
    Color color = Times(text.DrawColor(), tint);
    float scale = element.frame.scale.y;
    // The vertical scale goes into the font size, so scaled text is rendered at its final height
    // and not magnified: size 20 at scale 2 is rendered at 40.
    int pixelSize = int(std::lround(float(text.fontSize) * scale));
    if (r.width <= 0 || r.height <= 0 || color.a <= 0 || pixelSize < 1) return;

    // The alignments are numbered row by row, so 5 gives column 2 and row 1: right, middle.
    int column = int(text.alignment) % 3;  // left, centre, right
    int row = int(text.alignment) / 3;     // upper, middle, lower
    auto align = column == 0   ? TextRenderer::Align::Left
                 : column == 1 ? TextRenderer::Align::Center
                               : TextRenderer::Align::Right;
    int wrapWidth = text.wrap ? std::max(1, int(std::floor(r.width))) : 0;
    // A new text makes a texture, which rebinds (as Upload does).
    Flush();
    const TextRenderer::Rendered* rendered =
        text_.Get(text.text, pixelSize, text.bold, wrapWidth, align);
    boundTexture_ = 0;
    float w = rendered ? float(rendered->width) : 0;
    // An empty text still gets the height of a line, which the caret of an empty field needs.
    float h = rendered ? float(rendered->height) : float(text_.LineHeight(pixelSize, text.bold));
    // A squashed or stretched element draws its text the same way.
    float stretch = element.frame.scale.y != 0 ? element.frame.scale.x / element.frame.scale.y : 1;
    w *= stretch;
    float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
    // y runs up the screen, so the upper row hangs from the rectangle's top edge, at y plus
    // height.
    float y = row == 0 ? r.y + r.height - h : row == 1 ? r.y + (r.height - h) * 0.5f : r.y;
    x = std::round(x);
    y = std::round(y);
    if (rendered) {
        SetTexture(rendered->texture);
        Quad(x, y, x + w, y + h, 0, 0, 1, 1, color);
    }

    // Only the text component of the focused field gets a caret, drawn after the text and so on
    // top of it.
    if (!focusedField_ || focusedField_->textComponent.Get() != &text) return;
    // The prefix is measured unstretched, as the texture was, so it takes the same stretch: 40
    // pixels at 1.5 put the caret 60 to the right of x.
    float caretX = x + float(text_.PrefixWidth(text.text, focusedField_->CaretPosition(), pixelSize,
                                               text.bold)) *
                           stretch;
    if (!rendered && column == 1) caretX = std::round(r.x + r.width * 0.5f);
    // At least one pixel, growing with the font: size 14 gives 1 and size 40 gives 3.
    float thickness = std::max(1.f, std::round(float(pixelSize) / 14));
    SetTexture(white_);
    Quad(caretX, y + h * 0.1f, caretX + thickness, y + h * 0.9f, 0, 0, 1, 1, color);
}

}  // namespace engine::gl
