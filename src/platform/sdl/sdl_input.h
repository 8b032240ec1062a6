#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input_event.h"

namespace engine::sdl {

// Turns SDL's events into the input model's: the left, right and middle mouse buttons as
// pointer buttons 0, 1, 2; the wheel as scroll notches; fingers as touches with small stable
// ids; keys by the lower-case name of their place on a US keyboard ("w", "escape", "up",
// "left shift"), so WASD sits where it should on any layout. Positions are drawable pixels
// from the bottom-left. Mouse events that SDL makes up from touches (and touches it makes up
// from the mouse) are dropped, so a tap is never counted twice.
class SdlInputTranslator {
  public:
    // Window size in SDL's points and the drawable's in pixels (they differ on high-DPI).
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);

    // Appends what `event` means to `out`; typed text goes to `typed`. Other events add nothing.
    void Translate(const SDL_Event& event, std::vector<InputEvent>& out, std::string& typed);
    // Ups for every key, button and touch still held: for when the window loses the focus,
    // which would otherwise leave them held for good.
    void ReleaseAll(std::vector<InputEvent>& out);

    // Lower-case key name of a scan code; "" for one without a name.
    static std::string KeyName(SDL_Scancode code);

  private:
    Vector2 MousePoint(int x, int y) const;
    Vector2 FingerPoint(float x, float y) const;
    int FingerSlot(SDL_FingerID finger, bool create);

    int windowWidth_ = 1, windowHeight_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    struct Finger {
        SDL_FingerID sdl;
        int id;
        Vector2 last;
    };
    std::vector<Finger> fingers_;
    std::vector<std::string> heldKeys_;
    bool heldButtons_[3] = {false, false, false};
    Vector2 pointer_;
};

}  // namespace engine::sdl
