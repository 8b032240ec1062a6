/*
 * Holds the GLSL text for four programs as vertex and fragment pairs: meshes, glow (beams and
 * particles), sky and UI. Mesh, glow and UI vertex stages take attributes at fixed locations, so
 * the vertex arrays fed to them must use the same numbers, and each `out` must match its fragment
 * stage's `in` by name and type. Mesh lighting is worked out in world space per pixel, glow shapes
 * come from a coordinate across the strip or quad, and the sky is computed from each pixel's view
 * direction alone.
 */
#pragma once

// GLSL 3.30 sources of the renderer's programs. Colours are taken as they are given and
// written as they come out (no gamma step), so a material's colour is what shows on screen
// where it faces the light.
namespace engine::gl::shaders {

// The world position is passed on because the fragment stage measures light and eye directions
// from it. Normals go through their own matrix, since a model matrix with uneven scale would tilt
// them off the surface. They may arrive at any length but zero, as the fragment stage normalises
// them.
inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Unlit meshes return their plain colour before any light is read. Back faces flip the normal, so
// both sides of a surface light correctly. `uSunDirection` points the way the light travels and
// must have unit length, as it is only negated here. `step` removes the highlight where the sun is
// behind the surface. Point lights add no highlight and fade with the square of the remaining
// range: at distance 5 of range 10, `fade` is 0.5 and the light counts 0.25. `uPointCount` must
// not exceed 4, the size of both arrays.
inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform int uLit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform int uHasSun;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPositionRange[4];
uniform vec3 uPointColor[4];
out vec4 fragColor;
void main() {
    if (uLit == 0) {
        fragColor = uColor;
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    if (uHasSun != 0) {
        vec3 toLight = -uSunDirection;
        float facing = max(dot(n, toLight), 0.0);
        diffuse += uSunColor * facing;
        vec3 halfway = normalize(toLight + toEye);
        // The 48th power by squaring: a software renderer's pow() is an exp2 and a log2.
        float h = max(dot(n, halfway), 0.0);
        float h2 = h * h, h4 = h2 * h2, h8 = h4 * h4, h16 = h8 * h8;
        specular += uSunColor * (h16 * h16 * h16) * 0.3 * step(0.0001, facing);
    }
    for (int i = 0; i < uPointCount; ++i) {
        vec3 offset = uPointPositionRange[i].xyz - vWorld;
        float distance = length(offset);
        float fade = clamp(1.0 - distance / max(uPointPositionRange[i].w, 0.0001), 0.0, 1.0);
        vec3 toLight = offset / max(distance, 0.0001);
        diffuse += uPointColor[i] * max(dot(n, toLight), 0.0) * fade * fade;
    }
    // A faint rim so the dark side of a body still shows its outline against the sky.
    float away = 1.0 - max(dot(n, toEye), 0.0);
    float rim = away * away * away * 0.25;
    vec3 lit = uColor.rgb * (diffuse + uAmbient * rim) + specular;
    fragColor = vec4(lit, uColor.a);
}
)";

// Beams and particles: world-space vertices built on the CPU, each with a colour and a
// coordinate across the strip (beams) or the quad (particles).
inline constexpr const char* kGlowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aShape;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vShape;
void main() {
    vColor = aColor;
    vShape = aShape;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uKind: 0 a beam (vShape.x runs -1..1 across), 1 a particle (vShape in -1..1 over the quad).
// uBlend: 0 opaque, 1 alpha, 2 additive. Additive beams are drawn twice as wide as asked: the
// inner half is the beam, the outer half its glow.
inline constexpr const char* kGlowFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vShape;
uniform int uKind;
uniform int uBlend;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    vec4 color = vColor * uTint;
    float shape;
    if (uKind == 0) {
        float across = abs(vShape.x);
        if (uBlend == 2) {
            float core = 1.0 - smoothstep(0.32, 0.5, across);
            float inside = 1.0 - across;
            float halo = inside * inside * inside * 0.5;
            shape = clamp(core + halo, 0.0, 1.0);
            color.rgb = mix(color.rgb, vec3(1.0), core * 0.12);
        } else if (uBlend == 1) {
            shape = 1.0 - smoothstep(0.8, 1.0, across);
        } else {
            shape = 1.0;
        }
    } else {
        float r2 = dot(vShape, vShape);
        // Outside the spot nothing shows: no blend to pay for there either.
        if (r2 > 1.0) discard;
        if (uBlend == 0) {
            shape = 1.0;
        } else {
            float inside = clamp(1.0 - r2, 0.0, 1.0);
            shape = inside * sqrt(inside);
        }
    }
    if (uBlend == 0) {
        fragColor = vec4(color.rgb, 1.0);
    } else {
        fragColor = vec4(color.rgb, color.a * shape);
    }
}
)";

