// A texture drawn into the element's rectangle (downloaded pictures, ad images). Scene
// data names the texture by file path.
#pragma once

#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

namespace ws {

class RawImage : public Graphic {
 public:
  TexturePtr texture;       // none: a flat rectangle in `color`
  Rect uvRect{0, 0, 1, 1};  // part of the texture shown

  void Emit(UiEmitter& out, const Rect& rect, const Color& tint, float opacity) override;

  static void Reflect(TypeBuilder<RawImage>& t);

 private:
  std::string texturePath() const;
  void SetTexturePath(const std::string& path);
};

}  // namespace ws
