#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/gl/GlShaders.h"
#include "platform/render/FrameInput.h"
#include "platform/render/GpuRelease.h"
#include "platform/render/Mesh.h"
#include "platform/render/UiDrawList.h"

namespace ws {

namespace {

// Vertex of lines, billboards and UI.
struct FlatVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

struct MeshGpu {
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  uint64_t revision = 0;
};

struct TextureState {
  TextureWrapMode wrap;
  FilterMode filter;
};

// GPU copies are freed through these while a renderer is alive (see GpuRelease.h).
GlRenderer::Impl* liveRenderer = nullptr;

// `defines` ("#define LIT\n"...) go right after the version line.
GLuint Compile(GLenum type, const char* source, bool desktop, const std::string& defines, std::string* error) {
  std::string text = source;
  size_t versionEnd = text.find('\n');
  text.insert(versionEnd + 1, defines);
  if (desktop) text.replace(0, versionEnd, "#version 330 core");
  GLuint shader = glCreateShader(type);
  const char* src = text.c_str();
  glShaderSource(shader, 1, &src, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    if (error) *error = std::string("shader compile failed: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const char* vs, const char* fs, bool desktop, std::string* error, const std::string& defines = {}) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs, desktop, defines, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, fs, desktop, defines, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// Features of a lit-shader variant, one bit each; a batch's features pick its program.
enum LitFeature : unsigned {
  kTextured = 1,
  kDecal = 2,
  kLit = 4,
  kShadowed = 8,
  kSoftShadows = 16,
  kLitVariants = 32,
};

std::string LitDefines(unsigned features) {
  std::string d;
  if (features & kTextured) d += "#define TEXTURED\n";
  if (features & kDecal) d += "#define DECAL\n";
  if (features & kLit) d += "#define LIT\n";
  if (features & kShadowed) d += "#define SHADOWED\n";
  if (features & kSoftShadows) d += "#define SOFT_SHADOWS\n";
  return d;
}

unsigned LitFeatures(const DrawBatch& b, const FrameInput& f) {
  unsigned features = 0;
  if (b.mainTexture) features |= kTextured;
  if (b.decalTexture) features |= kDecal;
  if (b.lit) {
    features |= kLit;
    if (b.receiveShadows && f.shadows) features |= f.shadowTaps >= 4 ? kShadowed | kSoftShadows : kShadowed;
  }
  return features;
}

struct LitProgram {
  GLuint id = 0;
  bool failed = false;   // did not compile; its batches are skipped
  uint64_t frame = 0;    // the frame whose uniforms it holds
  GLint viewProjection, lightViewProjection, mainTexture, decalTexture, shadowMap, lightDirection, lightColor,
      ambient, shadowStrength, shadowTexel;
};

}  // namespace

struct GlRenderer::Impl {
  bool initialized = false;
  bool desktop = false;
  uint64_t frame = 0;
  LitProgram litPrograms[kLitVariants];
  GLuint shadowProgram = 0;
  GLint shadowViewProjection = -1;
  GLuint skyProgram = 0;
  GLint skyBasis = -1, skyZenith = -1, skyHorizon = -1, skyGround = -1;
  GLuint flatProgram = 0;
  GLint flatViewProjection = -1, flatTexture = -1;

  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint flatVao = 0, flatBuffer = 0;
  GLsizeiptr flatCapacity = 0;
  GLuint emptyVao = 0;

  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowSize = 0;
  // Everything the shadow map was last drawn from; an unchanged frame keeps the map.
  std::vector<float> shadowKey, nextShadowKey;

  std::vector<MeshGpu> meshes{1};  // slot 0 unused: gpuId 0 means "no GPU copy"
  std::vector<uint32_t> freeMeshSlots;
  std::unordered_map<GLuint, TextureState> textures;
  TexturePtr white, dot;

  std::vector<FlatVertex> flat;
  std::vector<GlyphQuad> glyphs;

  // ---------------------------------------------------------------- resources
  GLuint BindTexture(const Texture* t, int unit) {
    if (!t) t = white.get();
    glActiveTexture(GL_TEXTURE0 + unit);
    if (t->gpuId == 0) {
      GLuint id = 0;
      glGenTextures(1, &id);
      glBindTexture(GL_TEXTURE_2D, id);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   t->pixels().data());
      t->gpuId = id;
      t->ClearPendingUpload();
      textures[id] = {t->wrapMode, t->filterMode};
      SetSampling(*t, true);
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
      t->ClearPendingUpload();
    }
    SetSampling(*t, false);
    return t->gpuId;
  }

  void SetSampling(const Texture& t, bool force) {
    TextureState& s = textures[t.gpuId];
    if (!force && s.wrap == t.wrapMode && s.filter == t.filterMode) return;
    s = {t.wrapMode, t.filterMode};
    GLint wrap = t.wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }

  MeshGpu& UploadMesh(const Mesh& m) {
    if (m.gpuId == 0) {
      uint32_t slot;
      if (!freeMeshSlots.empty()) {
        slot = freeMeshSlots.back();
        freeMeshSlots.pop_back();
      } else {
        slot = static_cast<uint32_t>(meshes.size());
        meshes.emplace_back();
      }
      MeshGpu& g = meshes[slot];
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vertexBuffer);
      glGenBuffers(1, &g.indexBuffer);
      m.gpuId = slot;
    }
    MeshGpu& g = meshes[m.gpuId];
    if (g.revision == m.revision()) return g;
    // Interleaved position, normal, uv.
    std::vector<float> data;
    data.reserve(m.vertices.size() * 8);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
      Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0);
      data.insert(data.end(), {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, data.size() * sizeof(float), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.triangles.size() * sizeof(uint32_t), m.triangles.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    for (int a = 3; a <= 7; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m.triangles.size());
    g.revision = m.revision();
    return g;
  }

  void ReleaseMesh(uint32_t slot) {
    if (slot == 0 || slot >= meshes.size()) return;
    MeshGpu& g = meshes[slot];
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
    g = {};
    freeMeshSlots.push_back(slot);
  }

  void ReleaseTexture(GLuint id) {
    glDeleteTextures(1, &id);
    textures.erase(id);
  }

  void EnsureShadowMap(int size) {
    if (shadowSize == size) return;
    shadowKey.clear();  // the new map holds nothing yet
    if (!shadowTexture) glGenTextures(1, &shadowTexture);
    if (!shadowFbo) glGenFramebuffers(1, &shadowFbo);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("GlRenderer: shadow map framebuffer incomplete; shadows off");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowSize = size;
  }

  // ---------------------------------------------------------------- drawing
  void UploadInstances(const FrameInput& f) {
    GLsizeiptr bytes = static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity) {
      instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
      glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    } else {
      // Orphan the old storage so the driver need not wait for last frame's draws.
      glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, f.instances.data());
  }

  void DrawBatch(const DrawBatch& b) {
    MeshGpu& g = UploadMesh(*b.mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = b.firstInstance * sizeof(InstanceData);
    for (int c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + c * sizeof(Vector4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(InstanceData, color)));
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(b.instanceCount));
  }

  // The light's box, then each caster batch's mesh revision and its instances'
  // placements: when all equal the last drawn map's, the map is still right.
  bool ShadowMapCurrent(const FrameInput& f) {
    std::vector<float>& key = nextShadowKey;
    key.clear();
    auto put = [&](const auto& value) {
      static_assert(sizeof value % sizeof(float) == 0);
      const float* p = reinterpret_cast<const float*>(&value);
      key.insert(key.end(), p, p + sizeof value / sizeof(float));
    };
    put(f.lightViewProjection);
    put(static_cast<float>(f.shadowMapSize));
    for (const ws::DrawBatch& b : f.shadowCasters) {
      put(b.mesh->revision());
      put(static_cast<float>(b.instanceCount));
      for (uint32_t i = 0; i < b.instanceCount; ++i) put(f.instances[b.firstInstance + i].model);
    }
    // Compared as bytes: a NaN in a placement must not make the map look current.
    bool same = key.size() == shadowKey.size() && std::memcmp(key.data(), shadowKey.data(), key.size() * sizeof(float)) == 0;
    key.swap(shadowKey);
    return same;
  }

  void ShadowPass(const FrameInput& f) {
    EnsureShadowMap(f.shadowMapSize);
    if (ShadowMapCurrent(f)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, shadowSize, shadowSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // Faces turned away from the light write the depth: half the fill of both faces,
    // and lit surfaces do not shadow themselves. Open meshes (planes, quads) cast
    // from their back side only.
    glCullFace(GL_FRONT);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(f.lightViewProjection));
    for (const ws::DrawBatch& b : f.shadowCasters) DrawBatch(b);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  bool BuildLitProgram(unsigned features, std::string* error) {
    LitProgram& p = litPrograms[features];
    p.id = Link(glsl::kLitVertex, glsl::kLitFragment, desktop, error, LitDefines(features));
    if (!p.id) return false;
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
    p.frame = 0;
    return true;
  }

  // The program for `features`, compiled on first use, with this frame's uniforms set.
  LitProgram* UseLitProgram(unsigned features, const FrameInput& f) {
    LitProgram& p = litPrograms[features];
    if (p.failed) return nullptr;
    std::string error;
    if (!p.id && !BuildLitProgram(features, &error)) {
      Log::Error("GlRenderer: lit shader variant " + std::to_string(features) +
                 " not built; meshes that need it are not drawn: " + error);
      p.failed = true;
      return nullptr;
    }
    glUseProgram(p.id);
    if (p.frame == frame) return &p;
    p.frame = frame;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
    glUniformMatrix4fv(p.lightViewProjection, 1, GL_FALSE, glm::value_ptr(f.lightViewProjection));
    glUniform1i(p.mainTexture, 0);
    glUniform1i(p.decalTexture, 1);
    glUniform1i(p.shadowMap, 2);
    Vector3 dir = f.hasLight ? f.lightDirection : Vector3(0, -1, 0);
    Color lc = f.hasLight ? f.lightColor : Color{0, 0, 0, 1};
    glUniform3f(p.lightDirection, dir.x, dir.y, dir.z);
    glUniform3f(p.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
    glUniform1f(p.shadowStrength, f.shadows ? f.shadowStrength : 0.0f);
    glUniform1f(p.shadowTexel, shadowSize > 0 ? 1.0f / shadowSize : 0.0f);
    return &p;
  }

  void LitBatches(const FrameInput& f, const std::vector<ws::DrawBatch>& batches) {
    if (f.shadows) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, shadowTexture);
    }
    unsigned current = kLitVariants;  // none yet
    const Texture* boundMain = nullptr;
    const Texture* boundDecal = nullptr;
    bool usable = false;
    for (const ws::DrawBatch& b : batches) {
      unsigned features = LitFeatures(b, f);
      if (features != current) {
        usable = UseLitProgram(features, f) != nullptr;
        current = features;
      }
      if (!usable) continue;
      if (b.mainTexture && b.mainTexture != boundMain) BindTexture(boundMain = b.mainTexture, 0);
      if (b.decalTexture && b.decalTexture != boundDecal) BindTexture(boundDecal = b.decalTexture, 1);
      DrawBatch(b);
    }
  }

  void Sky(const FrameInput& f) {
    glUseProgram(skyProgram);
    // Half-extents of the view at unit distance, from the projection's scale terms.
    float halfX = 1.0f / f.projection[0][0], halfY = 1.0f / f.projection[1][1];
    glm::mat3 basis(f.cameraRight * halfX, f.cameraUp * halfY, f.cameraForward);
    glUniformMatrix3fv(skyBasis, 1, GL_FALSE, glm::value_ptr(basis));
    glUniform3f(skyZenith, f.skyZenith.r, f.skyZenith.g, f.skyZenith.b);
    glUniform3f(skyHorizon, f.skyHorizon.r, f.skyHorizon.g, f.skyHorizon.b);
    glUniform3f(skyGround, f.skyGround.r, f.skyGround.g, f.skyGround.b);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
  }

  // ---- flat geometry (lines, billboards, UI) ----
  struct FlatDraw {
    const Texture* texture;
    GLint first;
    GLsizei count;
    bool clip;
    Rect clipRect;
  };
  std::vector<FlatDraw> flatDraws;

  void FlatQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Rect& uv,
                const Color& color) {
    // a bottom-left, b top-left, c top-right, d bottom-right.
    FlatVertex va{a, {uv.x, uv.y}, color}, vb{b, {uv.x, uv.yMax()}, color};
    FlatVertex vc{c, {uv.xMax(), uv.yMax()}, color}, vd{d, {uv.xMax(), uv.y}, color};
    flat.insert(flat.end(), {va, vb, vc, va, vc, vd});
  }

