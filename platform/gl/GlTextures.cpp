#include "platform/gl/GlTextures.h"

#include <algorithm>

#include "platform/render/Graphics.h"

namespace ws::gl {

void GlTextures::Initialize() {
  white_ = Texture::Create(1, 1, Color::White());
  white_->name = "white";
  dot_ = Texture::Create(32, 32, Color::Clear());
  dot_->wrapMode = TextureWrapMode::Clamp;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float d = glm::length(Vector2(x + 0.5f - 16, y + 0.5f - 16)) / 16.0f;
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      dot_->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  dot_->Apply();
}

GLuint GlTextures::Bind(const Texture* t, int unit) {
  if (!t) t = white_.get();
  glActiveTexture(GL_TEXTURE0 + unit);
  if (t->gpuId == 0) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    t->gpuId = id;
    if (t->filterMode == FilterMode::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    t->ClearPendingUpload();
    Graphics::CountTextureUpload(uint64_t(t->width()) * t->height() * sizeof(Color32));
    Copy& copy = copies_[id] = {t, t->wrapMode, t->filterMode, frame_};
    SetSampling(*t, copy, true);
    t->ReleasePixels();  // an unwritten picture decodes again when it is needed
    return id;
  }
  glBindTexture(GL_TEXTURE_2D, t->gpuId);
  RectInt r = t->pendingUpload();
  if (!r.empty()) {
    // Only the rows and columns written since the last upload travel.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, t->width());
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    t->pixels().data());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    if (t->filterMode == FilterMode::Mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
    t->ClearPendingUpload();
    Graphics::CountTextureUpload(uint64_t(r.width) * r.height * sizeof(Color32));
    t->ReleasePixels();
  }
  Copy& copy = copies_[t->gpuId];
  copy.lastFrame = frame_;
  SetSampling(*t, copy, false);
  return t->gpuId;
}

void GlTextures::EndFrame() {
  ++frame_;
  for (auto it = copies_.begin(); it != copies_.end();) {
    const Texture* t = it->second.texture;
    // Only a texture that can decode its texels again may lose its only GPU copy.
    if (t->reloadable() && frame_ - it->second.lastFrame > kUnusedFramesKept) {
      glDeleteTextures(1, &it->first);
      t->gpuId = 0;
      it = copies_.erase(it);
    } else {
      ++it;
    }
  }
}

void GlTextures::SetSampling(const Texture& t, Copy& copy, bool force) {
  if (!force && copy.wrap == t.wrapMode && copy.filter == t.filterMode) return;
  copy.wrap = t.wrapMode;
  copy.filter = t.filterMode;
  GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // The nearest level, not a blend of two: one bilinear fetch a pixel, as without mips.
  GLint minFilter = t.filterMode == FilterMode::Mipmapped ? GL_LINEAR_MIPMAP_NEAREST : filter;
  if (t.filterMode == FilterMode::Mipmapped && !force) glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void GlTextures::Release(GLuint id) {
  glDeleteTextures(1, &id);
  copies_.erase(id);
}

void GlTextures::Shutdown() {
  // A texture still alive keeps its pixels on the CPU (or the picture they decode
  // from); it uploads again to a later context.
  for (auto& [id, copy] : copies_) {
    glDeleteTextures(1, &id);
    copy.texture->gpuId = 0;
  }
  copies_.clear();
  white_.reset();
  dot_.reset();
}

}  // namespace ws::gl
