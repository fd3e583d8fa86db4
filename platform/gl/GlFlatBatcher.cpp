/*
 * Collects triangles on the CPU and draws them through one streamed vertex buffer. DrawPrimitives
 * and DrawUi both call Begin, append vertices, close each shape with AddDraw, and end in Submit,
 * which uploads the vertices and walks the recorded ranges. Both passes share the vertex and draw
 * lists, so one must be submitted before the next begins. Initialize has to succeed before either
 * pass is drawn.
 */
#include "platform/gl/GlFlatBatcher.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <variant>

#include "platform/gl/GlProgram.h"
#include "platform/gl/GlShaders.h"
#include "platform/gl/GlTextures.h"
#include "platform/render/FrameInput.h"
#include "platform/render/Graphics.h"
#include "platform/render/UiDrawList.h"

namespace ws::gl {

// Links the same shader source twice, the second time with UNTEXTURED defined. On failure it
// returns before the vertex array and buffer are created.
bool GlFlatBatcher::Initialize(bool desktop, std::string* error) {
  for (Program* p : {&textured_, &untextured_}) {
    p->id = LinkProgram(glsl::kFlatVertex, glsl::kFlatFragment, desktop, error,
                        p == &untextured_ ? "#define UNTEXTURED\n" : "");
    if (!p->id) return false;
    p->viewProjection = glGetUniformLocation(p->id, "uViewProjection");
    p->texture = glGetUniformLocation(p->id, "uTexture");
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at the time of the call, so this bind must
  // precede the attribute setup below.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const GLsizei stride = sizeof(Vertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  return true;
}

// Needs the GL context still current. The reset to a default object zeroes the ids, so a second
// call deletes nothing.
void GlFlatBatcher::Shutdown() {
  for (const Program* p : {&textured_, &untextured_})
    if (p->id) glDeleteProgram(p->id);
  if (buffer_) glDeleteBuffers(1, &buffer_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  *this = {};
}

void GlFlatBatcher::Begin() {
  vertices_.clear();
  draws_.clear();
}

void GlFlatBatcher::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                         const Rect& uv, const Color& color) {
  Vertex va{a, {uv.x, uv.y}, color}, vb{b, {uv.x, uv.yMax()}, color};
  Vertex vc{c, {uv.xMax(), uv.yMax()}, color}, vd{d, {uv.xMax(), uv.y}, color};
  // Two triangles, a-b-c and a-c-d, sharing the diagonal from a to c. There is no index buffer, so
  // a quad costs six vertices.
  vertices_.insert(vertices_.end(), {va, vb, vc, va, vc, vd});
}

// Tests the bounding box of the new vertices, so a slanted triangle may be kept though it misses
// the rectangle. The comparisons are strict: a box that merely touches an edge covers no area and
// is dropped.
bool GlFlatBatcher::Reaches(size_t from, const Rect& screen, const Rect* clip) const {
  if (from == vertices_.size()) return false;
  float x0 = vertices_[from].position.x, x1 = x0, y0 = vertices_[from].position.y, y1 = y0;
  for (size_t i = from + 1; i < vertices_.size(); ++i) {
    const Vector3& p = vertices_[i].position;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  auto overlaps = [&](const Rect& r) {
    return x0 < r.xMax() && x1 > r.x && y0 < r.yMax() && y1 > r.y;
  };
  return overlaps(screen) && (!clip || overlaps(*clip));
}

// Looks just at the last draw, because joining an earlier one would change the painting order. Two
// quads with the same texture and clip state merge: the first covers vertices 0 to 5, the second
// starts at 6 = 0 + 6, and the draw grows to 12 vertices.
void GlFlatBatcher::AddDraw(const Texture* t, size_t before, bool clip, Rect clipRect) {
  GLsizei count = static_cast<GLsizei>(vertices_.size() - before);
  if (count == 0) return;
  if (!draws_.empty()) {
    Draw& last = draws_.back();
    if (last.texture == t && last.clip == clip && (!clip || last.clipRect == clipRect) &&
        last.first + last.count == static_cast<GLint>(before)) {
      last.count += count;
      return;
    }
  }
  draws_.push_back({t, static_cast<GLint>(before), count, clip, clipRect});
}

void GlFlatBatcher::Submit(const Matrix4& viewProjection, GlTextures& textures) {
  if (draws_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  GLsizeiptr bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  // Doubling avoids growing by a little at a time: with a capacity of 3000 bytes, a need for 5000
  // allocates 6000.
  if (bytes > capacity_) capacity_ = std::max<GLsizeiptr>(bytes, capacity_ * 2);
  // Orphan the old storage so the driver need not wait for last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
  // Uniforms belong to a program, so both need the matrix. The order matters: the loop leaves
  // untextured_ current, and the variable used below starts from that.
  for (const Program* p : {&textured_, &untextured_}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(p->texture, 0);
  }
  // This marker is compared but not dereferenced. It differs from a real texture's address, so the
  // first textured draw binds its own.
  const Texture* bound = reinterpret_cast<const Texture*>(1);  // none yet
  const Program* used = &untextured_;                          // the one just set up
  bool scissor = false;
  for (const Draw& d : draws_) {
    const Program* program = d.texture == textures.white() ? &untextured_ : &textured_;
    if (program != used) glUseProgram((used = program)->id);
    // Untextured draws leave the bound texture alone, so the sequence atlas, white, atlas binds
    // the atlas once.
    if (d.texture != bound && program == &textured_) {
      textures.Bind(d.texture, 0);
      bound = d.texture;
    }
    if (d.clip) {
      if (!scissor) glEnable(GL_SCISSOR_TEST);
      scissor = true;
      // glScissor takes window pixels while clip rectangles are relative to the frame, hence the
      // added origin.
      glScissor(originX_ + static_cast<GLint>(std::floor(d.clipRect.x)),
                originY_ + static_cast<GLint>(std::floor(d.clipRect.y)),
                static_cast<GLsizei>(std::ceil(d.clipRect.width)),
                static_cast<GLsizei>(std::ceil(d.clipRect.height)));
    } else if (scissor) {
      glDisable(GL_SCISSOR_TEST);
      scissor = false;
    }
    glDrawArrays(GL_TRIANGLES, d.first, d.count);
    Graphics::DrawCounters& counters = Graphics::MutableDrawCounters();
    ++counters.drawCalls;
    counters.triangles += d.count / 3;
  }
  if (scissor) glDisable(GL_SCISSOR_TEST);
}

void GlFlatBatcher::DrawPrimitives(const FrameInput& f, GlTextures& textures) {
  Begin();
  if (f.lines)
    for (const auto& l : *f.lines) {
      size_t before = vertices_.size();
      Vector3 along = l.b - l.a;
      Vector3 toCamera = f.cameraPosition - (l.a + l.b) * 0.5f;
      // The cross product is perpendicular to both the line and the view toward its midpoint,
      // which turns the strip's broad side to the camera.
      Vector3 side = glm::cross(along, toCamera);
      float len = glm::length(side);
      // A line of no length, or one pointing straight at the camera, has no usable side vector,
      // and dividing by its length would blow up.
      if (len < 1e-8f) continue;
      // Scales side to half the width: for width 0.2 and len 4 the factor is 0.025, giving a
      // length of 0.1 either way.
      side *= l.width * 0.5f / len;
      Quad(l.a - side, l.b - side, l.b + side, l.a + side, {0.5f, 0.5f, 0, 0}, l.color);
      AddDraw(textures.white(), before);
    }
  if (f.billboards)
    for (const auto& b : *f.billboards) {
      size_t before = vertices_.size();
      float rad = b.rotation * Mathf::Deg2Rad, h = b.size * 0.5f;
      // Turns the camera's right and up axes by the billboard's angle and scales them to half its
      // size. At 90 degrees, r points along the camera's up and u along its left.
      Vector3 r = (f.cameraRight * std::cos(rad) + f.cameraUp * std::sin(rad)) * h;
      Vector3 u = (f.cameraUp * std::cos(rad) - f.cameraRight * std::sin(rad)) * h;
      Quad(b.position - r - u, b.position - r + u, b.position + r + u, b.position + r - u,
           {0, 0, 1, 1}, b.color);
      AddDraw(b.texture ? b.texture : textures.dot(), before);
    }
  if (draws_.empty()) return;
  // Depth writes are off so that these blended shapes do not hide one another. Culling is off
  // because their winding is not controlled. Both are switched back after Submit, while blending
  // stays on.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  Submit(f.viewProjection, textures);
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
}

void GlFlatBatcher::DrawUi(const FrameInput& f, GlTextures& textures) {
  if (!f.ui || f.ui->items.empty()) return;
  // Submit reads the origin for its scissor boxes, so it must be set before the draws go out.
  originX_ = f.viewportX;
  originY_ = f.viewportY;
  Begin();
  const Rect screen{0, 0, static_cast<float>(f.width), static_cast<float>(f.height)};
  std::vector<const UiDrawItem*> order;
  order.reserve(f.ui->items.size());
  for (const UiDrawItem& item : f.ui->items) order.push_back(&item);
  // Sorts pointers, leaving the caller's list untouched. The stable sort keeps items with equal
  // sortingOrder in the order they were added.
  std::stable_sort(order.begin(), order.end(), [](const UiDrawItem* a, const UiDrawItem* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  for (const UiDrawItem* item : order) {
    size_t before = vertices_.size();
    const Texture* texture = nullptr;
    if (const auto* q = std::get_if<UiQuad>(&item->shape)) {
      const Rect& r = q->rect;
      Quad({r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}, q->uv,
           q->color);
      texture = q->texture;
    } else if (const auto* t = std::get_if<UiTriangles>(&item->shape)) {
      for (const UiVertex& v : t->vertices) vertices_.push_back({{v.position, 0}, v.uv, v.color});
      // Drops a trailing incomplete triangle, which would otherwise shift the vertices of later
      // shapes in a merged draw: 8 added vertices become 6.
      vertices_.resize(before + (vertices_.size() - before) / 3 * 3);
      texture = t->texture;
    } else if (const auto* text = std::get_if<UiText>(&item->shape)) {
      const Font* font = text->font ? text->font : Font::Default().get();
      glyphs_.clear();
      texture = font->Layout(text->text, text->pixelSize, text->rect, text->alignment, text->wrap,
                             glyphs_);
      for (const GlyphQuad& g : glyphs_) {
        const Rect& r = g.screen;
        Quad({r.x, r.y, 0}, {r.x, r.yMax(), 0}, {r.xMax(), r.yMax(), 0}, {r.xMax(), r.y, 0}, g.uv,
             text->color);
      }
    }
    // What cannot reach a pixel (scrolled out of its mask, or off the screen) is dropped
    // before its texture is bound: a page of cards then uploads only the ones in view.
    if (!Reaches(before, screen, item->clip ? &item->clipRect : nullptr)) {
      // Taking the vertices back keeps the ranges contiguous, so the items on either side can
      // still merge.
      vertices_.resize(before);
      continue;
    }
    AddDraw(texture ? texture : textures.white(), before, item->clip, item->clipRect);
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Maps one unit to one pixel with the origin at the bottom left and y upward. UI vertices have z
  // 0, inside the -1 to 1 depth range.
  Matrix4 ortho = glm::ortho(0.0f, static_cast<float>(f.width), 0.0f, static_cast<float>(f.height),
                             -1.0f, 1.0f);
  Submit(ortho, textures);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
}

}  // namespace ws::gl
