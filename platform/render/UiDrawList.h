// The screen-space drawing of one frame: the UI fills it after LateUpdate, the renderer
// draws it over the 3-D scene and clears it. Headless mode clears it without drawing.
//
// Coordinates are screen pixels with the origin at the bottom-left corner, y up.
// Items draw in ascending sortingOrder; items of equal order draw in the order they
// were added (painter's order), so a canvas adds its elements back to front.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/Rect.h"

namespace ws {

class Texture;

// A textured, tinted rectangle. texture == nullptr draws the flat colour.
struct UiQuad {
  Rect rect;
  Rect uv{0, 0, 1, 1};  // texture coordinates of the rect's corners (bottom-left origin)
  Color color;
  const Texture* texture = nullptr;
};

struct UiVertex {
  Vector2 position;  // screen pixels
  Vector2 uv;
  Color color;
};

// Arbitrary triangles (radial fill, sliced sprites): three vertices per triangle.
struct UiTriangles {
  std::vector<UiVertex> vertices;
  const Texture* texture = nullptr;
};

struct UiText {
  const Font* font = nullptr;  // nullptr: the default font
  float pixelSize = 14;
  std::string text;  // UTF-8
  Color color;
  Rect rect;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap at rect.width
};

struct UiDrawItem {
  int sortingOrder = 0;
  bool clip = false;  // when true only the part inside clipRect is drawn
  Rect clipRect;
  std::variant<UiQuad, UiTriangles, UiText> shape;
};

struct UiDrawList {
  std::vector<UiDrawItem> items;

  void AddQuad(const UiQuad& quad, int sortingOrder = 0) {
    items.push_back({sortingOrder, false, {}, quad});
  }
  void AddTriangles(UiTriangles tris, int sortingOrder = 0) {
    items.push_back({sortingOrder, false, {}, std::move(tris)});
  }
  void AddText(UiText text, int sortingOrder = 0) {
    items.push_back({sortingOrder, false, {}, std::move(text)});
  }
  void Add(UiDrawItem item) { items.push_back(std::move(item)); }
  void Clear() { items.clear(); }
  bool empty() const { return items.empty(); }

  // The list of the current frame.
  static UiDrawList& Current();
  // The list taken by the last Render phase (drawn, or dropped when headless); lets
  // tests see what a frame put on screen.
  static const UiDrawList& LastFrame();
};

}  // namespace ws
