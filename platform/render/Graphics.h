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

// How the backend brought the shadow map up to date in a frame.
enum class ShadowMapPass {
  None,    // no shadows drawn
  Kept,    // nothing that casts had changed: last frame's map was used again
  Moving,  // the cached map of the still casters, copied, with the moving casters over it
  Full,    // every caster drawn (the cache of still casters was made again, or bypassed)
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
  int renderers = 0;      // enabled renderers considered
  int visible = 0;        // inside the camera frustum
  int batches = 0;        // opaque + transparent draw batches
  int coarse = 0;         // visible ones drawn with their coarse stand-in
  int shadowCasters = 0;  // drawn into the shadow map, moving ones included
  int movingCasters = 0;  // of those, the ones not yet still long enough to be cached
  int uiItems = 0;
};
const Stats& stats();
void SetStats(const Stats& s);

// What the backend drew: the last frame's draw calls and triangles, and the shadow-map
// passes since start-up. The backend resets the per-frame counts as a frame begins.
struct DrawCounters {
  int drawCalls = 0;      // last frame: every draw call, shadow map and UI included
  int64_t triangles = 0;  // last frame: triangles submitted, instances counted one by one
  ShadowMapPass shadowPass = ShadowMapPass::None;  // last frame's
  uint64_t shadowFull = 0;                         // since start-up: frames with a Full shadow pass
  uint64_t shadowMoving = 0;  // since start-up: frames with a Moving shadow pass
  uint64_t shadowKept = 0;    // since start-up: frames with a Kept shadow pass
};
const DrawCounters& drawCounters();
DrawCounters& MutableDrawCounters();  // for backends

// Where the last frame's drawing time went, pass by pass, in milliseconds. Measured only
// while SetPassTiming(true): the backend then waits for the GPU at every pass boundary,
// which makes the frame slower (benchmarks use it, never a game run).
struct PassTimes {
  double shadow = 0;       // shadow map
  double opaque = 0;       // opaque batches
  double sky = 0;          // the gradient sky behind them
  double transparent = 0;  // transparent batches
  double primitives = 0;   // lines and billboards
  double ui = 0;           // the UI draw list
};
void SetPassTiming(bool on);
bool passTiming();
const PassTimes& passTimes();
PassTimes& MutablePassTimes();  // for backends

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
