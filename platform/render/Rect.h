// Axis-aligned rectangle in pixels or texture units. Screen space throughout the engine
// has its origin at the bottom-left corner of the screen, x right, y up.
#pragma once

#include "platform/core/Math.h"

namespace ws {

struct Rect {
  float x = 0, y = 0;           // bottom-left corner
  float width = 0, height = 0;  // may be zero; negative sizes are not meaningful

  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 size() const { return {width, height}; }
  // Half-open on the far edges, so rectangles that share an edge never both contain a point.
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  bool operator==(const Rect&) const = default;
};

// Integer pixel rectangle (texture regions, dirty areas).
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const RectInt&) const = default;
};

}  // namespace ws
