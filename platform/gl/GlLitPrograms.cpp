/*
 * Picks, builds and feeds the variants of the lit mesh shader. LitFeatures turns a batch and the
 * frame's settings into a bit mask, which both indexes the program table and selects the defines
 * to compile with. Use builds a missing variant on demand, makes it current and sets its
 * frame-wide uniforms; SetTextureScale then adjusts that current program.
 */
#include "platform/gl/GlLitPrograms.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaders.h"
#include "platform/render/FrameInput.h"

namespace ws::gl {

namespace {

std::string Defines(unsigned features) {
  std::string d;
  if (features & kTextured) d += "#define TEXTURED\n";
  if (features & kDecal) d += "#define DECAL\n";
  if (features & kWorldUv) d += "#define WORLD_UV\n";
  if (features & kLit) d += "#define LIT\n";
  if (features & kShadowed) d += "#define SHADOWED\n";
  if (features & kSoftShadows) d += "#define SOFT_SHADOWS\n";
  return d;
}

}  // namespace

// Bits that could not matter are left out, so equal-looking batches share a variant: world UVs
// count just with a texture, shadows just on lit batches.
unsigned LitFeatures(const DrawBatch& b, const FrameInput& f) {
  unsigned features = 0;
  if (b.mainTexture) features |= kTextured;
  if (b.decalTexture) features |= kDecal;
  if (b.worldUv && (b.mainTexture || b.decalTexture)) features |= kWorldUv;
  if (b.lit) {
    features |= kLit;
    if (b.receiveShadows && f.shadows)
      features |= f.shadowTaps >= 4 ? kShadowed | kSoftShadows : kShadowed;
  }
  return features;
}

// Building one variant up front makes a broken shader show at startup; the others wait for their
// first Use.
bool GlLitPrograms::Initialize(bool desktop, std::string* error) {
  desktop_ = desktop;
  return Build(kLit | kShadowed, error);
}

bool GlLitPrograms::Build(unsigned features, std::string* error) {
  Program& p = programs_[features];
  p.id = LinkProgram(glsl::kLitVertex, glsl::kLitFragment, desktop_, error, Defines(features));
  if (!p.id) return false;
  // A uniform that a variant does not use yields -1, which the glUniform calls ignore.
  auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
  p.viewProjection = loc("uViewProjection");
  p.lightViewProjection = loc("uLightViewProjection");
  p.mainTexture = loc("uMainTexture");
  p.decalTexture = loc("uDecalTexture");
  p.shadowMap = loc("uShadowMap");
  p.lightDirection = loc("uLightDirection");
  p.lightColor = loc("uLightColor");
  p.ambient = loc("uAmbient");
  p.shadowStrength = loc("uShadowStrength");
  p.shadowTexel = loc("uShadowTexel");
  p.textureScale = loc("uTextureScale");
  p.scaleU = p.scaleV = 0;  // set before its first textured draw
  // Zero marks a program whose frame uniforms are not set yet, so the frame numbers given to Use
  // must start above it.
  p.frame = 0;
  return true;
}

bool GlLitPrograms::Use(unsigned features, const FrameInput& f, uint64_t frame, float shadowTexel) {
  Program& p = programs_[features];
  if (p.failed) return false;
  std::string error;
  if (!p.id && !Build(features, &error)) {
    Log::Error("GlRenderer: lit shader variant " + std::to_string(features) +
               " not built; meshes that need it are not drawn: " + error);
    // Remembering the failure prevents a new compile and log line at each later request.
    p.failed = true;
    return false;
  }
  glUseProgram(p.id);
  // Uniform values stay with their program, so switching variants within a frame need not send
  // them again. A changed FrameInput therefore needs a new frame number to take effect.
  if (p.frame == frame) return true;
  p.frame = frame;
  glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
  glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, glm::value_ptr(f.lightViewProjection));
  glUniform1i(p.mainTexture, 0);
  glUniform1i(p.decalTexture, 1);
  glUniform1i(p.shadowMap, 2);
  // Without a light the colour is black, and the direction stays a valid unit vector.
  Vector3 dir = f.hasLight ? f.lightDirection : Vector3(0, -1, 0);
  Color lc = f.hasLight ? f.lightColor : Color{0, 0, 0, 1};
  glUniform3f(p.lightDirection, dir.x, dir.y, dir.z);
  glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
  glUniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
  glUniform1f(p.shadowStrength, f.shadows ? f.shadowStrength : 0.0f);
  glUniform1f(p.shadowTexel, shadowTexel);
  return true;
}

// glUniform2f writes to the current program, so Use must have been called with the same features
// first. Variants without the uniform, and unchanged scales, return early.
void GlLitPrograms::SetTextureScale(unsigned features, float u, float v) {
  Program& p = programs_[features];
  if (p.textureScale < 0 || (p.scaleU == u && p.scaleV == v)) return;
  glUniform2f(p.textureScale, u, v);
  p.scaleU = u;
  p.scaleV = v;
}

void GlLitPrograms::Shutdown() {
  for (Program& p : programs_)
    if (p.id) glDeleteProgram(p.id);
  *this = {};
}

}  // namespace ws::gl
