// Surface description: a colour, a main texture, further textures by property name and
// an opacity. The lit shader multiplies colour and main texture, then lays the texture
// "_DecalTex" (when set) over the result by the decal's alpha, so a decal texel with
// alpha 0 shows the surface beneath.
//
// Materials are shared by default (a renderer holds a pointer to an asset); a renderer
// hands out its own copy the first time game code asks for MeshRenderer::material().
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace ws {

// Where texture coordinates come from. Mesh: the mesh's own UVs (each face of a cube
// spans the texture once) times `textureScale`. World: each face is projected along
// its dominant axis in the object's frame, in metres of the object's scaled size, times
// `textureScale` (repeats per metre), so a long beam and a small block show the same
// texel size and nothing stretches. World suits flat-faced shapes (Cube, Plane, Quad).
enum class TextureSpace { Mesh, World };

enum class RenderMode {
  Opaque,       // depth-written, drawn first
  Transparent,  // blended by alpha (colour alpha times texture alpha), drawn back to front
};

class Material {
 public:
  Material() = default;
  explicit Material(Color c) : color(c) {}
  static std::shared_ptr<Material> Create(Color c = Color::White());

  std::string name;
  Color color = Color::White();  // "_Color"; alpha is the opacity
  TexturePtr mainTexture;        // "_MainTex"; nullptr samples white
  RenderMode renderMode = RenderMode::Opaque;
  bool lit = true;  // false: colour x texture, no lighting or shadows
  // Texture tiling of the main texture and the decal (see TextureSpace): repeats per
  // face (Mesh) or per metre (World), along the face's u and v.
  Vector2 textureScale{1, 1};
  TextureSpace textureSpace = TextureSpace::Mesh;

  // Opacity below 1 or the transparent mode makes the renderer blend this material.
  bool transparent() const { return renderMode == RenderMode::Transparent || color.a < 1.0f; }
  float opacity() const { return color.a; }
  void SetOpacity(float a) { color.a = a; }

  // Textures by property name; "_MainTex" reads and writes mainTexture.
  TexturePtr GetTexture(std::string_view property) const;
  void SetTexture(std::string_view property, TexturePtr texture);
  bool HasTexture(std::string_view property) const { return GetTexture(property) != nullptr; }
  const std::map<std::string, TexturePtr, std::less<>>& textures() const { return textures_; }

  // Float properties by name (for material data read by game code).
  float GetFloat(std::string_view property, float fallback = 0) const;
  void SetFloat(std::string_view property, float value);

  // A copy sharing the same texture objects, named "<name> (Instance)".
  std::shared_ptr<Material> Clone() const;

 private:
  std::map<std::string, TexturePtr, std::less<>> textures_;
  std::map<std::string, float, std::less<>> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace ws
