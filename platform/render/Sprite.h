// A sprite: a rectangle of a texture with a pivot, drawn by UI images.
#pragma once

#include <memory>

#include "platform/core/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

namespace ws {

struct Sprite {
  TexturePtr texture;
  Rect rect;                  // texels of `texture`, bottom-left origin
  Vector2 pivot{0.5f, 0.5f};  // normalised within rect, (0, 0) bottom-left
  float pixelsPerUnit = 100;

  // The whole texture, pivot at the centre.
  static std::shared_ptr<Sprite> Create(TexturePtr texture);
  static std::shared_ptr<Sprite> Create(TexturePtr texture, const Rect& rect,
                                        Vector2 pivot = {0.5f, 0.5f});
  // Texture coordinates of rect (for UiQuad::uv).
  Rect uvRect() const;
  Vector2 size() const { return rect.size(); }  // native size in texels
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace ws
