// Pacing a software rasteriser: recognising one from GL_RENDERER, the drawing threads
// asked of it, and a setting of the player's own left alone.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gl/SoftwareRasteriser.h"

using namespace ws;

// Mesa appears in rows of both kinds, so that word alone must not decide the answer; the Intel row
// is hardware drawn through Mesa.
TEST(SoftwareRasteriser, RecognisedFromTheRendererName) {
  struct Row {
    const char* renderer;
    bool software;
  } rows[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits) | OpenGL ES 3.2 Mesa 22.3.6", true},
      {"softpipe | 3.3 (Core Profile) Mesa 22.3.6", true},
      {"Google SwiftShader | OpenGL ES 3.0 SwiftShader 4.1.0.7", true},
      {"GDI Generic | 1.1.0 (Software Rasterizer)", true},
      {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2) | 4.6 (Core Profile) Mesa 22.3.6", false},
      {"Mali-G78 | OpenGL ES 3.2 v1.r32p1", false},
      {"ANGLE (NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0)", false},
      {"", false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(gl::IsSoftwareRasteriser(r.renderer), r.software) << r.renderer;
}

TEST(SoftwareRasteriser, AsksTwiceAsManyThreadsAsCoresWithinTheDriversLimit) {
  struct Row {
    // Twice the cores, held between 2 and 16: 3 gives 6, 15 would give 30 and is cut to 16, and a
    // core count of 0 still gives 2.
    int cores, threads;
  } rows[] = {{1, 2}, {2, 4}, {3, 6}, {8, 16}, {15, 16}, {64, 16}, {0, 2}};
  for (const Row& r : rows) EXPECT_EQ(gl::SoftwareRasteriserThreads(r.cores), r.threads) << r.cores;
}

TEST(SoftwareRasteriser, AnOwnThreadSettingIsKept) {
  const char* before = std::getenv("LP_NUM_THREADS");
  // Copied because the setenv and unsetenv calls below may invalidate the pointer from getenv.
  // Afterwards that pointer is only tested for null.
  const std::string kept = before ? before : "";
  setenv("LP_NUM_THREADS", "3", 1);
  // A return of 0 means the existing setting was left alone; with the variable unset, the call
  // sets it and returns at least 2.
  EXPECT_EQ(gl::PrepareSoftwareRasteriser(), 0);
  EXPECT_STREQ(std::getenv("LP_NUM_THREADS"), "3");
  unsetenv("LP_NUM_THREADS");
  EXPECT_GE(gl::PrepareSoftwareRasteriser(), 2);
  EXPECT_NE(std::getenv("LP_NUM_THREADS"), nullptr);
  // Tests the pointer, not the copy, since an unset variable and an empty one both leave the copy
  // empty.
  if (before)
    setenv("LP_NUM_THREADS", kept.c_str(), 1);
  else
    unsetenv("LP_NUM_THREADS");
}
