/*
 * Free functions that answer game code's input reads by forwarding each one to the current
 * engine's InputSystem. Current() looks the system up anew on every call, so nothing is cached
 * here and a change of engine shows at the next read. With no engine or no such system, a read
 * gives false, zero or a default value instead of failing.
 */
#include "platform/input/input.h"

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace engine::Input {

namespace {
// Reads never install the system: a read from inside another system's frame stage must not
// change the engine's list of systems.
const InputSystem* Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindService<InputSystem>() : nullptr;
}
}  // namespace

bool GetMouseButtonDown(int button) {
    const InputSystem* input = Current();
    return input && input->GetMouseButtonDown(button);
}
bool GetMouseButton(int button) {
    const InputSystem* input = Current();
    return input && input->GetMouseButton(button);
}
bool GetMouseButtonUp(int button) {
    const InputSystem* input = Current();
    return input && input->GetMouseButtonUp(button);
}
Vector2 MousePosition() {
    const InputSystem* input = Current();
    return input ? input->MousePosition() : Vector2{};
}
Vector2 MouseScrollDelta() {
    const InputSystem* input = Current();
    return {0, input ? input->ScrollDelta() : 0};
}
int TouchCount() {
    const InputSystem* input = Current();
    return input ? input->TouchCount() : 0;
}
// Without a system the result is a default Touch, whose phase is Ended, so it does not look like a
// live finger. With one, index must be below TouchCount(), which InputSystem asserts.
Touch GetTouch(int index) {
    const InputSystem* input = Current();
    return input ? input->GetTouch(index) : Touch{};
}
bool TouchSupported() {
    const InputSystem* input = Current();
    return input && input->TouchSupported();
}
float GetAxis(std::string_view name) {
    const InputSystem* input = Current();
    return input ? input->GetAxis(name) : 0;
}
bool GetKey(std::string_view name) {
    const InputSystem* input = Current();
    return input && input->GetKey(name);
}
bool GetKeyDown(std::string_view name) {
    const InputSystem* input = Current();
    return input && input->GetKeyDown(name);
}
bool GetKeyUp(std::string_view name) {
    const InputSystem* input = Current();
    return input && input->GetKeyUp(name);
}
bool PointerOverUI() {
    const InputSystem* input = Current();
    return input && input->PointerClaimed();
}

}  // namespace engine::Input
