#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

// A number as the dump writes it: four decimals keep a dump readable and stable across float
// noise; -0 prints as 0.
double Rounded(float value);

// The scene as one line of JSON (no newline):
// {"scene":NAME,"frame":N,"timeScale":X,"objects":[{"path","name","tag","layer","activeSelf",
// "active","position":[x,y,z],"scale":[x,y,z],"screen":[x,y,depth] or null,"components":[...]
// and the widget fields}]}, objects depth-first from the roots in order, inactive ones too.
// Position is the world position, scale the object's own; numbers are rounded to 1e-4.
std::string DumpScene(engine::Engine& engine);

}  // namespace app
