// A text label: UTF-8 text in the default font (DejaVu Sans) or another, placed in the
// element's rectangle by its alignment and wrapped at the rectangle's width.
#pragma once

#include <string>

#include "platform/core/ReflectionFwd.h"
#include "platform/render/Font.h"
#include "platform/ui/Graphic.h"

namespace ws {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;  // canvas units (scaled with the canvas)
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // false: lines run past the right edge
  FontPtr font;      // none: the default font

  // Size of the text block in canvas units when wrapped at the element's width.
  Vector2 preferredSize() const;

  void Emit(UiEmitter& out, const Rect& rect, const Color& tint, float opacity) override;

  static void Reflect(TypeBuilder<Text>& t);
};

}  // namespace ws

WORKSITE_ENUM(ws::TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter,
              MiddleRight, LowerLeft, LowerCenter, LowerRight)
