/*
 * Hands out increasing revision numbers from one atomic counter shared by all meshes.
 */
#include "platform/core/MeshGeometry.h"

#include <atomic>

namespace ws {

uint64_t MeshGeometry::NextRevision() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace ws
