// The lit shader's builds, one per mix of material features. A software rasteriser
// runs both sides of a branch under a mask, so a feature a material does not use must
// not be in its program at all: each mix is its own build, made when a batch first
// needs it (the usual one at start-up, so a context that cannot build it fails there).
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>

namespace ws {
struct DrawBatch;
struct FrameInput;
}  // namespace ws

namespace ws::gl {

enum LitFeature : unsigned {
  kTextured = 1,
  kDecal = 2,
  kLit = 4,
  kShadowed = 8,
  kSoftShadows = 16,
  kWorldUv = 32,  // texture coordinates from the object's faces in metres
  kLitFeatureMixes = 64,
};

// The features `b` needs in frame `f`.
unsigned LitFeatures(const DrawBatch& b, const FrameInput& f);

class GlLitPrograms {
 public:
  bool Initialize(bool desktop, std::string* error);
  // Makes the program for `features` current with frame `frame`'s uniforms set;
  // false when that build failed (logged once; its batches are not drawn).
  bool Use(unsigned features, const FrameInput& f, uint64_t frame, float shadowTexel);
  // Sets the texture tiling of the current program, built for `features` (a textured one).
  void SetTextureScale(unsigned features, float u, float v);
  void Shutdown();

 private:
  struct Program {
    GLuint id = 0;
    bool failed = false;
    uint64_t frame = 0;  // the frame whose uniforms it holds
    GLint viewProjection, lightViewProjection, mainTexture, decalTexture, shadowMap, lightDirection,
        lightColor, ambient, shadowStrength, shadowTexel, textureScale;
    float scaleU = 0, scaleV = 0;  // the tiling it holds
  };
  bool Build(unsigned features, std::string* error);

  bool desktop_ = false;
  Program programs_[kLitFeatureMixes];
};

}  // namespace ws::gl
