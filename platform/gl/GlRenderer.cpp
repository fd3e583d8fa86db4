#include "platform/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/gl/GlFlatBatcher.h"
#include "platform/gl/GlLitPrograms.h"
#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlShadowMap.h"
#include "platform/gl/GlTextures.h"
#include "platform/gl/SoftwareRasteriser.h"
#include "platform/render/FrameInput.h"
#include "platform/render/GpuRelease.h"
#include "platform/render/Graphics.h"
#include "platform/render/Mesh.h"

namespace ws {

namespace {

// The GPU copy of a mesh: interleaved position, normal, uv, and the triangle indices.
struct MeshGpu {
  const Mesh* mesh = nullptr;  // whose copy this is
  GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
  GLsizei indexCount = 0;
  uint64_t revision = 0;
};

// GPU copies are freed through these while a renderer is alive (see GpuRelease.h).
GlRenderer::Impl* liveRenderer = nullptr;

// Graphics::PassTimes while pass timing is on: each Mark waits for the GPU and charges
// the time since the last mark to one pass.
class PassClock {
 public:
  PassClock() : on_(Graphics::passTiming()) {
    if (!on_) return;
    Graphics::MutablePassTimes() = {};
    glFinish();
    last_ = std::chrono::steady_clock::now();
  }
  void Mark(double Graphics::PassTimes::*pass) {
    if (!on_) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    Graphics::MutablePassTimes().*pass +=
        std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace

struct GlRenderer::Impl {
  bool initialized = false;
  bool desktop = false;
  uint64_t frame = 0;
  gl::GlTextures textures;
  gl::GlLitPrograms lit;
  gl::GlShadowMap shadowMap;
  gl::GlFlatBatcher flat;
  // The sky: [0] whole, [1] without the far band of hills and skyline, for the rows
  // that cannot show it (see FarBandRows).
  struct SkyProgram {
    GLuint program = 0;
    GLint basis = -1, zenith = -1, horizon = -1, ground = -1;
    GLint far = -1, hillColor = -1, skylineColor = -1, sunColor = -1, sunDir = -1;
  } sky[2];

  GLsync lastFrame = nullptr;         // EndFrame's fence of the frame before
  bool drawEachFrameThrough = false;  // a software rasteriser (SoftwareRasteriser.h)

  GLuint instanceBuffer = 0;
  GLsizeiptr instanceCapacity = 0;
  GLuint emptyVao = 0;

  std::vector<MeshGpu> meshes{1};  // slot 0 unused: gpuId 0 means "no GPU copy"
  std::vector<uint32_t> freeMeshSlots;

  // ---------------------------------------------------------------- meshes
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
      g.mesh = &m;
      glGenVertexArrays(1, &g.vao);
      glGenBuffers(1, &g.vertexBuffer);
      glGenBuffers(1, &g.indexBuffer);
      m.gpuId = slot;
    }
    MeshGpu& g = meshes[m.gpuId];
    if (g.revision == m.revision()) return g;
    std::vector<float> data;
    data.reserve(m.vertices.size() * 8);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
      Vector3 n = i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0);
      Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0);
      data.insert(data.end(),
                  {m.vertices[i].x, m.vertices[i].y, m.vertices[i].z, n.x, n.y, n.z, uv.x, uv.y});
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
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    // Locations 3-6 (model matrix) and 7 (colour) advance per instance; DrawBatch
    // points them into the instance buffer.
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
    if (slot == 0 || slot >= meshes.size() || !meshes[slot].vao) return;
    MeshGpu& g = meshes[slot];
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertexBuffer);
    glDeleteBuffers(1, &g.indexBuffer);
    g = {};
    freeMeshSlots.push_back(slot);
  }

  // ---------------------------------------------------------------- drawing
  void UploadInstances(const FrameInput& f) {
    GLsizeiptr bytes = static_cast<GLsizeiptr>(f.instances.size() * sizeof(InstanceData));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (bytes > instanceCapacity)
      instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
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
    Graphics::DrawCounters& counters = Graphics::MutableDrawCounters();
    ++counters.drawCalls;
    counters.triangles += static_cast<int64_t>(g.indexCount / 3) * b.instanceCount;
  }

  void LitBatches(const FrameInput& f, const std::vector<ws::DrawBatch>& batches) {
    if (f.shadows) {
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
    }
    unsigned current = gl::kLitFeatureMixes;  // none yet
    const Texture* boundMain = nullptr;
    const Texture* boundDecal = nullptr;
    bool usable = false;
    for (const ws::DrawBatch& b : batches) {
      unsigned features = gl::LitFeatures(b, f);
      if (features != current) {
        usable = lit.Use(features, f, frame, shadowMap.texelSize());
        current = features;
      }
      if (!usable) continue;
      if (b.mainTexture && b.mainTexture != boundMain) textures.Bind(boundMain = b.mainTexture, 0);
      if (b.decalTexture && b.decalTexture != boundDecal)
        textures.Bind(boundDecal = b.decalTexture, 1);
      if (features & (gl::kTextured | gl::kDecal))
        lit.SetTextureScale(features, b.textureScale.x, b.textureScale.y);
      DrawBatch(b);
    }
  }

  void Sky(const FrameInput& f) {
    // Half-extents of the view at unit distance, from the projection's scale terms.
    float halfX = 1.0f / f.projection[0][0], halfY = 1.0f / f.projection[1][1];
    glm::mat3 basis(f.cameraRight * halfX, f.cameraUp * halfY, f.cameraForward);
    for (const SkyProgram& p : sky) {
      glUseProgram(p.program);
      glUniformMatrix3fv(p.basis, 1, GL_FALSE, glm::value_ptr(basis));
      glUniform3f(p.zenith, f.skyZenith.r, f.skyZenith.g, f.skyZenith.b);
      glUniform3f(p.horizon, f.skyHorizon.r, f.skyHorizon.g, f.skyHorizon.b);
      glUniform3f(p.ground, f.skyGround.r, f.skyGround.g, f.skyGround.b);
      glUniform3f(p.far, f.hillHeight, f.skylineHeight, f.hasLight ? f.sunGlow : 0.0f);
      glUniform3f(p.hillColor, f.hillColor.r, f.hillColor.g, f.hillColor.b);
      glUniform3f(p.skylineColor, f.skylineColor.r, f.skylineColor.g, f.skylineColor.b);
      glUniform3f(p.sunColor, f.sunColor.r, f.sunColor.g, f.sunColor.b);
      glUniform3f(p.sunDir, -f.lightDirection.x, -f.lightDirection.y, -f.lightDirection.z);
    }
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_SCISSOR_TEST);
    glBindVertexArray(emptyVao);
    // The rows below skyGroundRows show the ground colour alone: the clear gave it to
    // them. Of the others, only the far band's rows pay for its hills and skyline.
    int bandFrom = 0, bandTo = 0;
    FarBandRows(f, bandFrom, bandTo);
    if (!f.farBandRowsOnly) bandFrom = 0, bandTo = f.height;
    bandFrom = std::max(bandFrom, f.skyGroundRows);
    bandTo = std::max(bandTo, bandFrom);
    const int cuts[4] = {f.skyGroundRows, bandFrom, bandTo, f.height};
    for (int part = 0; part < 3; ++part) {
      if (cuts[part + 1] <= cuts[part]) continue;
      glUseProgram(sky[part == 1 ? 0 : 1].program);
      glScissor(f.viewportX, f.viewportY + cuts[part], f.width, cuts[part + 1] - cuts[part]);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      ++Graphics::MutableDrawCounters().drawCalls;
      ++Graphics::MutableDrawCounters().triangles;
    }
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
  }

  // Pixel rows [from, to) of the frame where a view ray's height (the y of the unit
  // ray) may lie in [-0.01, top): the only rows where the sky's far band can show,
  // top being the higher of the hills' and the skyline's heights. Elsewhere the sky
  // without the band gives the same pixels. The ray through (x, y) in [-1, 1]² is
  // forward + x hx right + y hy up; over a row its y lies within a ± b (a linear in y,
  // b = hx |right.y|) and its length within [sqrt(1 + y² hy²), sqrt(1 + hx² + y² hy²)].
  static void FarBandRows(const FrameInput& f, int& from, int& to) {
    from = to = 0;
    const float top = std::max(f.hillHeight, f.skylineHeight);
    if (top <= 0) return;
    const float hx = 1.0f / f.projection[0][0], hy = 1.0f / f.projection[1][1];
    const float b = hx * std::abs(f.cameraRight.y);
    const float margin = 1e-3f;
    from = f.height;
    for (int row = 0; row < f.height; ++row) {
      const float y0 = 2.0f * row / f.height - 1, y1 = 2.0f * (row + 1) / f.height - 1;
      const float a0 = f.cameraForward.y + y0 * hy * f.cameraUp.y;
      const float a1 = f.cameraForward.y + y1 * hy * f.cameraUp.y;
      const float high = std::max(a0, a1) + b, low = std::min(a0, a1) - b;
      const float nearY = (y0 <= 0 && y1 >= 0) ? 0 : std::min(std::abs(y0), std::abs(y1));
      const float farY = std::max(std::abs(y0), std::abs(y1));
      const float shortest = std::sqrt(1 + nearY * nearY * hy * hy);
      const float longest = std::sqrt(1 + hx * hx + farY * farY * hy * hy);
      const float highest = high / (high >= 0 ? shortest : longest);
      const float lowest = low / (low <= 0 ? shortest : longest);
      if (highest >= -0.01f - margin && lowest < top + margin) {
        from = std::min(from, row);
        to = row + 1;
      }
    }
    if (to == 0) from = 0;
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
  if (!im.lit.Initialize(im.desktop, error) || !im.shadowMap.Initialize(im.desktop, error) ||
      !im.flat.Initialize(im.desktop, error))
    return false;
  for (int i = 0; i < 2; ++i) {
    Impl::SkyProgram& p = im.sky[i];
    p.program = gl::LinkProgram(glsl::kSkyVertex, glsl::kSkyFragment, im.desktop, error,
                                i == 1 ? "#define WITHOUT_FAR_BAND\n" : "");
    if (!p.program) return false;
    p.basis = glGetUniformLocation(p.program, "uViewBasis");
    p.zenith = glGetUniformLocation(p.program, "uZenith");
    p.horizon = glGetUniformLocation(p.program, "uHorizon");
    p.ground = glGetUniformLocation(p.program, "uGround");
    p.far = glGetUniformLocation(p.program, "uFar");
    p.hillColor = glGetUniformLocation(p.program, "uHillColor");
    p.skylineColor = glGetUniformLocation(p.program, "uSkylineColor");
    p.sunColor = glGetUniformLocation(p.program, "uSunColor");
    p.sunDir = glGetUniformLocation(p.program, "uSunDir");
  }
  im.drawEachFrameThrough = gl::IsSoftwareRasteriser(description());
  glGenBuffers(1, &im.instanceBuffer);
  glGenVertexArrays(1, &im.emptyVao);
  im.textures.Initialize();

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Front faces wind clockwise in the engine's left-handed convention.
  glFrontFace(GL_CW);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  liveRenderer = &im;
  detail::GpuRelease().texture = [](uint32_t id) {
    if (liveRenderer) liveRenderer->textures.Release(id);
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
  // Meshes and textures outlive the context: they forget their GPU copies and upload
  // again to a later renderer.
  for (uint32_t s = 1; s < im.meshes.size(); ++s)
    if (im.meshes[s].vao) {
      im.meshes[s].mesh->gpuId = 0;
      im.ReleaseMesh(s);
    }
  im.textures.Shutdown();
  im.lit.Shutdown();
  im.shadowMap.Shutdown();
  im.flat.Shutdown();
  for (const Impl::SkyProgram& p : im.sky) glDeleteProgram(p.program);
  glDeleteBuffers(1, &im.instanceBuffer);
  glDeleteVertexArrays(1, &im.emptyVao);
  if (im.lastFrame) glDeleteSync(im.lastFrame);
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
  ++im.frame;
  Graphics::DrawCounters& counters = Graphics::MutableDrawCounters();
  counters.drawCalls = 0;
  counters.triangles = 0;
  counters.shadowPass = ShadowMapPass::None;
  PassClock clock;
  using P = Graphics::PassTimes;
  if (f.hasCamera) {
    im.UploadInstances(f);
    if (f.shadows)
      counters.shadowPass =
          im.shadowMap.Render(f, [&im](const ws::DrawBatch& b) { im.DrawBatch(b); });
  }
  clock.Mark(&P::shadow);
  if (counters.shadowPass == ShadowMapPass::Full) ++counters.shadowFull;
  if (counters.shadowPass == ShadowMapPass::Moving) ++counters.shadowMoving;
  if (counters.shadowPass == ShadowMapPass::Kept) ++counters.shadowKept;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const bool letterboxed = f.windowWidth != f.width || f.windowHeight != f.height;
  if (letterboxed) {
    // The bars around a letterboxed frame.
    glViewport(0, 0, f.windowWidth, f.windowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glViewport(f.viewportX, f.viewportY, f.width, f.height);
  // Under a sky the clear colour is its ground colour, which the steepest rows keep.
  const bool skybox = f.hasCamera && f.clearFlags == CameraClearFlags::Skybox;
  const bool sky = skybox && f.skyGroundRows < f.height;
  Color bg = skybox ? f.skyGround : f.background;
  glClearColor(bg.r, bg.g, bg.b, 1);
  // A clear ignores the viewport: keep it off the bars.
  if (letterboxed) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(f.viewportX, f.viewportY, f.width, f.height);
  }
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (letterboxed) glDisable(GL_SCISSOR_TEST);
  if (f.hasCamera) {
    im.LitBatches(f, f.opaque);
    clock.Mark(&P::opaque);
    if (sky) im.Sky(f);
    clock.Mark(&P::sky);
    if (!f.transparent.empty()) {
      glEnable(GL_BLEND);
      glDepthMask(GL_FALSE);
      im.LitBatches(f, f.transparent);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    clock.Mark(&P::transparent);
    im.flat.DrawPrimitives(f, im.textures);
    clock.Mark(&P::primitives);
  }
  im.flat.DrawUi(f, im.textures);
  clock.Mark(&P::ui);
  im.textures.EndFrame();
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

bool GlRenderer::drawsEachFrameThrough() const { return impl_->drawEachFrameThrough; }

void GlRenderer::EndFrame() {
  Impl& im = *impl_;
  if (!im.initialized) return;
  if (im.drawEachFrameThrough) {
    glFinish();
    return;
  }
  GLsync previous = im.lastFrame;
  im.lastFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (!previous) return;
  // A second at most: a lost fence must not hang the game.
  glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
  glDeleteSync(previous);
}

std::string GlRenderer::description() const {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return std::string(renderer ? renderer : "?") + " | " + (version ? version : "?");
}

}  // namespace ws
