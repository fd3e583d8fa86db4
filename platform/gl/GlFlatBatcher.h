// Flat geometry: camera-facing lines and billboards in the world, and the UI draw list
// in pixels. Vertices (position, uv, colour) go into one stream buffer a pass, drawn
// in as few calls as textures and clip rectangles allow. Draws of the white texture
// (flat colours: panels, bars, lines) use a build of the shader without the texture
// fetch, which gives the same pixels at less cost per pixel.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Font.h"
#include "platform/render/Rect.h"

namespace ws {
struct FrameInput;
class Texture;
}  // namespace ws

namespace ws::gl {

class GlTextures;

class GlFlatBatcher {
 public:
  bool Initialize(bool desktop, std::string* error);
  // Blended over the scene, depth tested but not written.
  void DrawPrimitives(const FrameInput& f, GlTextures& textures);
  // Over everything, in sorting order, then in the order items were added.
  void DrawUi(const FrameInput& f, GlTextures& textures);
  void Shutdown();

 private:
  int originX_ = 0, originY_ = 0;  // window pixels of the frame's corner (clip rects)
  struct Vertex {
    Vector3 position;
    Vector2 uv;
    Color color;
  };
  struct Draw {
    const Texture* texture;
    GLint first;
    GLsizei count;
    bool clip;
    Rect clipRect;
  };

  void Begin();
  // a bottom-left, b top-left, c top-right, d bottom-right.
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Rect& uv,
            const Color& color);
  // The vertices added since `before` become a draw, merged into the last when they can.
  void AddDraw(const Texture* t, size_t before, bool clip = false, Rect clipRect = {});
  // Whether the vertices from `from` on overlap the screen and, if given, the clip
  // rectangle (screen pixels) at all.
  bool Reaches(size_t from, const Rect& screen, const Rect* clip) const;
  void Submit(const Matrix4& viewProjection, GlTextures& textures);

  struct Program {
    GLuint id = 0;
    GLint viewProjection = -1, texture = -1;
  };
  Program textured_, untextured_;
  GLuint vao_ = 0, buffer_ = 0;
  GLsizeiptr capacity_ = 0;
  std::vector<Vertex> vertices_;
  std::vector<Draw> draws_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace ws::gl
