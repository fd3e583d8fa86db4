// Draws a mesh with its materials at its object's transform (one material per mesh;
// further materials are kept for callers but not drawn).
//
// sharedMaterial() is the asset the renderer points at; material() gives this
// renderer its own copy the first time it is asked for, and from then on both return
// that copy, so edits through material() never reach other renderers.
//
// Scene data may name a built-in mesh ("mesh": "Cube") and set colour and texture
// files, how those textures wrap ("textureWrapMode": "Clamp"; default Repeat) and tile
// ("textureScale": [u, v] and "textureSpace": "Mesh" or "World", see TextureSpace);
// renderers with equal settings share one material, which keeps them in one draw batch.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace ws {

class MeshRenderer : public Component {
 public:
  MeshPtr mesh;
  std::vector<MaterialPtr> sharedMaterials;
  bool castShadows = true;
  bool receiveShadows = true;

  MaterialPtr sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials[0];
  }
  void SetSharedMaterial(MaterialPtr m);
  // This renderer's own material, made from the shared one on first use (a white
  // material when there is none).
  MaterialPtr material();
  void SetMaterial(MaterialPtr m);  // becomes this renderer's own material
  bool hasMaterialInstance() const { return instanced_; }

  // World-space bounds of the mesh (empty at the position when there is no mesh).
  Bounds bounds() const;
  // World matrix, cached per transform change.
  const Matrix4& localToWorld() const;
  // Frames in a row, ending with the current one, in which this renderer stood at the
  // same world matrix with `drawn` (its mesh or its coarse stand-in) at the same
  // revision; 0 in a frame where either changed or on the first call. The count moves
  // on at most once per frame (Time::frameCount), so drawing a frame again for a
  // capture does not age it. The frame builder asks it of shadow casters.
  int StillFrames(const Mesh& drawn) const;

  // Every enabled renderer on an active object, in the order they were enabled.
  static const std::vector<MeshRenderer*>& All();

  static void Reflect(TypeBuilder<MeshRenderer>& t);

 private:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Scene-data properties.
  std::string meshName() const { return mesh ? mesh->name : std::string(); }
  void SetMeshName(const std::string& shape);
  Color sceneColor() const;
  void SetSceneColor(const Color& c);
  std::string mainTexturePath() const { return mainTexturePath_; }
  void SetMainTexturePath(const std::string& path);
  std::string decalTexturePath() const { return decalTexturePath_; }
  void SetDecalTexturePath(const std::string& path);
  TextureWrapMode textureWrapMode() const { return textureWrapMode_; }
  void SetTextureWrapMode(TextureWrapMode mode);
  Vector2 textureScale() const { return textureScale_; }
  void SetTextureScale(const Vector2& scale);
  TextureSpace textureSpace() const { return textureSpace_; }
  void SetTextureSpace(TextureSpace space);
  void UseSceneMaterial(Color c);

  bool instanced_ = false;
  std::string mainTexturePath_, decalTexturePath_;
  TextureWrapMode textureWrapMode_ = TextureWrapMode::Repeat;  // of the scene's textures
  Vector2 textureScale_{1, 1};                                 // their tiling
  TextureSpace textureSpace_ = TextureSpace::Mesh;
  mutable uint64_t cachedStamp_ = ~0ull;
  mutable Matrix4 cachedMatrix_{1};
  int listIndex_ = -1;
  // What StillFrames last saw.
  mutable int64_t stillSeenFrame_ = -1;
  mutable int stillFrames_ = 0;
  mutable const Mesh* stillMesh_ = nullptr;
  mutable uint64_t stillRevision_ = 0;
  mutable Matrix4 stillMatrix_{1};
};

}  // namespace ws
