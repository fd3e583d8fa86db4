#include "platform/render/FrameInput.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screen.h"
#include "platform/render/UiDrawList.h"

namespace ws {

Frustum Frustum::FromMatrix(const Matrix4& m) {
  // Rows of the matrix combined (planes point inwards).
  auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
  Frustum f;
  f.planes[0] = row(3) + row(0);
  f.planes[1] = row(3) - row(0);
  f.planes[2] = row(3) + row(1);
  f.planes[3] = row(3) - row(1);
  f.planes[4] = row(3) + row(2);
  f.planes[5] = row(3) - row(2);
  return f;
}

bool Frustum::Intersects(const Vector3& lo, const Vector3& hi) const {
  for (const Vector4& p : planes) {
    // The box corner furthest along the plane normal.
    Vector3 v{p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z};
    if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
  }
  return true;
}

namespace {
struct Entry {
  const Mesh* mesh;
  const Texture* mainTexture;
  const Texture* decal;
  bool lit, receiveShadows;
  float scaleU, scaleV;  // texture tiling
  bool worldUv;
  const Matrix4* model;
  Color color;
  float distance;  // squared, from the camera: to the centre (transparent), the far side (opaque)
};

bool SameBatch(const Entry& a, const Entry& b) {
  return a.mesh == b.mesh && a.mainTexture == b.mainTexture && a.decal == b.decal &&
         a.lit == b.lit && a.receiveShadows == b.receiveShadows && a.scaleU == b.scaleU &&
         a.scaleV == b.scaleV && a.worldUv == b.worldUv;
}

// By state, and near to far within a state so the depth test rejects hidden pixels
// before they are shaded.
bool StateLess(const Entry& a, const Entry& b) {
  return std::tie(a.mesh, a.mainTexture, a.decal, a.lit, a.receiveShadows, a.scaleU, a.scaleV,
                  a.worldUv, a.distance) < std::tie(b.mesh, b.mainTexture, b.decal, b.lit,
                                                    b.receiveShadows, b.scaleU, b.scaleV, b.worldUv,
                                                    b.distance);
}

// Consecutive entries with equal state become one batch.
void EmitBatches(const std::vector<Entry>& entries, bool transparent, FrameInput& out,
                 std::vector<DrawBatch>& batches, std::vector<float>* nearest = nullptr) {
  for (size_t i = 0; i < entries.size();) {
    size_t j = i;
    DrawBatch b;
    b.mesh = entries[i].mesh;
    b.mainTexture = entries[i].mainTexture;
    b.decalTexture = entries[i].decal;
    b.transparent = transparent;
    b.lit = entries[i].lit;
    b.receiveShadows = entries[i].receiveShadows;
    b.textureScale = {entries[i].scaleU, entries[i].scaleV};
    b.worldUv = entries[i].worldUv;
    b.firstInstance = static_cast<uint32_t>(out.instances.size());
    while (j < entries.size() && SameBatch(entries[i], entries[j])) {
      out.instances.push_back({*entries[j].model, entries[j].color});
      ++j;
    }
    b.instanceCount = static_cast<uint32_t>(j - i);
    batches.push_back(b);
    if (nearest) nearest->push_back(entries[i].distance);
    i = j;
  }
}

// An orthographic light box around the part of the view that shadows cover, snapped to
// whole shadow texels so shadows do not shimmer when the camera moves.
Matrix4 LightViewProjection(const Vector3& lightDir, const Vector3& center, float radius,
                            int mapSize) {
  Vector3 up = std::abs(lightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  Matrix4 view = glm::lookAtLH(Vector3(0), lightDir, up);
  Vector3 c = Vector3(view * Vector4(center, 1));
  float texel = 2 * radius / mapSize;
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;
  // Casters up to 200 m towards the light still throw shadows into the box.
  Matrix4 proj = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                 c.z - radius - 200.0f, c.z + radius);
  return proj * view;
}

// The view ray through screen point (x, y) in [-1, 1]² is forward + x hx right + y hy up
// (hx, hy: half-extents at unit distance). Over a row its height is at most
// h(y) = forward.y + hx |right.y| + y hy up.y and its length at most
// L(y) = sqrt(1 + hx² + y² hy²); both are largest at one of the row's edges, so a row
// whose largest h is below zero has no slope above (largest h) / (largest L).
int SkyGroundRows(const FrameInput& f) {
  const float hx = 1.0f / f.projection[0][0], hy = 1.0f / f.projection[1][1];
  auto height = [&](float y) {
    return f.cameraForward.y + hx * std::abs(f.cameraRight.y) + y * hy * f.cameraUp.y;
  };
  auto length = [&](float y) { return std::sqrt(1 + hx * hx + y * y * hy * hy); };
  // The sky's shading reaches the ground colour at a slope of -1/6; a margin for rounding.
  const float steep = -1.0f / 6 - 1e-3f;
  int rows = 0;
  for (; rows < f.height; ++rows) {
    float lo = 2.0f * rows / f.height - 1, hi = 2.0f * (rows + 1) / f.height - 1;
    float h = std::max(height(lo), height(hi));
    if (!(h < 0 && h / std::max(length(lo), length(hi)) < steep)) break;
  }
  return rows;
}

std::vector<Entry>& Scratch(int i) {
  static std::vector<Entry> lists[4];
  return lists[i];
}
}  // namespace

void BuildFrame(FrameInput& out, int width, int height, const UiDrawList* ui,
                const std::vector<RenderPrimitives::LineItem>* lines,
                const std::vector<RenderPrimitives::BillboardItem>* billboards) {
  const RenderSettings& settings = RenderSettings::Get();
  out.width = std::max(width, 1);
  out.height = std::max(height, 1);
  // The window around the frame, when the frame is the screen (not a capture of another size).
  const Rect vp = Screen::viewport();
  const bool onScreen = out.width == Screen::width() && out.height == Screen::height();
  out.windowWidth = onScreen ? Screen::windowWidth() : out.width;
  out.windowHeight = onScreen ? Screen::windowHeight() : out.height;
  out.viewportX = onScreen ? static_cast<int>(vp.x) : 0;
  out.viewportY = onScreen ? static_cast<int>(vp.y) : 0;
  out.instances.clear();
  out.opaque.clear();
  out.transparent.clear();
  out.shadowCasters.clear();
  out.firstMovingCaster = 0;
  out.ui = ui;
  out.lines = lines;
  out.billboards = billboards;
  out.skyZenith = settings.skyZenith;
  out.skyHorizon = settings.skyHorizon;
  out.skyGround = settings.skyGround;
  out.hillHeight = settings.hillHeight;
  out.hillColor = settings.hillColor;
  out.skylineHeight = settings.skylineHeight;
  out.skylineColor = settings.skylineColor;
  out.sunGlow = settings.sunGlow;
  out.sunColor = settings.sunColor;
  out.shadowMapSize = settings.shadowMapSize;
  out.shadowTaps = settings.softShadows ? 4 : 1;
  out.cacheStillShadows = settings.cacheStillShadows;
  out.farBandRowsOnly = settings.farBandRowsOnly;

  Graphics::Stats stats;
  stats.uiItems = ui ? static_cast<int>(ui->items.size()) : 0;
  Camera* cam = Camera::active();
  out.hasCamera = cam != nullptr;
  if (!cam) {
    out.clearFlags = CameraClearFlags::SolidColor;
    out.background = Color::Black();
    Graphics::SetStats(stats);
    return;
  }
  const Transform& ct = cam->transform();
  out.view = cam->worldToCameraMatrix();
  out.projection = glm::perspectiveLH_NO(cam->fieldOfView * Mathf::Deg2Rad,
                                         static_cast<float>(out.width) / out.height,
                                         cam->nearClipPlane, cam->farClipPlane);
  out.viewProjection = out.projection * out.view;
  out.cameraPosition = ct.position();
  out.cameraRight = ct.right();
  out.cameraUp = ct.up();
  out.cameraForward = ct.forward();
  out.clearFlags = cam->clearFlags;
  out.skyGroundRows = out.clearFlags == CameraClearFlags::Skybox ? SkyGroundRows(out) : 0;
  out.background = cam->backgroundColor;

  Light* light = Light::main();
  out.hasLight = light != nullptr;
  if (light) {
    out.lightDirection = glm::normalize(light->direction());
    out.lightColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                      light->color.b * light->intensity, 1};
    out.ambient = light->ambient;
    out.shadows = light->shadows && light->shadowStrength > 0;
    out.shadowStrength = light->shadowStrength;
  } else {
    out.ambient = settings.ambientWithoutLight;
    out.shadows = false;
  }

