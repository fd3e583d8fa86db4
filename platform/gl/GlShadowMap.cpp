#include "platform/gl/GlShadowMap.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaders.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Mesh.h"

namespace ws::gl {

namespace {

template <class T>
void Put(std::vector<float>& key, const T& value) {
  static_assert(sizeof value % sizeof(float) == 0);
  const float* p = reinterpret_cast<const float*>(&value);
  key.insert(key.end(), p, p + sizeof value / sizeof(float));
}

// Each batch's mesh revision and its instances' placements.
void PutCasters(std::vector<float>& key, const FrameInput& f, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i) {
    const DrawBatch& b = f.shadowCasters[i];
    Put(key, b.mesh->revision());
    Put(key, static_cast<float>(b.instanceCount));
    for (uint32_t k = 0; k < b.instanceCount; ++k) Put(key, f.instances[b.firstInstance + k].model);
  }
}

// Compared as bytes: a NaN in a placement must not make a map look current.
bool Same(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

}  // namespace

bool GlShadowMap::Initialize(bool desktop, std::string* error) {
  program_ = LinkProgram(glsl::kShadowVertex, glsl::kShadowFragment, desktop, error);
  viewProjection_ = glGetUniformLocation(program_, "uLightViewProjection");
  return program_ != 0;
}

void GlShadowMap::MakeTarget(Target& t, int size) {
  if (!t.texture) glGenTextures(1, &t.texture);
  if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, t.texture, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    Log::Error("GlRenderer: shadow map framebuffer incomplete; shadows off");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlShadowMap::Ensure(int size) {
  if (size_ == size) return;
  // The new maps hold nothing yet.
  stillKey_.clear();
  fullKey_.clear();
  MakeTarget(still_, size);
  MakeTarget(full_, size);
  size_ = size;
}

void GlShadowMap::Draw(const Target& t, const FrameInput& f, size_t from, size_t to,
                       const std::function<void(const DrawBatch&)>& drawBatch, bool clear) {
  glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
  glViewport(0, 0, size_, size_);
  glDepthMask(GL_TRUE);
  if (clear) glClear(GL_DEPTH_BUFFER_BIT);
  if (from < to) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // Faces turned away from the light write the depth: half the fill of both faces,
    // and lit surfaces do not shadow themselves. Open meshes (planes, quads) cast
    // from their back side only.
    glCullFace(GL_FRONT);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(f.lightViewProjection));
    for (size_t i = from; i < to; ++i) drawBatch(f.shadowCasters[i]);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMapPass GlShadowMap::Render(const FrameInput& f,
                                  const std::function<void(const DrawBatch&)>& drawBatch) {
  Ensure(f.shadowMapSize);
  const size_t all = f.shadowCasters.size();
  const size_t split = std::min(f.firstMovingCaster, all);
  light_.clear();
  Put(light_, f.lightViewProjection);
  Put(light_, static_cast<float>(size_));
  const bool lightSteady = Same(light_, lastLight_);
  lastLight_ = light_;
  stillNext_ = light_;
  PutCasters(stillNext_, f, 0, split);
  const bool stillCurrent = Same(stillNext_, stillKey_);

  // Without casters the map is still cleared, so nothing stale shadows the scene.
  if (f.cacheStillShadows && split == all) {
    // Nothing moves: the still map is the whole map.
    sampleFull_ = false;
    if (stillCurrent) return ShadowMapPass::Kept;
    Draw(still_, f, 0, all, drawBatch, true);
    stillKey_.swap(stillNext_);
    return ShadowMapPass::Full;
  }

  // The way the full map was made is part of its key, so switching the cache off or on
  // draws it again the other way (comparisons of the two see fresh maps).
  fullNext_ = stillNext_;
  fullNext_.push_back(f.cacheStillShadows ? 1.0f : 0.0f);
  PutCasters(fullNext_, f, split, all);
  sampleFull_ = true;
  if (Same(fullNext_, fullKey_)) return ShadowMapPass::Kept;
  ShadowMapPass pass = ShadowMapPass::Moving;
  if (!f.cacheStillShadows || (!stillCurrent && !lightSteady)) {
    Draw(full_, f, 0, all, drawBatch, true);
    pass = ShadowMapPass::Full;
  } else {
    if (!stillCurrent) {
      Draw(still_, f, 0, split, drawBatch, true);
      stillKey_.swap(stillNext_);
      pass = ShadowMapPass::Full;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full_.framebuffer);
    glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    Draw(full_, f, split, all, drawBatch, false);
  }
  fullKey_.swap(fullNext_);
  return pass;
}

void GlShadowMap::Shutdown() {
  if (program_) glDeleteProgram(program_);
  for (Target* t : {&still_, &full_}) {
    if (t->framebuffer) glDeleteFramebuffers(1, &t->framebuffer);
    if (t->texture) glDeleteTextures(1, &t->texture);
  }
  *this = {};
}

}  // namespace ws::gl
