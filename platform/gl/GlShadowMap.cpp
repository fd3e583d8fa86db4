#include "platform/gl/GlShadowMap.h"

#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaders.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Mesh.h"

namespace ws::gl {

bool GlShadowMap::Initialize(bool desktop, std::string* error) {
  program_ = LinkProgram(glsl::kShadowVertex, glsl::kShadowFragment, desktop, error);
  viewProjection_ = glGetUniformLocation(program_, "uLightViewProjection");
  return program_ != 0;
}

void GlShadowMap::Ensure(int size) {
  if (size_ == size) return;
  key_.clear();  // the new map holds nothing yet
  if (!texture_) glGenTextures(1, &texture_);
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GlRenderer: shadow map framebuffer incomplete; shadows off");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  size_ = size;
}

// The light's box, then each caster batch's mesh revision and its instances'
// placements: when all equal the last drawn map's, the map is still right.
bool GlShadowMap::Current(const FrameInput& f) {
  std::vector<float>& key = nextKey_;
  key.clear();
  auto put = [&](const auto& value) {
    static_assert(sizeof value % sizeof(float) == 0);
    const float* p = reinterpret_cast<const float*>(&value);
    key.insert(key.end(), p, p + sizeof value / sizeof(float));
  };
  put(f.lightViewProjection);
  put(static_cast<float>(f.shadowMapSize));
  for (const DrawBatch& b : f.shadowCasters) {
    put(b.mesh->revision());
    put(static_cast<float>(b.instanceCount));
    for (uint32_t i = 0; i < b.instanceCount; ++i) put(f.instances[b.firstInstance + i].model);
  }
  // Compared as bytes: a NaN in a placement must not make the map look current.
  bool same = key.size() == key_.size() &&
              std::memcmp(key.data(), key_.data(), key.size() * sizeof(float)) == 0;
  key.swap(key_);
  return same;
}

void GlShadowMap::Render(const FrameInput& f,
                         const std::function<void(const DrawBatch&)>& drawBatch) {
  Ensure(f.shadowMapSize);
  // Without casters the map is still cleared, so nothing stale shadows the scene.
  if (Current(f)) return;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  // Faces turned away from the light write the depth: half the fill of both faces,
  // and lit surfaces do not shadow themselves. Open meshes (planes, quads) cast
  // from their back side only.
  glCullFace(GL_FRONT);
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(f.lightViewProjection));
  for (const DrawBatch& b : f.shadowCasters) drawBatch(b);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowMap::Shutdown() {
  if (program_) glDeleteProgram(program_);
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (texture_) glDeleteTextures(1, &texture_);
  *this = {};
}

}  // namespace ws::gl
