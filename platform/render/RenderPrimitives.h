// Immediate 3-D primitives for the current frame: lines drawn as camera-facing strips
// (ropes, cables, debug lines) and camera-facing quads (particles). Any module may
// submit them during the frame before rendering; they are drawn once, unlit and
// blended by alpha, and then cleared.
#pragma once

#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace ws {

class Texture;

namespace RenderPrimitives {

struct LineItem {
  Vector3 a, b;
  Color color;
  float width;  // metres
};

struct BillboardItem {
  Vector3 position;
  float size;  // metres, edge length
  Color color;
  const Texture* texture;  // nullptr: a soft round dot
  float rotation;          // degrees, around the view axis
};

void Line(const Vector3& a, const Vector3& b, const Color& color, float width = 0.03f);
// Consecutive points joined by lines.
void Polyline(std::span<const Vector3> points, const Color& color, float width = 0.03f);
void Billboard(const Vector3& position, float size, const Color& color,
               const Texture* texture = nullptr, float rotationDegrees = 0);

// This frame's submissions (read by the renderer).
const std::vector<LineItem>& Lines();
const std::vector<BillboardItem>& Billboards();
void Clear();

}  // namespace RenderPrimitives

}  // namespace ws
