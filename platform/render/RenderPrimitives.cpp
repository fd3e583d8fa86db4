/*
 * Gathers lines and billboards in two global lists, which keep the order of submission and grow
 * until Clear empties them.
 */
#include "platform/render/RenderPrimitives.h"

#include "platform/render/Graphics.h"

namespace ws::RenderPrimitives {

namespace {
std::vector<LineItem>& LineList() {
  static std::vector<LineItem> lines;
  return lines;
}
std::vector<BillboardItem>& BillboardList() {
  static std::vector<BillboardItem> items;
  return items;
}
}  // namespace

void Line(const Vector3& a, const Vector3& b, const Color& color, float width) {
  Graphics::EnsureHooked();
  LineList().push_back({a, b, color, width});
}

void Polyline(std::span<const Vector3> points, const Color& color, float width) {
  // Starting at 1 means that an empty span or a single point adds nothing.
  for (size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], color, width);
}

void Billboard(const Vector3& position, float size, const Color& color, const Texture* texture,
               float rotationDegrees) {
  Graphics::EnsureHooked();
  // Only the texture's pointer is stored, so the texture must live until the list is drawn and
  // cleared.
  BillboardList().push_back({position, size, color, texture, rotationDegrees});
}

const std::vector<LineItem>& Lines() { return LineList(); }
const std::vector<BillboardItem>& Billboards() { return BillboardList(); }

void Clear() {
  // Clearing keeps the vectors' capacity for the next frame.
  LineList().clear();
  BillboardList().clear();
}

}  // namespace ws::RenderPrimitives
