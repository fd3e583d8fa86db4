// A fresh engine per test with a fixed clock of 1/16 s frames (exact in binary floats,
// under the delta cap), so tween ends fall on frame boundaries.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace ws {

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 16;

  void SetUp() override { Engine::Reset(); }
  void TearDown() override { Engine::Reset(); }

  // Runs whole frames covering `seconds` (a multiple of kFrame).
  static void Run(float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) Engine::Get().RunFrame(kFrame);
  }
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace ws
