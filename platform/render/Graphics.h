// The render service: which backend draws the frame, and the Render-phase hook that
// hands it the frame. There is always a backend: while no window backend is set it is
// the headless one (platform/render/headless), which draws nothing, while textures keep
// their CPU pixels and fonts still measure text. Each Render phase takes the frame's UI
// draw list and immediate primitives, keeps them for captures and clears them.
//
// The hook is added to the engine on first use (a renderer, camera, UI draw list or
// primitive), so callers never install it by hand. Fill UiDrawList::Current() before
// the Render phase (LateUpdate or an EndOfFrame hook) to have it drawn that frame.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/RenderPrimitives.h"
#include "platform/render/Texture.h"

namespace ws {

struct FrameInput;
struct UiDrawList;

// What the Render phase hands a backend: the size of the frame, its UI and immediate
// primitives, and the scene as it is now. The scene is culled and batched only when the
// backend asks (Build), so a backend that draws nothing never pays for it.
struct FrameRequest {
  int width = 0, height = 0;  // pixels
  const UiDrawList* ui = nullptr;
  const std::vector<RenderPrimitives::LineItem>* lines = nullptr;
  const std::vector<RenderPrimitives::BillboardItem>* billboards = nullptr;
  // The frame built from the scene and the above (BuildFrame), in storage that every
  // request shares: valid until the next Build.
  const FrameInput& Build() const;
};

// Implemented by the window backend (GL through SDL) and the headless one.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // Draws one frame and shows it.
  virtual void DrawFrame(const FrameRequest& request) = 0;
  // Draws the frame again without showing it and reads the pixels back
  // (bottom row first). nullptr when the backend cannot read back.
  virtual TexturePtr Capture(const FrameRequest& request) = 0;
};

// How the backend brought the shadow map up to date in a frame.
enum class ShadowMapPass {
  None,    // no shadows drawn
  Kept,    // nothing that casts had changed: last frame's map was used again
  Moving,  // the cached map of the still casters, copied, with the moving casters over it
  Full,    // every caster drawn (the cache of still casters was made again, or bypassed)
};

namespace Graphics {
// Sets the backend; nullptr sets the headless one again. Not owned.
void SetBackend(RenderBackend* backend);
// Never nullptr.
RenderBackend* backend();
// Adds the Render hook once; called by the render types themselves.
void EnsureHooked();
// Adds `submit`, which every Render phase calls first to submit the immediate
// primitives of what has no renderer of its own (ropes, particles): the render side of
// other facilities registers its drawing here as the program starts. Kept for the run.
void AddPrimitiveSource(void (*submit)());
// Renders the scene as it is now (the last frame's UI and primitives) and returns the
// pixels; nullptr when the backend cannot read back (headless).
TexturePtr CaptureNow();
// What the last Render phase took (its UI and primitives), as handed to the backend.
FrameRequest lastFrame();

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
