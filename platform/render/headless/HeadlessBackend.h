// The render backend of runs without a window: it takes every frame it is handed and
// draws nothing, so it never asks for the scene to be culled and batched, and it has no
// pixels to read back (Capture gives nullptr). Graphics uses the shared instance
// whenever no other backend is set, and the runner sets it for headless runs, so render
// types, ropes, particles and the UI run the same code with or without a window:
// nothing outside the backend asks whether frames are drawn.
#pragma once

#include <cstdint>

#include "platform/render/Graphics.h"

namespace ws {

class HeadlessBackend final : public RenderBackend {
 public:
  // The one Graphics falls back to.
  static HeadlessBackend& Shared();

  void DrawFrame(const FrameRequest& request) override;
  TexturePtr Capture(const FrameRequest& request) override;

  // Frames handed to it since start-up (for tests and diagnostics).
  uint64_t framesTaken() const { return framesTaken_; }

 private:
  uint64_t framesTaken_ = 0;
};

}  // namespace ws
