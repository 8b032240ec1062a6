#pragma once

#include "platform/math/vector.h"

namespace engine {
class Engine;
}

namespace engine::web {

// The page's text box over the game's focused input field (text_field.js), so that a phone
// shows its keyboard and the browser edits the text: while a field has the focus the box
// covers it, holding the field's text; what the player types there becomes the field's
// text, Enter ends the edit, and so does the box losing the focus. Main thread only.
class WebTextField {
  public:
    // Once a frame, after the input: follows the UI's focused field on a canvas of
    // `canvasPixels` drawn over `canvasCss` CSS pixels.
    void Update(Engine& engine, Vector2 canvasPixels, Vector2 canvasCss);

  private:
    bool shown_ = false;
};

}  // namespace engine::web
