#include "platform/gl/GlShaders.h"

namespace ws::glsl {

// The lit shaders are compiled once per feature set: the renderer puts a #define line
// for each of TEXTURED, DECAL, WORLD_UV, LIT, SHADOWED and SOFT_SHADOWS after the
// version line.
// Separate programs rather than branches on uniforms: a software rasteriser runs both
// sides of a branch under a mask, so every texture fetch of an unused feature would
// still be paid for at every pixel.
//
// Per-instance model matrix (locations 3-6) and colour (7) come from the instance
// buffer; one draw call covers every instance of a batch.
const char* const kLitVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
flat out vec4 vColor;
#if defined(TEXTURED) || defined(DECAL)
uniform vec2 uTextureScale;
out vec2 vUv;
#endif
#ifdef LIT
out float vDiffuse;
#endif
#ifdef SHADOWED
out vec3 vShadowPosition;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vColor = iColor;
#if defined(TEXTURED) || defined(DECAL)
#ifdef WORLD_UV
  // The face is projected along its dominant local axis, in metres of the scaled object,
  // so every object shows the same texel size. Each face's u runs to the right as seen
  // from outside, v upwards, both from the face's left or bottom edge.
  vec3 size = vec3(length(iModel0.xyz), length(iModel1.xyz), length(iModel2.xyz));
  vec3 n = aNormal, a = abs(n);
  vec3 p = aPosition;
  vec2 uv;
  if (a.x >= a.y && a.x >= a.z)
    uv = vec2((sign(n.x) * p.z + 0.5) * size.z, (p.y + 0.5) * size.y);
  else if (a.y >= a.z)
    uv = vec2((p.x + 0.5) * size.x, (sign(n.y) * p.z + 0.5) * size.z);
  else
    uv = vec2((0.5 - sign(n.z) * p.x) * size.x, (p.y + 0.5) * size.y);
  vUv = uv * uTextureScale;
#else
  vUv = aUv * uTextureScale;
#endif
#endif
#ifdef LIT
  // The cofactor matrix is the inverse transpose up to a scale, which keeps normals
  // right under non-uniform scale. The diffuse term is lit per vertex: exact on flat
  // faces, and on round ones the difference hides under smooth normals, while the
  // pixels are spared a normalisation each.
  vec3 m0 = iModel0.xyz, m1 = iModel1.xyz, m2 = iModel2.xyz;
  vec3 normal = normalize(mat3(cross(m1, m2), cross(m2, m0), cross(m0, m1)) * aNormal);
  vDiffuse = max(dot(normal, -uLightDirection), 0.0);
#endif
#ifdef SHADOWED
  // The light's projection is orthographic (w = 1), so the shadow-map coordinates
  // interpolate linearly and are mapped to [0, 1] here rather than per pixel.
  vShadowPosition = (uLightViewProjection * world).xyz * 0.5 + 0.5;
#endif
  gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
flat in vec4 vColor;
#if defined(TEXTURED) || defined(DECAL)
in vec2 vUv;
#endif
#ifdef LIT
in float vDiffuse;
#endif
#ifdef SHADOWED
in vec3 vShadowPosition;
#endif
uniform sampler2D uMainTexture;
uniform sampler2D uDecalTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform float uShadowTexel;
out vec4 fragColor;

#ifdef SHADOWED
float Visibility(float diffuse) {
  vec3 p = vShadowPosition;
  // Outside the shadow box nothing is known to block the light.
  float inside = step(0.0, p.x) * step(p.x, 1.0) * step(0.0, p.y) * step(p.y, 1.0) * step(p.z, 1.0);
  // Steeper surfaces need more bias against self-shadowing.
  float z = p.z - (0.0008 + 0.003 * (1.0 - diffuse));
#ifdef SOFT_SHADOWS
  // Four filtered taps widen the soft edge; one compares a 2 x 2 texel footprint.
  float t = uShadowTexel * 0.75;
  float v = texture(uShadowMap, vec3(p.xy + vec2(-t, -t), z));
  v += texture(uShadowMap, vec3(p.xy + vec2(t, -t), z));
  v += texture(uShadowMap, vec3(p.xy + vec2(-t, t), z));
  v += texture(uShadowMap, vec3(p.xy + vec2(t, t), z));
  v *= 0.25;
#else
  float v = texture(uShadowMap, vec3(p.xy, z));
#endif
  return mix(1.0, v, inside);
}
#endif

void main() {
#ifdef TEXTURED
  vec4 base = texture(uMainTexture, vUv) * vColor;
#else
  vec4 base = vColor;
#endif
#ifdef DECAL
  vec4 decal = texture(uDecalTexture, vUv);
  base.rgb = mix(base.rgb, decal.rgb, decal.a);
#endif
#ifdef LIT
  float diffuse = vDiffuse;
#ifdef SHADOWED
  diffuse *= 1.0 - uShadowStrength * (1.0 - Visibility(diffuse));
#endif
  fragColor = vec4(base.rgb * (uAmbient + uLightColor * diffuse), base.a);
#else
  fragColor = base;
#endif
}
)";

