#include "level/ObjectiveHandler.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input_system.h"
#include "state/GameManager.h"
#include "state/SharedInstance.h"

namespace game {

using namespace engine;

namespace {

// A finger or the primary button is on the screen. Raw reads: a tap on the objective panel
// itself (a widget) must count as a press too.
bool ScreenPressed() {
    const InputSystem* input = Engine::Current().FindService<InputSystem>();
    if (!input) return false;
    if (input->Button(0).held) return true;
    for (const Touch& touch : input->RawTouches())
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Cancelled) return true;
    return false;
}

// Length of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void ObjectiveHandler::OnCreate() {
    SharedInstanceRule::FirstLiveOneWins(Instance, *this);
}

void ObjectiveHandler::WriteText(const std::string& msg) {
    message = msg;
    if (Text* text = _text.Get()) text->text.clear();
    StopSequence(typing_);
    typing_ = StartSequence(TypeLetters(message));
}

Sequence ObjectiveHandler::TypeLetters(std::string text) {
    for (size_t at = 0; at < text.size();) {
        size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
        if (Text* widget = _text.Get()) widget->text += text.substr(at, length);
        at += length;
        co_await NextFrame();
        co_await Seconds(letterPause);
    }
}

void ObjectiveHandler::OnFrame() {
    if (check || !ScreenPressed()) return;
    check = true;
    StopAllSequences();
    GameManager* manager = GameManager::Instance.Get();
    size_t index = manager ? static_cast<size_t>(manager->SelectedLevel - 1) : 0;
    if (!manager || index >= ObjectiveDescriptions.size()) {
        Log::Warning("ObjectiveHandler: no objective text for the selected level");
        return;
    }
    if (Text* text = _text.Get()) text->text = ObjectiveDescriptions[index];
}

}  // namespace game
