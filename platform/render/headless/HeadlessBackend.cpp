/*
 * Counts the frames handed over and ignores their contents; the shared instance is made on first
 * use.
 */
#include "platform/render/headless/HeadlessBackend.h"

namespace ws {

HeadlessBackend& HeadlessBackend::Shared() {
  static HeadlessBackend backend;
  return backend;
}

void HeadlessBackend::DrawFrame(const FrameRequest&) { ++framesTaken_; }

TexturePtr HeadlessBackend::Capture(const FrameRequest&) { return nullptr; }

}  // namespace ws
