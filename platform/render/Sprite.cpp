/*
 * Builds shared sprites over a texture and turns their texel rect into texture coordinates.
 */
#include "platform/render/Sprite.h"

namespace ws {

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture) {
  // Measured before the move below empties `texture`; a null texture gives an empty rect.
  Rect whole{0, 0, texture ? static_cast<float>(texture->width()) : 0.0f,
             texture ? static_cast<float>(texture->height()) : 0.0f};
  return Create(std::move(texture), whole);
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, const Rect& rect, Vector2 pivot) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  return s;
}

Rect Sprite::uvRect() const {
  if (!texture) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  // In a texture 256 texels wide, a rect at x = 64 with width 32 gives u = 0.25 and width 0.125.
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace ws
