/*
 * Queues one quad per element, showing uvRect of a texture, or a flat colour when there is none.
 * Scene data passes through the path accessors, so setting a path loads the texture.
 */
#include "platform/ui/RawImage.h"

#include "platform/render/UiDrawList.h"
#include "platform/ui/UiAssets.h"

namespace ws {

std::string RawImage::texturePath() const { return UiAssets::PathOf(texture.get()); }
void RawImage::SetTexturePath(const std::string& path) { texture = UiAssets::LoadTexture(path); }

void RawImage::Emit(UiEmitter& out, const Rect& rect, const Color& tint, float opacity) {
  // The quad carries a raw pointer; this holds the texture for the list.
  if (texture) out.keepAlive->push_back(texture);
  UiDrawItem item;
  item.sortingOrder = out.sortingOrder;
  item.clip = out.clip;
  item.clipRect = out.clipRect;
  item.shape = UiQuad{rect, uvRect, DrawColor(tint, opacity), texture.get()};
  out.list->Add(std::move(item));
}

void RawImage::Reflect(TypeBuilder<RawImage>& t) {
  t.Base<Graphic>();
  t.Property("texture", &RawImage::texturePath, &RawImage::SetTexturePath);
  // Packed as x, y, width, height: the last two are sizes, not a far corner.
  t.Property(
      "uvRect",
      [](const RawImage& r) {
        return Vector4(r.uvRect.x, r.uvRect.y, r.uvRect.width, r.uvRect.height);
      },
      [](RawImage& r, Vector4 v) {
        r.uvRect = {v.x, v.y, v.z, v.w};
      });
}

}  // namespace ws

WORKSITE_COMPONENT(ws::RawImage)
