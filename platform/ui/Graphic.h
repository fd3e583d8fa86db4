// Base of the visible UI elements (Image, RawImage, Text): a colour and whether the
// element takes pointer hits. Drawing happens in the UI system's end-of-frame pass;
// each element appends its shapes for the rectangle it was laid out in.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Rect.h"

namespace ws {

struct UiDrawList;
class Canvas;
class Texture;

// What a graphic draws into: the frame's list plus its layer and clipping.
struct UiEmitter {
  UiDrawList* list = nullptr;
  int sortingOrder = 0;
  bool clip = false;
  Rect clipRect;
  float scaleFactor = 1;  // screen pixels per canvas unit (text sizes)
  // Textures drawn this frame, kept alive until the renderer has drawn them.
  std::vector<std::shared_ptr<const Texture>>* keepAlive = nullptr;
};

class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // takes pointer hits

  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }

  // Draws the element into `rect` (screen pixels) with `tint` (colour multiplier from
  // a button's state) and `opacity` (canvas groups).
  virtual void Emit(UiEmitter& out, const Rect& rect, const Color& tint, float opacity) = 0;

  // Set by a selectable (button, slider) that uses this graphic for its state colours.
  Color stateTint = Color::White();

  static void Reflect(TypeBuilder<Graphic>& t);

 protected:
  Color DrawColor(const Color& tint, float opacity) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * opacity};
  }
};

}  // namespace ws
