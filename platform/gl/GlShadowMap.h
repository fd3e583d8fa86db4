// The directional light's shadow map: a depth texture the casters are drawn into
// from the light, compared against by the shadowed lit shaders. It is kept from frame
// to frame while the light's box and every caster (mesh revision and placement) are
// exactly as when it was last drawn.
#pragma once

#include <epoxy/gl.h>

#include <functional>
#include <string>
#include <vector>

namespace ws {
struct DrawBatch;
struct FrameInput;
}  // namespace ws

namespace ws::gl {

class GlShadowMap {
 public:
  bool Initialize(bool desktop, std::string* error);
  // Brings the map up to date with `f`'s casters, drawing each batch with
  // `drawBatch` (which binds its mesh and instances) only when something changed.
  void Render(const FrameInput& f, const std::function<void(const DrawBatch&)>& drawBatch);
  // Makes a map of `size` texels a side exist (the shadow sampler needs one bound).
  void Ensure(int size);
  GLuint texture() const { return texture_; }
  float texelSize() const { return size_ > 0 ? 1.0f / size_ : 0.0f; }
  void Shutdown();

 private:
  bool Current(const FrameInput& f);

  GLuint program_ = 0;
  GLint viewProjection_ = -1;
  GLuint framebuffer_ = 0, texture_ = 0;
  int size_ = 0;
  // Everything the map was last drawn from, and this frame's, as raw words.
  std::vector<float> key_, nextKey_;
};

}  // namespace ws::gl
