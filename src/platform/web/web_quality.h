#pragma once

#include <string>

#include "platform/gl/render_quality.h"

namespace engine::web {

// The settings `choice` gives where this page's WebGL draws, going by the renderer the
// browser names behind WebGL (SwiftShader and other software renderers: the light
// settings). `renderer` receives that name ("" when the browser tells none). Needs the
// WebGL context current.
RenderQuality WebQuality(QualityChoice choice, std::string& renderer);

}  // namespace engine::web
