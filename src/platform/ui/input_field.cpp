/*
 * Edits a line of UTF-8 text by character while storing it as bytes. Incoming text is first split
 * into valid characters, which cuts it safely at the limit; each edit then builds a complete new
 * string and passes it with the new caret to Apply. Apply is where the content is stored, shown
 * and reported. The caret is a character index, so it goes through ByteOffset before touching the
 * string.
 */
#include "platform/ui/input_field.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

namespace engine {

namespace {

// Length in bytes of the UTF-8 sequence starting at `s[i]`, or 0 when it is not a valid,
// shortest-form encoding of a code point.
size_t SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = byte(i);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    // The size check refuses a sequence cut off by the end of the text before its missing bytes
    // are read.
    if (length == 0 || i + length > s.size()) return 0;
    // Keeps only the lead byte's payload bits: for length 3 the mask is 0x7F >> 3 = 0x0F, the low
    // four bits.
    uint32_t cp = length == 1 ? lead : lead & (0x7Fu >> length);
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code point allowed per length, indexed by length. The bytes C0 80 decode to 0,
    // below 0x80, and are refused as an overlong form; surrogates are refused too.
    static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return length;
}

// The characters of `s` that a one-line field keeps, one string each.
std::vector<std::string_view> Characters(std::string_view s, bool& dropped) {
    // The views point into `s`, so its bytes must stay unchanged until the caller has copied them.
    // `dropped` is only ever set, so the caller must start it at false.
    std::vector<std::string_view> out;
    for (size_t i = 0; i < s.size();) {
        size_t length = SequenceLength(s, i);
        if (length == 0) {
            dropped = true;
            // Skips a single byte, so a valid character right after a broken sequence is still
            // found.
            ++i;
            continue;
        }
        unsigned char lead = static_cast<unsigned char>(s[i]);
        if (length == 1 && (lead < 0x20 || lead == 0x7F))
            dropped = true;
        else
            out.push_back(s.substr(i, length));
        i += length;
    }
    return out;
}

// Byte offset of character `index` of valid UTF-8 text.
size_t ByteOffset(const std::string& text, int index) {
    size_t i = 0;
    for (int n = 0; n < index && i < text.size(); ++n) {
        size_t length = SequenceLength(text, i);
        // Stepping at least one byte keeps the loop moving even on a malformed sequence;
        // CountCharacters steps the same way, so offsets and counts agree.
        i += length ? length : 1;
    }
    return i;
}

int CountCharacters(const std::string& text) {
    int n = 0;
    for (size_t i = 0; i < text.size(); ++n) {
        size_t length = SequenceLength(text, i);
        i += length ? length : 1;
    }
    return n;
}

}  // namespace

void InputField::SetText(std::string_view text) {
    Replace(text, true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Replace(text, false);
}

void InputField::Replace(std::string_view text, bool notify) {
    bool dropped = false;
    std::vector<std::string_view> chars = Characters(text, dropped);
    if (dropped)
        Log::Warning("input field \"" + Owner().Name() +
                     "\": invalid UTF-8 or control characters dropped");
    if (characterLimit > 0 && chars.size() > static_cast<size_t>(characterLimit))
        chars.resize(static_cast<size_t>(characterLimit));
    // Copied before text_ is touched, so passing the field's own content is fine. The caret ends
    // up after the last character kept.
    std::string cleaned;
    for (std::string_view c : chars) cleaned += c;
    Apply(std::move(cleaned), static_cast<int>(chars.size()), notify);
}

int InputField::Length() const {
    return CountCharacters(text_);
}

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, Length());
}

void InputField::Insert(std::string_view utf8) {
    bool dropped = false;
    std::vector<std::string_view> chars = Characters(utf8, dropped);
    if (dropped)
        Log::Warning("input field \"" + Owner().Name() +
                     "\": invalid UTF-8 or control characters dropped");
    int length = Length();
    size_t room = chars.size();
    // With a limit of 5 and 4 characters present, one more fits. If the limit was lowered below
    // the current length, the max gives 0 instead of a negative number that would become a huge
    // size_t.
    if (characterLimit > 0) room = static_cast<size_t>(std::max(0, characterLimit - length));
    chars.resize(std::min(chars.size(), room));
    if (chars.empty()) return;
    std::string inserted;
    for (std::string_view c : chars) inserted += c;
    // Edits work on a copy because Apply compares the new text with the old text_ to detect a
    // change.
    std::string text = text_;
    text.insert(ByteOffset(text, caret_), inserted);
    Apply(std::move(text), caret_ + static_cast<int>(chars.size()), true);
}

void InputField::Backspace() {
    if (caret_ == 0) return;
    std::string text = text_;
    // Both ends are character boundaries, so a multi-byte character goes whole: in "é" with the
    // caret at 1, bytes 0 to 2 are erased.
    size_t from = ByteOffset(text, caret_ - 1), to = ByteOffset(text, caret_);
    text.erase(from, to - from);
    Apply(std::move(text), caret_ - 1, true);
}

void InputField::DeleteForward() {
    if (caret_ >= Length()) return;
    std::string text = text_;
    size_t from = ByteOffset(text, caret_), to = ByteOffset(text, caret_ + 1);
    text.erase(from, to - from);
    Apply(std::move(text), caret_, true);
}

void InputField::MoveCaret(int characters) {
    SetCaretPosition(caret_ + characters);
}

void InputField::OnStart() {
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Losing the object ends focus quietly: there is no edit left to report to.
    focused_ = false;
}

void InputField::Apply(std::string text, int caret, bool notify) {
    // Must be compared before the move below overwrites the old content.
    bool changed = text != text_;
    text_ = std::move(text);
    // Length() counts the new text_, so the caret is clamped after the assignment.
    caret_ = std::clamp(caret, 0, Length());
    Show();
    // Raised last, so handlers find the content, caret and display already up to date.
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* shown = textComponent.Get()) shown->text = text_;
    if (Graphic* hint = placeholder.Get()) hint->Owner().SetActive(text_.empty());
}

}  // namespace engine
