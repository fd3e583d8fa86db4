// A destroyed component read through a stale raw pointer (not a Ref, which would read
// empty) is a use-after-free that the address sanitizer must see: under it the
// component pool hands every component to the global heap (platform/core/Component.cpp),
// so the freed memory is poisoned rather than recycled. Without the sanitizer the read
// lands in a pooled slot and nothing can catch it, so the test is skipped there.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#if defined(__SANITIZE_ADDRESS__)
#define WORKSITE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORKSITE_TEST_ASAN 1
#endif
#endif

using namespace ws;

namespace {
class Gauge : public Component {
 public:
  int reading = 7;
};

#ifdef WORKSITE_TEST_ASAN
// Reads through `p` in a way the optimiser cannot drop.
int ReadThrough(Gauge* p) {
  volatile int* field = &p->reading;
  return *field;
}
#endif
}  // namespace

WORKSITE_COMPONENT(Gauge)

TEST(StaleComponentDeathTest, ReadAfterDestroyIsReportedUnderTheSanitizer) {
#ifndef WORKSITE_TEST_ASAN
  GTEST_SKIP() << "needs the address sanitizer (the asan preset)";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Engine::Reset();
        SceneManager::CreateScene("Stale");
        GameObject* object = GameObject::Create("Meter");
        Gauge* stale = object->AddComponent<Gauge>();
        Destroy(stale);
        Engine::Get().RunFrame(1.0f / 60);  // the destruction takes effect
        ReadThrough(stale);
      },
      "heap-use-after-free");
#endif
}
