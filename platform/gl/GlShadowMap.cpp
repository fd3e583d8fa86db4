#include "platform/gl/GlShadowMap.h"

#include <algorithm>
#include <cmath>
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

GlShadowMap::TexelRect GlShadowMap::TexelRect::Union(const TexelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

// The light's projection is orthographic: a box's corners, projected, hold its texels.
// A texel is drawn only where its centre is inside a triangle, so a one-texel margin
// covers rounding.
GlShadowMap::TexelRect GlShadowMap::CasterTexels(const FrameInput& f, size_t from,
                                                 size_t to) const {
  float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
  for (size_t i = from; i < to; ++i) {
    const DrawBatch& b = f.shadowCasters[i];
    const Bounds& box = b.mesh->bounds();
    for (uint32_t k = 0; k < b.instanceCount; ++k) {
      const Matrix4 m = f.lightViewProjection * f.instances[b.firstInstance + k].model;
      for (int c = 0; c < 8; ++c) {
        Vector3 corner =
            box.center + box.extents * Vector3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
        Vector4 p = m * Vector4(corner, 1);
        for (int a = 0; a < 2; ++a) {
          lo[a] = std::min(lo[a], p[a]);
          hi[a] = std::max(hi[a], p[a]);
        }
      }
    }
  }
  if (lo[0] > hi[0]) return {};  // no casters
  auto texel = [&](float ndc, int round) {
    // NaN or far outside: clamp to the map.
    float t = (ndc * 0.5f + 0.5f) * size_ + round;
    if (!(t > 0)) return 0;
    if (!(t < size_)) return size_;
    return round < 0 ? static_cast<int>(std::floor(t)) : static_cast<int>(std::ceil(t));
  };
  if (!std::isfinite(lo[0] + lo[1] + hi[0] + hi[1])) return Whole();
  return {texel(lo[0], -1), texel(lo[1], -1), texel(hi[0], 1), texel(hi[1], 1)};
}

bool GlShadowMap::Initialize(bool desktop, std::string* error) {
  program_ = LinkProgram(glsl::kShadowVertex, glsl::kShadowFragment, desktop, error);
  viewProjection_ = glGetUniformLocation(program_, "uLightViewProjection");
  return program_ != 0;
}

void GlShadowMap::MakeTarget(Target& t, int size) {
  if (!t.texture) glGenTextures(1, &t.texture);
  if (!t.framebuffer) glGenFramebuffers(1, &t.framebuffer);
  glBindTexture(GL_TEXTURE_2D, t.texture);
  // 16 bits resolve the light box's depth to millimetres, well under the bias, and
  // halve the memory every shadowed pixel reads from (what a shadow look-up costs
  // without a GPU).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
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
  size_ = size;
  differs_ = Whole();
  MakeTarget(still_, size);
  MakeTarget(full_, size);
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
    differs_ = Whole();
    pass = ShadowMapPass::Full;
  } else {
    if (!stillCurrent) {
      Draw(still_, f, 0, split, drawBatch, true);
      stillKey_.swap(stillNext_);
      differs_ = Whole();
      pass = ShadowMapPass::Full;
    }
    // Outside `differs_` the full map already equals the still map; inside it and under
    // this frame's moving casters it is copied back, and they are drawn over it.
    const TexelRect moving = CasterTexels(f, split, all);
    const TexelRect copy = differs_.Union(moving);
    if (!copy.empty()) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, full_.framebuffer);
      glBlitFramebuffer(copy.x0, copy.y0, copy.x1, copy.y1, copy.x0, copy.y0, copy.x1, copy.y1,
                        GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    }
    Draw(full_, f, split, all, drawBatch, false);
    differs_ = moving;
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
