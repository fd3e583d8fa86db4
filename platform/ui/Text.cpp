/*
 * Measures a string and turns it into an item for the UI draw list. preferredSize works in
 * unscaled canvas units, while Emit works in pixels.
 */
#include "platform/ui/Text.h"

#include "platform/core/Reflection.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/RectTransform.h"

namespace ws {

Vector2 Text::preferredSize() const {
  const Font& f = font ? *font : *Font::Default();
  // Stays 0 when wrapping is off or the object has no RectTransform.
  float width = 0;
  if (wrap)
    if (const RectTransform* rt = GetComponent<RectTransform>()) width = rt->size().x;
  return f.MeasureText(text, static_cast<float>(fontSize), width);
}

void Text::Emit(UiEmitter& out, const Rect& rect, const Color& tint, float opacity) {
  if (text.empty()) return;
  UiDrawItem item;
  item.sortingOrder = out.sortingOrder;
  item.clip = out.clip;
  item.clipRect = out.clipRect;
  UiText t;
  t.font = font.get();
  // The rectangle arrives already scaled but the font size does not: 14 units at a scale factor of
  // 2 become 28 pixels.
  t.pixelSize = static_cast<float>(fontSize) * out.scaleFactor;
  t.text = text;
  t.color = DrawColor(tint, opacity);
  t.rect = rect;
  t.alignment = alignment;
  t.wrap = wrap;
  item.shape = std::move(t);
  out.list->Add(std::move(item));
}

void Text::Reflect(TypeBuilder<Text>& t) {
  t.Base<Graphic>();
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("wrap", &Text::wrap);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::Text)
