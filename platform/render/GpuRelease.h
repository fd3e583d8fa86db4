// Internal: how CPU-side resources tell the active backend that their GPU copy can go.
// The GL renderer installs the functions while its context lives.
#pragma once

#include <cstdint>

namespace ws::detail {
struct GpuReleaseHooks {
  void (*texture)(uint32_t gpuId) = nullptr;
  void (*mesh)(uint32_t gpuId) = nullptr;
};
GpuReleaseHooks& GpuRelease();
}  // namespace ws::detail
