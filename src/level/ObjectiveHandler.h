#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/text.h"

namespace game {

// Types the level's objective out letter by letter on the objective panel, and shows it whole
// at the first press on the screen after the scene starts.
class ObjectiveHandler : public engine::Component {
  public:
    std::vector<std::string> ObjectiveDescriptions;  // by level number minus one, both modes
    engine::Ref<engine::Text> _text;                 // where the objective is typed
    float letterPause = 0.05f;                       // game seconds after each typed letter
    std::string message;                             // the text being typed

    // The scene's objective typer (first live one wins).
    static inline engine::Ref<ObjectiveHandler> Instance;

    bool check = false;  // true once a press has shown the objective whole

    // Empties the text and types `msg` into it, one character per step (a UTF-8 sequence
    // stays whole), each followed by a frame and `letterPause` game seconds. Replaces any
    // typing still under way.
    void WriteText(const std::string& msg);

  protected:
    void OnCreate() override;
    // The first press (mouse button or finger, also on a widget) stops the typing and shows
    // the selected level's objective whole; later presses do nothing.
    void OnFrame() override;

  private:
    engine::Sequence TypeLetters(std::string text);
    engine::SequenceId typing_;
};

}  // namespace game