// One oversized triangle covers the whole viewport, its corners picked by `gl_VertexID`, so a draw
// of three vertices needs no vertex buffer. With z equal to w the depth is 1, the far plane, so a
// strict less-than test against a freshly cleared depth buffer would reject it.
inline constexpr const char* kSkyVertex = R"(#version 330 core
const vec2 corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
void main() {
    gl_Position = vec4(corners[gl_VertexID], 1.0, 1.0);
}
)";

// `uViewport` is origin and size in framebuffer pixels, like `gl_FragCoord`. The unprojected far
// point is used as a direction without subtracting the eye, so the inverse matrix must come from a
// view without translation. `uRotation` is in degrees about the vertical axis. A `uStarDensity` of
// 1 lets about 7% of the cells hold a star. Star distance is divided by `uPixelAngle`, which keeps
// stars about a pixel wide at any resolution or field of view: one pixel off centre, brightness
// falls to about 0.41. Exposure scales the stars too.
inline constexpr const char* kSkyFragment = R"(#version 330 core
uniform mat4 uInverseViewProjection;
uniform vec4 uViewport;
uniform float uRotation;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uStarDensity;
uniform float uExposure;
uniform float uPixelAngle;
out vec4 fragColor;

float Hash(vec3 p) {
    p = fract(p * 0.1031);
    p += dot(p, p.zyx + 31.32);
    return fract((p.x + p.y) * p.z);
}
vec3 Hash3(vec3 p) {
    return vec3(Hash(p), Hash(p + 17.31), Hash(p + 41.73));
}

// Cells of a grid over directions hold at most one star each, placed well inside its cell.
float Stars(vec3 direction) {
    const float cells = 110.0;
    vec3 cell = floor(direction * cells);
    if (Hash(cell) >= uStarDensity * 0.07) return 0.0;
    vec3 star = normalize(cell + 0.25 + 0.5 * Hash3(cell));
    float pixels = length(direction - star) / uPixelAngle;
    float brightness = 0.35 + 0.65 * Hash(cell + 7.7);
    return exp(-pixels * pixels * 0.9) * brightness;
}

void main() {
    vec2 ndc = (gl_FragCoord.xy - uViewport.xy) / uViewport.zw * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w);
    float turn = radians(-uRotation);
    direction = vec3(cos(turn) * direction.x + sin(turn) * direction.z, direction.y,
                     -sin(turn) * direction.x + cos(turn) * direction.z);
    float y = direction.y;
    vec3 color = y >= 0.0 ? mix(uHorizon, uTop, pow(y, 0.6)) : mix(uHorizon, uBottom, pow(-y, 0.6));
    if (uStarDensity > 0.0) color += vec3(0.9, 0.93, 1.0) * Stars(direction);
    fragColor = vec4(color * uExposure, 1.0);
}
)";

// The UI: pixel-space quads, textured (sprites, text) and tinted.
inline constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The vertex colour multiplies the texel, so white text takes on the vertex colour, and its alpha
// fades the whole quad. In the vertex stage pixel 0 maps to -1 and `uScreen` to 1, which puts y =
// 0 at the bottom edge: x = 480 on a 1920 wide screen becomes -0.5.
inline constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::gl::shaders