  void AddFlatDraw(const Texture* t, size_t before, bool clip = false, Rect clipRect = {}) {
    GLsizei count = static_cast<GLsizei>(flat.size() - before);
    if (count == 0) return;
    if (!flatDraws.empty()) {
      FlatDraw& last = flatDraws.back();
      if (last.texture == t && last.clip == clip && (!clip || last.clipRect == clipRect) &&
          last.first + last.count == static_cast<GLint>(before)) {
        last.count += count;
        return;
      }
    }
    flatDraws.push_back({t, static_cast<GLint>(before), count, clip, clipRect});
  }

  void SubmitFlat(const Matrix4& viewProjection, int height) {
    if (flatDraws.empty()) return;
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    GLsizeiptr bytes = static_cast<GLsizeiptr>(flat.size() * sizeof(FlatVertex));
    if (bytes > flatCapacity) flatCapacity = std::max<GLsizeiptr>(bytes, flatCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, flatCapacity, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, flat.data());
    glUseProgram(flatProgram);
    glUniformMatrix4fv(flatViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(flatTexture, 0);
    const Texture* bound = reinterpret_cast<const Texture*>(1);
    bool scissor = false;
    for (const FlatDraw& d : flatDraws) {
      if (d.texture != bound) {
        BindTexture(d.texture, 0);
        bound = d.texture;
      }
      if (d.clip) {
        if (!scissor) glEnable(GL_SCISSOR_TEST);
        scissor = true;
        glScissor(static_cast<GLint>(std::floor(d.clipRect.x)), static_cast<GLint>(std::floor(d.clipRect.y)),
                  static_cast<GLsizei>(std::ceil(d.clipRect.width)),
                  static_cast<GLsizei>(std::ceil(d.clipRect.height)));
      } else if (scissor) {
        glDisable(GL_SCISSOR_TEST);
        scissor = false;
      }
      glDrawArrays(GL_TRIANGLES, d.first, d.count);
    }
    if (scissor) glDisable(GL_SCISSOR_TEST);
    (void)height;
  }

  void Primitives(const FrameInput& f) {
    flat.clear();
    flatDraws.clear();
    if (f.lines)
      for (const auto& l : *f.lines) {
        size_t before = flat.size();
        Vector3 along = l.b - l.a;
        Vector3 toCamera = f.cameraPosition - (l.a + l.b) * 0.5f;
        Vector3 side = glm::cross(along, toCamera);
        float len = glm::length(side);
        if (len < 1e-8f) continue;
        side *= l.width * 0.5f / len;
        FlatQuad(l.a - side, l.b - side, l.b + side, l.a + side, {0.5f, 0.5f, 0, 0}, l.color);
        AddFlatDraw(white.get(), before);
      }
    if (f.billboards)
      for (const auto& b : *f.billboards) {
        size_t before = flat.size();
        float rad = b.rotation * Mathf::Deg2Rad, h = b.size * 0.5f;
        Vector3 r = (f.cameraRight * std::cos(rad) + f.cameraUp * std::sin(rad)) * h;
        Vector3 u = (f.cameraUp * std::cos(rad) - f.cameraRight * std::sin(rad)) * h;
        FlatQuad(b.position - r - u, b.position - r + u, b.position + r + u, b.position + r - u,
                 {0, 0, 1, 1}, b.color);
        AddFlatDraw(b.texture ? b.texture : dot.get(), before);
      }
    if (flatDraws.empty()) return;
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    SubmitFlat(f.viewProjection, f.height);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
  }

  void Ui(const FrameInput& f) {
    if (!f.ui || f.ui->items.empty()) return;
    flat.clear();
    flatDraws.clear();
    // Stable order: sorting order first, then the order items were added.
    std::vector<const UiDrawItem*> order;
    order.reserve(f.ui->items.size());
    for (const UiDrawItem& item : f.ui->items) order.push_back(&item);
    std::stable_sort(order.begin(), order.end(),
                     [](const UiDrawItem* a, const UiDrawItem* b) { return a->sortingOrder < b->sortingOrder; });
    for (const UiDrawItem* item : order) {
      size_t before = flat.size();
      const Texture* texture = nullptr;
      if (const auto* q = std::get_if<UiQuad>(&item->shape)) {
        const Rect& r = q->rect;
        FlatQuad({r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}, q->uv, q->color);
        texture = q->texture;
      } else if (const auto* t = std::get_if<UiTriangles>(&item->shape)) {
        for (const UiVertex& v : t->vertices) flat.push_back({{v.position, 0}, v.uv, v.color});
        flat.resize(before + (flat.size() - before) / 3 * 3);
        texture = t->texture;
      } else if (const auto* text = std::get_if<UiText>(&item->shape)) {
        const Font* font = text->font ? text->font : Font::Default().get();
        glyphs.clear();
        texture = font->Layout(text->text, text->pixelSize, text->rect, text->alignment, text->wrap, glyphs);
        for (const GlyphQuad& g : glyphs) {
          const Rect& r = g.screen;
          FlatQuad({r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}, g.uv,
                   text->color);
        }
      }
      AddFlatDraw(texture ? texture : white.get(), before, item->clip, item->clipRect);
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(f.width), 0.0f, static_cast<float>(f.height), -1.0f, 1.0f);
    SubmitFlat(ortho, f.height);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
  }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

GlRenderer::~GlRenderer() {
  if (liveRenderer == impl_.get()) {
    liveRenderer = nullptr;
    detail::GpuRelease() = {};
  }
}

bool GlRenderer::initialized() const { return impl_->initialized; }

bool GlRenderer::Initialize(std::string* error) {
  Impl& im = *impl_;
  im.desktop = epoxy_is_desktop_gl();
  int version = epoxy_gl_version();
  if ((im.desktop && version < 33) || (!im.desktop && version < 30)) {
    if (error) *error = "GL context too old: " + description();
    return false;
  }
  // The usual variant is built now so a context that cannot compile it fails here;
  // the others are built when a batch first needs them.
  bool litBuilt = im.BuildLitProgram(kLit | kShadowed, error);
  im.shadowProgram = Link(glsl::kShadowVertex, glsl::kShadowFragment, im.desktop, error);
  im.skyProgram = Link(glsl::kSkyVertex, glsl::kSkyFragment, im.desktop, error);
  im.flatProgram = Link(glsl::kFlatVertex, glsl::kFlatFragment, im.desktop, error);
  if (!litBuilt || !im.shadowProgram || !im.skyProgram || !im.flatProgram) return false;
  im.shadowViewProjection = glGetUniformLocation(im.shadowProgram, "uLightViewProjection");
  im.skyBasis = glGetUniformLocation(im.skyProgram, "uViewBasis");
  im.skyZenith = glGetUniformLocation(im.skyProgram, "uZenith");
  im.skyHorizon = glGetUniformLocation(im.skyProgram, "uHorizon");
  im.skyGround = glGetUniformLocation(im.skyProgram, "uGround");
  im.flatViewProjection = glGetUniformLocation(im.flatProgram, "uViewProjection");
  im.flatTexture = glGetUniformLocation(im.flatProgram, "uTexture");

  glGenBuffers(1, &im.instanceBuffer);
  glGenVertexArrays(1, &im.emptyVao);
  glGenVertexArrays(1, &im.flatVao);
  glGenBuffers(1, &im.flatBuffer);
  glBindVertexArray(im.flatVao);
  glBindBuffer(GL_ARRAY_BUFFER, im.flatBuffer);
  const GLsizei stride = sizeof(FlatVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(FlatVertex, color)));
  glBindVertexArray(0);

  im.white = Texture::Create(1, 1, Color::White());
  im.white->name = "white";
  // Soft round dot for untextured billboards (particles).
  im.dot = Texture::Create(32, 32, Color::Clear());
  im.dot->wrapMode = TextureWrapMode::Clamp;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      float d = glm::length(Vector2(x + 0.5f - 16, y + 0.5f - 16)) / 16.0f;
      float a = std::clamp(1.0f - d, 0.0f, 1.0f);
      im.dot->SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
    }
  im.dot->Apply();

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces wind clockwise in the engine's left-handed convention.
  glFrontFace(GL_CW);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  liveRenderer = &im;
  detail::GpuRelease().texture = [](uint32_t id) {
    if (liveRenderer) liveRenderer->ReleaseTexture(id);
  };
  detail::GpuRelease().mesh = [](uint32_t slot) {
    if (liveRenderer) liveRenderer->ReleaseMesh(slot);
  };
  im.initialized = true;
  return true;
}

void GlRenderer::Shutdown() {
  Impl& im = *impl_;
  if (!im.initialized) return;
  // CPU resources outlive the context: forget their GPU ids so a later renderer
  // uploads them again. The white and dot textures are ours.
  for (auto& [id, state] : im.textures) glDeleteTextures(1, &id);
  im.textures.clear();
  im.white->gpuId = 0;
  im.dot->gpuId = 0;
  for (uint32_t s = 1; s < im.meshes.size(); ++s)
    if (im.meshes[s].vao) im.ReleaseMesh(s);
  for (LitProgram& p : im.litPrograms)
    if (p.id) glDeleteProgram(p.id);
  glDeleteProgram(im.shadowProgram);
  glDeleteProgram(im.skyProgram);
  glDeleteProgram(im.flatProgram);
  glDeleteBuffers(1, &im.instanceBuffer);
  glDeleteBuffers(1, &im.flatBuffer);
  glDeleteVertexArrays(1, &im.flatVao);
  glDeleteVertexArrays(1, &im.emptyVao);
  if (im.shadowFbo) glDeleteFramebuffers(1, &im.shadowFbo);
  if (im.shadowTexture) glDeleteTextures(1, &im.shadowTexture);
  if (liveRenderer == &im) {
    liveRenderer = nullptr;
    detail::GpuRelease() = {};
  }
  Impl fresh;
  std::swap(im, fresh);
}

void GlRenderer::Draw(const FrameInput& f) {
  Impl& im = *impl_;
  if (!im.initialized) return;
  if (f.hasCamera) {
    im.UploadInstances(f);
    // Run without casters too: the map is cleared, so nothing stale shadows the scene.
    if (f.shadows) im.ShadowPass(f);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, f.width, f.height);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  Color bg = f.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  // The sky covers every pixel the scene leaves, so only the depth needs clearing then.
  bool sky = f.hasCamera && f.clearFlags == CameraClearFlags::Skybox;
  glClear(sky ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  ++im.frame;
  if (f.hasCamera) {
    im.LitBatches(f, f.opaque);
    if (sky) im.Sky(f);
    if (!f.transparent.empty()) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      im.LitBatches(f, f.transparent);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    im.Primitives(f);
  }
  im.Ui(f);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

TexturePtr GlRenderer::ReadPixels(int width, int height) {
  auto tex = Texture::Create(width, height);
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  for (Color32& p : pixels) p.a = 255;
  tex->SetPixels32(pixels);
  tex->Apply();
  tex->name = "screenshot";
  return tex;
}

void GlRenderer::Finish() { glFinish(); }

std::string GlRenderer::description() const {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " | " + (version ? version : "?");
}

}  // namespace ws
