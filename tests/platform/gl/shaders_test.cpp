#include "platform/gl/shaders.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/gl/gl_program.h"

namespace engine::gl {
namespace {

// The web compiles these same sources as GLSL ES: a source whose first line is not the
// desktop header would reach WebGL2 as GLSL 3.30 and fail to compile there only.
TEST(Shaders, EverySourceTakesTheEsHeaderAndKeepsItsBody) {
    const char* sources[] = {shaders::kMeshVertex,   shaders::kMeshFragment, shaders::kGlowVertex,
                             shaders::kGlowFragment, shaders::kSkyVertex,    shaders::kSkyFragment,
                             shaders::kUiVertex,     shaders::kUiFragment};
    for (std::string_view source : sources) {
        SCOPED_TRACE(source.substr(0, 80));
        ASSERT_TRUE(source.starts_with(kDesktopShaderHeader));
        std::string es = EsShaderSource(source);
        EXPECT_TRUE(es.starts_with("#version 300 es\n"));
        EXPECT_NE(es.find("precision highp float;"), std::string::npos);
        EXPECT_TRUE(es.ends_with(source.substr(kDesktopShaderHeader.size())));
        EXPECT_EQ(es.find("#version", 1), std::string::npos) << "a second version line";
    }
}

}  // namespace
}  // namespace engine::gl
