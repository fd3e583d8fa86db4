// The directional light's shadow map: a depth texture the casters are drawn into from
// the light, compared against by the shadowed lit shaders.
//
// Two depth maps of one size are kept. The still map holds only the casters that have
// stood still for a while (FrameInput's still casters); while moving casters exist,
// the full map is a copy of the still map with the moving casters drawn over it. A
// depth map keeps the nearest depth of every caster whatever the order they are drawn
// in, so the copy with the moving casters over it is the same, texel for texel, as
// drawing every caster at once. Only the texels the moving casters cover, now or in the
// last frame, are copied (found from their meshes' bounds, as culling finds them).
//
// Each map is drawn again only when what it holds changed: the light's box, the map
// size, or a caster's mesh revision or placement, compared word for word with what it
// was drawn from. While the light's box changes from frame to frame (a moving camera)
// the still map would be stale at once, so every caster goes straight into the full
// map and the still map waits for the box to settle.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/render/Graphics.h"

namespace ws {
struct DrawBatch;
struct FrameInput;
}  // namespace ws

namespace ws::gl {

class GlShadowMap {
 public:
  bool Initialize(bool desktop, std::string* error);
  // Brings the map that texture() names up to date with `f`'s casters, drawing batches
  // with `drawBatch` (which binds its mesh and instances and counts the call) only
  // when something changed. Returns what it did.
  ShadowMapPass Render(const FrameInput& f, const std::function<void(const DrawBatch&)>& drawBatch);
  // Makes maps of `size` texels a side exist (the shadow sampler needs one bound).
  void Ensure(int size);
  // The map the lit shaders sample after Render.
  GLuint texture() const { return sampleFull_ ? full_.texture : still_.texture; }
  float texelSize() const { return size_ > 0 ? 1.0f / size_ : 0.0f; }
  void Shutdown();

 private:
  struct Target {
    GLuint framebuffer = 0, texture = 0;
  };
  // Texels [x0, x1) x [y0, y1) of a map.
  struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    TexelRect Union(const TexelRect& o) const;
  };
  TexelRect Whole() const { return {0, 0, size_, size_}; }
  // Every texel that shadowCasters[from, to) can cover (from their meshes' bounds).
  TexelRect CasterTexels(const FrameInput& f, size_t from, size_t to) const;
  void MakeTarget(Target& t, int size);
  // Clears `t` and draws shadowCasters[from, to) into it.
  void Draw(const Target& t, const FrameInput& f, size_t from, size_t to,
            const std::function<void(const DrawBatch&)>& drawBatch, bool clear);

  GLuint program_ = 0;
  GLint viewProjection_ = -1;
  Target still_, full_;
  bool sampleFull_ = false;
  int size_ = 0;
  TexelRect differs_;  // where the full map may differ from the still map
  // What each map was drawn from, as raw words (the light's box and map size, then
  // per batch its mesh revision and placements); the light's box of the last frame.
  std::vector<float> stillKey_, fullKey_, lastLight_;
  std::vector<float> light_, stillNext_, fullNext_;  // this frame's, reused storage
};

}  // namespace ws::gl
