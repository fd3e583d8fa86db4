// One frame as the backends draw it: the camera, the light, the visible renderers
// culled and grouped into instanced batches, the immediate primitives and the UI.
// Built on the CPU by BuildFrame, independent of any graphics API.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderPrimitives.h"

namespace ws {

class Mesh;
class Texture;
struct UiDrawList;

struct InstanceData {
  Matrix4 model{1};
  Color color;  // material colour, alpha = opacity
};

// Instances sharing a mesh and a material's textures and mode: one draw call.
struct DrawBatch {
  const Mesh* mesh = nullptr;
  const Texture* mainTexture = nullptr;  // nullptr: white
  const Texture* decalTexture = nullptr;
  bool transparent = false;
  bool lit = true;
  bool receiveShadows = true;
  Vector2 textureScale{1, 1};  // the material's tiling (Material::textureScale)
  bool worldUv = false;        // TextureSpace::World
  uint32_t firstInstance = 0;  // into FrameInput::instances
  uint32_t instanceCount = 0;
};

struct FrameInput {
  int width = 1, height = 1;  // pixels
  // The window drawn into and where the frame sits in it (a portrait window letterboxes
  // the landscape frame); the bars outside the frame are black.
  int windowWidth = 1, windowHeight = 1;
  int viewportX = 0, viewportY = 0;

  bool hasCamera = false;
  Matrix4 view{1}, projection{1}, viewProjection{1};
  Vector3 cameraPosition{0}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color background;
  Color skyZenith, skyHorizon, skyGround;
  float hillHeight = 0, skylineHeight = 0, sunGlow = 0;  // the far world (RenderSettings)
  bool farBandRowsOnly = true;                           // RenderSettings' too
  Color hillColor, skylineColor, sunColor;
  // Pixel rows from the bottom where every view ray points down more steeply than the
  // sky's ground band (a slope of -1/6), so the sky there is skyGround alone and needs
  // no shading; the sky is drawn over the rows above.
  int skyGroundRows = 0;

  // Light (direction it travels, colour times intensity).
  bool hasLight = false;
  Vector3 lightDirection{0, -1, 0};
  Color lightColor;
  Color ambient;
  bool shadows = false;
  float shadowStrength = 0;
  int shadowMapSize = 1024;
  int shadowTaps = 1;  // 1 or 4 filtered comparisons per pixel
  Matrix4 lightViewProjection{1};

  std::vector<InstanceData> instances;
  std::vector<DrawBatch> opaque;       // sorted by state
  std::vector<DrawBatch> transparent;  // back to front
  // Shadow casters: first those that have stood still for
  // RenderSettings::kStillFramesToCache frames, which a backend may keep in a cached map,
  // then from `firstMovingCaster` on the others, which it draws over a copy of that map.
  std::vector<DrawBatch> shadowCasters;
  size_t firstMovingCaster = 0;
  bool cacheStillShadows = true;  // false: every caster is drawn whenever the map is

  const std::vector<RenderPrimitives::LineItem>* lines = nullptr;
  const std::vector<RenderPrimitives::BillboardItem>* billboards = nullptr;
  const UiDrawList* ui = nullptr;
};

// Fills `out` from the scene as it is now (the active camera, the main light, every
// enabled renderer), reusing its storage. `ui`, `lines` and `billboards` are drawn
// as given.
void BuildFrame(FrameInput& out, int width, int height, const UiDrawList* ui,
                const std::vector<RenderPrimitives::LineItem>* lines,
                const std::vector<RenderPrimitives::BillboardItem>* billboards);

// Planes of a view-projection frustum, for culling bounds.
struct Frustum {
  Vector4 planes[6];
  static Frustum FromMatrix(const Matrix4& viewProjection);
  bool Intersects(const Vector3& min, const Vector3& max) const;
};

}  // namespace ws
