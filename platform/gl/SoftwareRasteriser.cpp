/*
 * Recognises CPU renderers by name and picks llvmpipe's thread count from the cores available,
 * passing it on through the process environment, so it must be set before the driver reads it.
 */
#include "platform/gl/SoftwareRasteriser.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string>
#include <thread>

#ifdef __linux__
#include <sched.h>
#endif

namespace ws::gl {

namespace {

// The cores this process may run on (a `taskset` or container limit counts).
int AvailableCores() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  // Reached off Linux or when the affinity call fails; hardware_concurrency may return 0 for
  // unknown.
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view renderer) {
  static constexpr std::array<std::string_view, 5> kNames = {"llvmpipe", "softpipe", "swiftshader",
                                                             "software rasterizer", "swrast"};
  // The names are lower case, so a lowered copy makes the substring search ignore case.
  std::string lower(renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::any_of(kNames.begin(), kNames.end(),
                     [&](std::string_view n) { return lower.find(n) != std::string::npos; });
}

// 1 core gives 2, 6 give 12, 12 give 16.
int SoftwareRasteriserThreads(int cores) { return std::clamp(2 * cores, 2, 16); }

int PrepareSoftwareRasteriser() {
  // A variable set to an empty string counts as set too.
  if (std::getenv("LP_NUM_THREADS")) return 0;
  const int threads = SoftwareRasteriserThreads(AvailableCores());
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
  return threads;
}

}  // namespace ws::gl
