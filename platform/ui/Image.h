// A sprite (or a flat colour without one) drawn into the element's rectangle.
//
// Filled images show only part of the sprite, `fillAmount` 0..1: horizontal fill from
// the left (fillOrigin 0) or right (1); vertical from the bottom (0) or top (1); radial
// fills sweep around the centre (Radial360; origin 0 bottom, 1 right, 2 top, 3 left),
// an edge's midpoint (Radial180; 0 bottom, 1 left, 2 top, 3 right) or a corner
// (Radial90; 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right), clockwise or not.
#pragma once

#include "platform/core/ReflectionFwd.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiAssets.h"

namespace ws {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  SpritePtr sprite;  // none: a flat rectangle in `color`
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;  // fit the sprite's aspect inside the rect, centred

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0..1

  // Resizes the element to the sprite's size in texels (one texel per canvas unit).
  void SetNativeSize();

  void Emit(UiEmitter& out, const Rect& rect, const Color& tint, float opacity) override;

  static void Reflect(TypeBuilder<Image>& t);

 private:
  float fillAmount_ = 1;
};

// The polygon of a filled rect: the part of `rect` that a fill of `amount` shows, as
// a triangle list (three points per triangle). Exposed for tests.
void FillTriangles(const Rect& rect, FillMethod method, int origin, bool clockwise, float amount,
                   std::vector<Vector2>& out);

}  // namespace ws

WORKSITE_ENUM(ws::ImageType, Simple, Filled)
WORKSITE_ENUM(ws::FillMethod, Horizontal, Vertical, Radial90, Radial180, Radial360)
