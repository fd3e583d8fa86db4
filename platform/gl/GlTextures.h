// The GPU copies of textures: uploaded on first use, then only the rectangle written
// since (Texture::pendingUpload), with the texture's wrap and filter modes. Each copy
// remembers its texture, so shutting down makes every texture upload again to the
// next context. Once uploaded, a reloadable texture (one decoded from an image and never
// written) frees its CPU texels; they are decoded again when read or uploaded anew. The
// GPU copy of such a texture that has not been bound for kUnusedFramesKept frames is
// freed as well (a menu's pictures during play): on a software renderer it is ordinary
// process memory, and the texture uploads again when next drawn.
#pragma once

#include <epoxy/gl.h>

#include <unordered_map>

#include "platform/render/Texture.h"

namespace ws::gl {

class GlTextures {
 public:
  void Initialize();  // makes the built-in white and dot textures
  // Binds `t` (white for nullptr) to texture unit `unit`, uploading what changed.
  GLuint Bind(const Texture* t, int unit);
  void Release(GLuint id);  // the texture is gone
  void Shutdown();          // frees every copy; needs the context still current
  // Once a frame: frees the copies of reloadable textures unused for too long.
  void EndFrame();

  static constexpr uint64_t kUnusedFramesKept = 120;

  const Texture* white() const { return white_.get(); }
  // A soft round dot, for untextured billboards (particles).
  const Texture* dot() const { return dot_.get(); }

 private:
  struct Copy {
    const Texture* texture;
    TextureWrapMode wrap;
    FilterMode filter;
    uint64_t lastFrame = 0;  // frame_ when last bound
  };
  void SetSampling(const Texture& t, Copy& copy, bool force);

  std::unordered_map<GLuint, Copy> copies_;
  uint64_t frame_ = 0;  // EndFrame calls
  TexturePtr white_, dot_;
};

}  // namespace ws::gl
