// The render service: which backend draws the frame, and the Render-phase hook that
// runs it. Without a backend (headless mode) the hook only clears the frame's UI draw
// list and immediate primitives, so nothing is drawn while textures keep their CPU
// pixels and fonts still measure text.
//
// The hook is added to the engine on first use (a renderer, camera, UI draw list or
// primitive), so callers never install it by hand. Fill UiDrawList::Current() before
// the Render phase (LateUpdate or an EndOfFrame hook) to have it drawn that frame.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/Texture.h"

namespace ws {

struct FrameInput;

// Implemented by window backends (GL through SDL).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws one frame and shows it.
  virtual void DrawFrame(const FrameInput& frame) = 0;
  // Draws `frame` again without showing it and reads the pixels back
  // (bottom row first). nullptr when the backend cannot read back.
  virtual TexturePtr Capture(const FrameInput& frame) = 0;
};

namespace Graphics {
// Sets the backend (nullptr: headless). Not owned.
void SetBackend(RenderBackend* backend);
RenderBackend* backend();
bool headless();
// Adds the Render hook once; called by the render types themselves.
void EnsureHooked();
// Renders the scene as it is now (the last frame's UI and primitives) and returns the
// pixels; nullptr when headless.
TexturePtr CaptureNow();

// Counters of the last built frame (for benchmarks and the debug overlay).
struct Stats {
  int renderers = 0;  // enabled renderers considered
  int visible = 0;    // inside the camera frustum
  int batches = 0;    // opaque + transparent draw batches
  int coarse = 0;     // visible ones drawn with their coarse stand-in
  int shadowCasters = 0;
  int uiItems = 0;
};
const Stats& stats();
void SetStats(const Stats& s);

// Texture pixels sent to the GPU since start-up, counted by the backend as it sends
// them: whole textures on first use, afterwards only the rectangle written since the
// last upload (Texture::pendingUpload). Benchmarks and tests take differences.
struct TextureUploads {
  uint64_t bytes = 0;    // RGBA8: 4 per texel
  uint64_t uploads = 0;  // whole or partial uploads
};
const TextureUploads& textureUploads();
void CountTextureUpload(uint64_t bytes);
}  // namespace Graphics

}  // namespace ws