const char* const kShadowVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
}
)";

const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// A full-screen triangle at the far plane; the sky colour follows the view direction.
// uViewBasis holds the camera's right and up scaled by the half-extents of the view at
// unit distance, and its forward: the unnormalised ray is linear across the screen,
// so it interpolates exactly.
const char* const kSkyVertex = R"(#version 300 es
precision highp float;
uniform mat3 uViewBasis;
out vec3 vRay;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vRay = uViewBasis * vec3(p, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Over the gradient, where enabled: a skyline of blocks in two sectors of the horizon,
// rolling hills in front of it (both hazed towards the horizon colour), and the sun's
// glow: a small bright disc in a wide warm halo. Built WITHOUT_FAR_BAND for the rows
// where no ray is in the band, which give the same pixels without its cost.
const char* const kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uFar;  // hill height, skyline height, sun glow
uniform vec3 uHillColor;
uniform vec3 uSkylineColor;
uniform vec3 uSunColor;
uniform vec3 uSunDir;  // towards the sun
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(dir.y))
                        : mix(uHorizon, uGround, min(1.0, -dir.y * 6.0));
#ifndef WITHOUT_FAR_BAND
  if (dir.y >= -0.01 && (uFar.x > 0.0 || uFar.y > 0.0)) {
    float a = atan(dir.z, dir.x);
    float cell = floor(a * 30.0);
    float r = fract(sin(cell * 12.9898) * 43758.5453);
    float sector = smoothstep(0.25, 0.65, sin(a * 2.0 + 0.7));
    float city = uFar.y * sector * (0.3 + 0.7 * r);
    if (dir.y < city) c = mix(uSkylineColor, uHorizon, 0.25 + 0.5 * clamp(dir.y / city, 0.0, 1.0));
    float hill = uFar.x * (0.55 + 0.25 * sin(a * 3.0 + 1.3) + 0.15 * sin(a * 7.0 + 0.4) +
                           0.05 * sin(a * 17.0 + 2.1));
    if (dir.y < hill) c = mix(uHillColor, uHorizon, 0.15 + 0.45 * clamp(dir.y / hill, 0.0, 1.0));
  }
#endif
  if (uFar.z > 0.0) {
    // s^6, s^32 and s^900 by squaring: multiplications instead of three pow calls.
    float s = max(dot(dir, uSunDir), 0.0);
    float s2 = s * s, s4 = s2 * s2, s32 = s4 * s4;
    s32 *= s32;
    s32 *= s32;
    float s128 = s32 * s32;
    s128 *= s128;
    float s256 = s128 * s128, s512 = s256 * s256;
    float s900 = s512 * s256 * s128 * s4;
    c += uSunColor * uFar.z * (min(1.0, s900 * 3.0) + s32 * 0.35 + s4 * s2 * 0.12);
  }
  fragColor = vec4(min(c, vec3(1.0)), 1.0);
}
)";

const char* const kFlatVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
#ifdef UNTEXTURED
  fragColor = vColor;
#else
  fragColor = texture(uTexture, vUv) * vColor;
#endif
}
)";

}  // namespace ws::glsl
