#include "app/web/script_bridge_page.h"

#include <emscripten.h>

#include <string>

#include "app/web/script_bridge.h"

namespace {

app::ScriptBridge* bridge = nullptr;
std::string line;
std::string answer;

}  // namespace

extern "C" {

void orbit_script_bridge_install();

// A buffer of `bytes` for the next line, which the page writes in before it calls
// orbit_script_line.
EMSCRIPTEN_KEEPALIVE char* orbit_script_line_buffer(int bytes) {
    line.assign(bytes > 0 ? static_cast<size_t>(bytes) : 1, '\0');
    return line.data();
}

// Runs the line in the buffer: operation 0 Run, 1 Locate, 2 Await, 3 Await as the last look.
// The answer: its status ("continue", or "continue X Y" from Locate) on the first line, then
// the answer's lines; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* orbit_script_line(int operation, int number) {
    std::string text(line.c_str());
    app::ScriptBridge::Answer a = operation == 1   ? bridge->Locate(number, text)
                                  : operation >= 2 ? bridge->Await(number, text, operation == 3)
                                                   : bridge->Run(number, text);
    answer = std::string(app::ScriptBridge::StatusName(a.status));
    if (a.point) answer += " " + std::to_string(a.point->x) + " " + std::to_string(a.point->y);
    for (const std::string& output : a.lines) answer += "\n" + output;
    return answer.c_str();
}
}

namespace app {

void InstallScriptBridge(engine::Engine& engine) {
    if (bridge) return;
    bridge = new ScriptBridge(engine);
    orbit_script_bridge_install();
}

}  // namespace app
