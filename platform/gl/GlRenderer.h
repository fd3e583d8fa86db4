// The GL renderer: draws a FrameInput into the current GL context's default
// framebuffer. It uses the OpenGL ES 3.0 feature set only, so it runs on GLES 3
// devices, desktop GL 3.3 core and Mesa's llvmpipe without a GPU.
//
// Passes per frame: a shadow map from the directional light (depth only, instanced
// casters; the still casters are kept in a cached map and only the moving ones are
// drawn over a copy of it, and nothing is drawn while the light's box and every caster
// are as they were: GlShadowMap.h), opaque batches (one instanced draw per batch, lit by the light
// and the ambient colour, shadows filtered with one or four comparison taps), the gradient sky
// behind them, transparent batches far to near, immediate lines and billboards, then the UI draw
// list in pixels. Each mix of material features (main texture, decal, lit, shadowed, soft shadows)
// has a shader build of its own, made when first needed. Every draw call and its triangles are
// counted in Graphics::drawCounters(), with the way the shadow map was brought up to date.
//
// Limits: one directional light; lines are camera-facing strips.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Texture.h"

namespace ws {

struct FrameInput;

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Needs a current context. Returns false with `error` set when a shader does not
  // compile or the context lacks a feature.
  bool Initialize(std::string* error);
  // Frees every GL object; the context must still be current.
  void Shutdown();
  bool initialized() const;

  void Draw(const FrameInput& frame);
  // The default framebuffer's pixels after Draw (bottom row first, alpha forced to 1).
  TexturePtr ReadPixels(int width, int height);
  // Blocks until the GPU has finished the submitted work (benchmarks).
  void Finish();
  // After a frame is shown: lets at most one frame be in flight, waiting for the one
  // before it. Without it a software rasteriser behind a surface that never waits
  // (offscreen) queues many frames and then stalls for all of them at once, holding
  // their geometry in memory meanwhile. A software rasteriser gets none in flight: the
  // frame is drawn through before the next begins (SoftwareRasteriser.h).
  void EndFrame();
  // Whether EndFrame waits for each frame to be drawn (a software rasteriser).
  bool drawsEachFrameThrough() const;

  // "llvmpipe (LLVM 15.0.6, 256 bits) | OpenGL ES 3.2 Mesa 22.3.6"
  std::string description() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace ws
