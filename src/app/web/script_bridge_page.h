#pragma once

namespace engine {
class Engine;
}

namespace app {

// Gives the page the control-script bridge over `engine` for the page's life:
//
//     Module.orbitCommand(line[, number]) -> {status, lines}      a line that runs no frames
//     Module.orbitLocate(line[, number])  -> {status, lines, x, y} where a click/hold presses
//     Module.orbitAwait(line[, number][, last]) -> {status, lines} whether an until-log came
//
// `status` is "continue", "failed", "refused", "pending" or "quit" (ScriptBridge's), `lines`
// what the desktop prints for the line, x and y the press point in screen pixels from the
// bottom-left. Lines are numbered in the order they come unless `number` says. Call it
// before the first scene loads, once.
void InstallScriptBridge(engine::Engine& engine);

}  // namespace app
