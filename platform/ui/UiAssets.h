// Pictures named in scene data. A sprite is written as the path of an image file (the
// whole image, pivot at the centre) or as {"texture": path, "rect": [x, y, w, h],
// "pivot": [x, y]}; paths are content paths ("content/textures/icon_lock.png", see
// platform/core/Assets.h). A path loads once while anything holds its picture, and again
// after the last holder let it go (the cache keeps no picture alive); a file that cannot
// be read or a path that leaves the content folder logs one error naming it and gives
// no picture (the element then draws its flat colour).
#pragma once

#include <string>

#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

namespace ws {

namespace UiAssets {
TexturePtr LoadTexture(const std::string& path);
SpritePtr LoadSprite(const std::string& path);
// The path a texture or sprite was loaded from ("" for one made in code).
std::string PathOf(const Texture* texture);
void ClearCache();
}  // namespace UiAssets

template <>
struct ValueCodec<SpritePtr> {
  static Value To(const SpritePtr& s);
  static bool From(const Value& v, SpritePtr& out, ReadContext*, std::string& err);
};

}  // namespace ws
