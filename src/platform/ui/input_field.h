#pragma once

#include <string>
#include <string_view>

#include "platform/core/event_list.h"
#include "platform/core/handle.h"
#include "platform/ui/selectable.h"

namespace engine {

class Graphic;
class Text;

// A one-line text entry (UTF-8). A press on it focuses it; typed text and editing keys then
// go to it through the UI event system, and a press elsewhere or Return ends the edit.
// Lengths and the caret count characters (code points), never bytes.
class InputField : public Selectable {
  public:
    // Raised with the new content after every change, typed or set.
    EventList<std::string> onValueChanged;
    // Raised with the content when the edit ends (focus lost, or Return).
    EventList<std::string> onEndEdit;
    // Shows the content; the field writes it there on every change.
    Ref<Text> textComponent;
    // Its object is shown while the content is empty and hidden otherwise.
    Ref<Graphic> placeholder;

    // The most characters the content may hold; 0 or less: no limit. Applies to what comes
    // in from then on.
    int characterLimit = 0;

    const std::string& GetText() const { return text_; }
    // Replaces the content, cut to the character limit; raises onValueChanged when it
    // changed. Invalid UTF-8 and control characters are dropped with a warning line.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    // Characters in the content.
    int Length() const;
    // 0 (before the first character) to Length().
    int CaretPosition() const { return caret_; }
    void SetCaretPosition(int position);

    // Editing at the caret, as typing does. Insert takes what fits under the limit and drops
    // the rest; invalid UTF-8 and control characters are dropped with a warning line.
    void Insert(std::string_view utf8);
    void Backspace();
    void DeleteForward();
    void MoveCaret(int characters);

    // True between a press on it (or UIEventSystem::SetFocus) and the end of the edit.
    bool Focused() const { return focused_; }

  protected:
    // Shows the content and the placeholder as they stand before the first frame.
    void OnStart() override;
    // Ends the focus without onEndEdit: the edit is dropped with the object.
    void OnDisable() override;

  private:
    friend class UIEventSystem;

    void Replace(std::string_view text, bool notify);
    // Replaces the content and caret; shows the change and raises onValueChanged.
    void Apply(std::string text, int caret, bool notify);
    void Show();

    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
};

}  // namespace engine
