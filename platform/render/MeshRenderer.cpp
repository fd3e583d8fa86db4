/*
 * Registers enabled renderers in a global list, and gives each one its mesh, material and cached
 * placement. Scene data arrives through the properties bound in Reflect; the setters for colour,
 * texture and tiling look up a cached material for the whole combination of settings and put it in
 * slot 0. That material stays shared until material() swaps in a private copy. The list and both
 * caches are function-local statics, used without locking.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Graphics.h"

WORKSITE_ENUM(ws::TextureWrapMode, Repeat, Clamp)
WORKSITE_ENUM(ws::TextureSpace, Mesh, World)

namespace ws {

namespace {
// The list holds raw pointers, so a renderer has to leave it before it is destroyed; OnDestroy
// sees to that.
std::vector<MeshRenderer*>& Renderers() {
  static std::vector<MeshRenderer*> list;
  return list;
}

// Textures named in scene data by content path (platform/core/Assets.h), loaded once per
// path, wrap mode and filter. Main textures are mipmapped: scene
// surfaces are seen from afar as much as close up. Decals are not: game code paints
// into them stroke by stroke, and each write would remake the chain.
TexturePtr SceneTexture(const std::string& path, TextureWrapMode wrap, FilterMode filter) {
  static std::map<std::tuple<std::string, TextureWrapMode, FilterMode>, TexturePtr> cache;
  if (path.empty()) return nullptr;
  // Wrap and filter are part of the key because they are stored on the texture object: one file
  // used with Repeat and with Clamp needs two textures.
  auto it = cache.find({path, wrap, filter});
  if (it != cache.end()) return it->second;
  std::string file, error;
  TexturePtr tex = Assets::Resolve(path, file, error) ? Texture::LoadFile(file, &error) : nullptr;
  if (!tex) Log::Error("MeshRenderer: " + error);
  if (tex) {
    tex->wrapMode = wrap;
    tex->filterMode = filter;
  }
  // A failed load is cached as null too, so the error is logged once per key and not on every
  // lookup.
  cache.emplace(std::tuple{path, wrap, filter}, tex);
  return tex;
}

// Scene renderers with equal colour, textures and tiling share one material, so they batch.
MaterialPtr SceneMaterial(const Color& c, const std::string& mainPath, const std::string& decalPath,
                          TextureWrapMode wrap, Vector2 scale, TextureSpace space) {
  using Key = std::tuple<float, float, float, float, std::string, std::string, TextureWrapMode,
                         float, float, TextureSpace>;
  static std::map<Key, MaterialPtr> cache;
  // Floats are matched exactly, so the slightest difference in colour or scale makes a separate
  // material.
  Key key{c.r, c.g, c.b, c.a, mainPath, decalPath, wrap, scale.x, scale.y, space};
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  auto m = Material::Create(c);
  m->name = "scene material";
  m->mainTexture = SceneTexture(mainPath, wrap, FilterMode::Mipmapped);
  if (TexturePtr decal = SceneTexture(decalPath, wrap, FilterMode::Bilinear))
    m->SetTexture("_DecalTex", decal);
  m->textureScale = scale;
  m->textureSpace = space;
  // The cache returns this same object for later lookups, so editing it in place also changes what
  // renderers set up afterwards receive.
  cache.emplace(key, m);
  return m;
}
}  // namespace

void MeshRenderer::SetSharedMaterial(MaterialPtr m) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(m));
  else
    sharedMaterials[0] = std::move(m);
  // Makes the next material() call clone the new material instead of editing a shared one.
  instanced_ = false;
}

MaterialPtr MeshRenderer::material() {
  if (!instanced_) {
    MaterialPtr shared = sharedMaterial();
    MaterialPtr own = shared ? shared->Clone() : Material::Create();
    if (sharedMaterials.empty())
      sharedMaterials.push_back(own);
    else
      sharedMaterials[0] = own;
    instanced_ = true;
  }
  return sharedMaterials[0];
}

void MeshRenderer::SetMaterial(MaterialPtr m) {
  SetSharedMaterial(std::move(m));
  // Must follow the call above, which clears the flag; material() then returns m itself and not a
  // clone.
  instanced_ = true;
}

const Matrix4& MeshRenderer::localToWorld() const {
  uint64_t stamp = transform().worldStamp();
  // The stored stamp starts at ~0ull so that the first call fills the cache. Callers get a
  // reference to the cache, whose contents change when a later call finds a new stamp.
  if (stamp != cachedStamp_) {
    cachedMatrix_ = transform().localToWorldMatrix();
    cachedStamp_ = stamp;
  }
  return cachedMatrix_;
}

int MeshRenderer::StillFrames(const Mesh& drawn) const {
  const int64_t frame = Time::frameCount();
  // The first call in a frame decides the answer; a second one returns it even if it passes a
  // different mesh.
  if (frame == stillSeenFrame_) return stillFrames_;
  const Matrix4& m = localToWorld();
  // Compared as bytes: a NaN in a placement counts as moving, not as still.
  const bool same = stillSeenFrame_ >= 0 && stillMesh_ == &drawn &&
                    stillRevision_ == drawn.revision() &&
                    std::memcmp(&stillMatrix_, &m, sizeof m) == 0;
  // Unchanged through frames 10, 11 and 12, the results are 0, 1 and 2. The cap keeps the counter
  // from overflowing.
  stillFrames_ = same ? std::min(stillFrames_ + 1, 1 << 30) : 0;
  stillSeenFrame_ = frame;
  // This pointer is only compared, never followed, so it need not keep the mesh alive.
  stillMesh_ = &drawn;
  stillRevision_ = drawn.revision();
  stillMatrix_ = m;
  return stillFrames_;
}

Bounds MeshRenderer::bounds() const {
  if (!mesh) return {transform().position(), Vector3(0)};
  return mesh->bounds().Transformed(localToWorld());
}

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Renderers(); }

void MeshRenderer::OnEnable() {
  auto& list = Renderers();
  // An index of -1 means not listed, which prevents a second entry for the same renderer.
  if (listIndex_ < 0) {
    listIndex_ = static_cast<int>(list.size());
    list.push_back(this);
  }
  Graphics::EnsureHooked();
}

void MeshRenderer::OnDisable() {
  auto& list = Renderers();
  // Lets OnDestroy run after OnDisable without removing anything twice.
  if (listIndex_ < 0) return;
  // Swap-remove: draw order of opaque renderers does not depend on the list order.
  MeshRenderer* last = list.back();
  // With [A, B, C, D], removing B gives [A, D, C] and D takes index 1. Code that loops over All()
  // must allow for this if it disables renderers on the way.
  list[listIndex_] = last;
  last->listIndex_ = listIndex_;
  list.pop_back();
  // Has to come last: when this renderer is itself the last entry, the lines above write its old
  // index back.
  listIndex_ = -1;
}

void MeshRenderer::OnDestroy() { OnDisable(); }

void MeshRenderer::SetMeshName(const std::string& shape) {
  // An unknown name clears the mesh as well as logging an error, while an empty one clears it
  // silently.
  mesh = Mesh::BuiltIn(shape);
  if (!mesh && !shape.empty())
    Log::Error("MeshRenderer on " + gameObject().path() + ": unknown mesh \"" + shape +
               "\" (built-in shapes: Cube, Sphere, Cylinder, Cone, Capsule, Plane, Quad)");
}

// The colour has no field of its own; it is read back from the material in slot 0.
Color MeshRenderer::sceneColor() const {
  MaterialPtr m = sharedMaterial();
  return m ? m->color : Color::White();
}

// Replaces a private copy made by material() with a shared one. The texture and tiling setters
// pass sceneColor(), so the copy's colour carries over but its other edits do not.
void MeshRenderer::UseSceneMaterial(Color c) {
  SetSharedMaterial(SceneMaterial(c, mainTexturePath_, decalTexturePath_, textureWrapMode_,
                                  textureScale_, textureSpace_));
}

void MeshRenderer::SetSceneColor(const Color& c) { UseSceneMaterial(c); }

void MeshRenderer::SetMainTexturePath(const std::string& path) {
  mainTexturePath_ = path;
  UseSceneMaterial(sceneColor());
}

void MeshRenderer::SetDecalTexturePath(const std::string& path) {
  decalTexturePath_ = path;
  UseSceneMaterial(sceneColor());
}

// Looks up both textures again under the new mode, which loads their files if that mode has not
// been used with them yet.
void MeshRenderer::SetTextureWrapMode(TextureWrapMode mode) {
  textureWrapMode_ = mode;
  UseSceneMaterial(sceneColor());
}

void MeshRenderer::SetTextureScale(const Vector2& scale) {
  textureScale_ = scale;
  UseSceneMaterial(sceneColor());
}

void MeshRenderer::SetTextureSpace(TextureSpace space) {
  textureSpace_ = space;
  UseSceneMaterial(sceneColor());
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Property("enabled", &Component::enabled, &Component::SetEnabled);
  t.Property("mesh", &MeshRenderer::meshName, &MeshRenderer::SetMeshName);
  t.Property("color", &MeshRenderer::sceneColor, &MeshRenderer::SetSceneColor);
  t.Property("mainTexture", &MeshRenderer::mainTexturePath, &MeshRenderer::SetMainTexturePath);
  t.Property("decalTexture", &MeshRenderer::decalTexturePath, &MeshRenderer::SetDecalTexturePath);
  t.Property("textureWrapMode", &MeshRenderer::textureWrapMode, &MeshRenderer::SetTextureWrapMode);
  t.Property("textureScale", &MeshRenderer::textureScale, &MeshRenderer::SetTextureScale);
  t.Property("textureSpace", &MeshRenderer::textureSpace, &MeshRenderer::SetTextureSpace);
  // The shadow flags are bound as plain fields because changing them needs no material lookup.
  t.Field("castShadows", &MeshRenderer::castShadows);
  t.Field("receiveShadows", &MeshRenderer::receiveShadows);
}

WORKSITE_COMPONENT(MeshRenderer)

}  // namespace ws