  Frustum frustum = Frustum::FromMatrix(out.viewProjection);
  Frustum shadowFrustum;
  if (out.shadows) {
    float radius = light->shadowDistance * 0.5f;
    Vector3 center = out.cameraPosition + out.cameraForward * radius;
    out.lightViewProjection =
        LightViewProjection(out.lightDirection, center, radius, out.shadowMapSize);
    shadowFrustum = Frustum::FromMatrix(out.lightViewProjection);
  }

  // Pixels on screen per unit of size at unit distance, for choosing coarse meshes.
  const float pixelsAtUnitDistance = 0.5f * out.height * out.projection[1][1];
  const float coarseBelow = settings.coarseBelowPixels;

  std::vector<Entry>& opaque = Scratch(0);
  std::vector<Entry>& transparent = Scratch(1);
  std::vector<Entry>& casters = Scratch(2);
  std::vector<Entry>& moving = Scratch(3);
  opaque.clear();
  transparent.clear();
  casters.clear();
  moving.clear();
  for (MeshRenderer* r : MeshRenderer::All()) {
    ++stats.renderers;
    const Mesh* mesh = r->mesh.get();
    if (!mesh || mesh->triangles.empty()) continue;
    const Material* mat = r->sharedMaterials.empty() ? nullptr : r->sharedMaterials[0].get();
    const Matrix4& model = r->localToWorld();
    Bounds b = mesh->bounds().Transformed(model);
    Vector3 lo = b.min(), hi = b.max();
    Color color = mat ? mat->color : Color::White();
    const Texture* mainTex = mat ? mat->mainTexture.get() : nullptr;
    const Texture* decal = nullptr;
    if (mat && !mat->textures().empty()) {
      auto it = mat->textures().find("_DecalTex");
      if (it != mat->textures().end()) decal = it->second.get();
    }
    bool lit = mat ? mat->lit : true;
    bool isTransparent = mat && mat->transparent();
    if (out.shadows && r->castShadows && !isTransparent && shadowFrustum.Intersects(lo, hi)) {
      const Mesh* drawn = mesh->coarse ? mesh->coarse.get() : mesh;
      const bool still = r->StillFrames(*drawn) >= RenderSettings::kStillFramesToCache;
      (still ? casters : moving)
          .push_back({drawn, nullptr, nullptr, true, true, 1, 1, false, &model, color, 0});
    }
    if (!frustum.Intersects(lo, hi)) continue;
    ++stats.visible;
    Vector3 d = b.center - out.cameraPosition;
    float distance2 = glm::dot(d, d);
    if (mesh->coarse && coarseBelow > 0) {
      // Radius on screen against the threshold, both sides squared (no square roots).
      float scale2 = std::max({glm::dot(Vector3(model[0]), Vector3(model[0])),
                               glm::dot(Vector3(model[1]), Vector3(model[1])),
                               glm::dot(Vector3(model[2]), Vector3(model[2]))});
      float pixels = mesh->boundingRadius() * pixelsAtUnitDistance;  // at unit distance, unscaled
      if (pixels * pixels * scale2 < coarseBelow * coarseBelow * distance2) {
        mesh = mesh->coarse.get();
        ++stats.coarse;
      }
    }
    // Tiling matters only to a textured material; untextured ones keep batching together.
    const bool textured = mainTex || decal;
    const Vector2 tiling = textured ? mat->textureScale : Vector2(1, 1);
    const bool worldUv = textured && mat->textureSpace == TextureSpace::World;
    // Transparent things sort by their centres. Opaque ones sort by their far side, so a
    // large thing that others stand on or in front of (the ground, a wall) comes after
    // them and its hidden pixels fail the depth test instead of being shaded first.
    float sortDistance = distance2;
    if (!isTransparent) {
      const float far = std::sqrt(distance2) + glm::length(b.extents);
      sortDistance = far * far;
    }
    Entry e{mesh,        mainTex,  decal,   lit,    r->receiveShadows && out.shadows,
            tiling.x,    tiling.y, worldUv, &model, color,
            sortDistance};
    (isTransparent ? transparent : opaque).push_back(e);
  }
  std::sort(opaque.begin(), opaque.end(), StateLess);
  // Stable: the same casters in the same order give the same batches, so an unchanged
  // set is seen as unchanged.
  auto byMesh = [](const Entry& a, const Entry& b) { return a.mesh < b.mesh; };
  std::stable_sort(casters.begin(), casters.end(), byMesh);
  std::stable_sort(moving.begin(), moving.end(), byMesh);
  std::sort(transparent.begin(), transparent.end(),
            [](const Entry& a, const Entry& b) { return a.distance > b.distance; });
  out.instances.reserve(opaque.size() + transparent.size() + casters.size() + moving.size());
  static std::vector<float> nearest;
  nearest.clear();
  EmitBatches(opaque, false, out, out.opaque, &nearest);
  // Batches whose nearest instance is closest go first (more of the later ones fail
  // the depth test early).
  static std::vector<size_t> order;
  order.resize(out.opaque.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [](size_t a, size_t b) { return nearest[a] < nearest[b]; });
  static std::vector<DrawBatch> sorted;
  sorted.clear();
  for (size_t i : order) sorted.push_back(out.opaque[i]);
  out.opaque.swap(sorted);
  EmitBatches(transparent, true, out, out.transparent);
  EmitBatches(casters, false, out, out.shadowCasters);
  out.firstMovingCaster = out.shadowCasters.size();
  EmitBatches(moving, false, out, out.shadowCasters);
  stats.batches = static_cast<int>(out.opaque.size() + out.transparent.size());
  stats.shadowCasters = static_cast<int>(casters.size() + moving.size());
  stats.movingCasters = static_cast<int>(moving.size());
  Graphics::SetStats(stats);
}

}  // namespace ws
