/*
 * Gives the ad tests a fresh global world and the helpers to drive it. SetUp resets the engine,
 * application and settings before it loads the fixture configuration and puts the fakes in place,
 * and TearDown starts with the engine before it clears the backends. In between, a test builds a
 * facade with MakeSdk, steps time with Frames or Run, and reads what was logged since a shared
 * start position.
 */
#include "tests/ads/AdsTest.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Settings.h"
#include "platform/scene/SceneFiles.h"
#include "tests/fakes/adlib/AdBackends.h"

using namespace ws;

namespace adstest {

namespace {
// Index into Log::History() where the current test's lines begin; the history itself is not
// erased.
size_t logStart = 0;
}

AdSequence Seq(std::vector<AdNetwork> slots, AdNetwork failOver, AdNetwork failOver2,
               bool skipFirst) {
  AdSequence s;
  s.adSequence = std::move(slots);
  s.failOver = failOver;
  s.failOver2 = failOver2;
  s.skipFirst = skipFirst;
  return s;
}

void AdsTest::SetUp() {
  Engine::Reset();
  Log::SetEchoToStderr(false);
  Application::Reset();
  Settings::Reset();
  Settings::LoadFolder("tests/ads/fixtures/config");
  SceneFiles::Install();
  SceneManager::CreateScene("Test");
  admob = &FakeAdMob::Replace();
  mobvista = &FakeMobVista::Replace();
  video = &FakeVideoAds::Replace();
  auto recorder = std::make_unique<RecordingAnalytics>();
  // The raw pointer is taken before the move, since the recorder's ownership passes to Analytics
  // on the next line.
  analytics = recorder.get();
  Analytics::Install(std::move(recorder));
  // Comes last, so lines logged during the set-up stay out of Lines() and Count().
  logStart = Log::History().size();
}

void AdsTest::TearDown() {
  Engine::Reset();
  ClearAdBackends();
  Analytics::Install(nullptr);
  SceneFiles::ClearFieldOverrides();
  Settings::Reset();
  Clock::ClearFixed();
  Application::Reset();
}

void AdsTest::Frames(int n) {
  for (int i = 0; i < n; ++i) Engine::Get().RunFrame(kFrame);
}

// Rounds to the nearest frame: 1 s gives 16 frames, 0.1 s (1.6 frames) gives 2.
void AdsTest::Run(float seconds) { Frames(static_cast<int>(std::lround(seconds / kFrame))); }

std::vector<std::string> AdsTest::Lines() {
  std::vector<std::string> out;
  const auto& history = Log::History();
  for (size_t i = logStart; i < history.size(); ++i) out.push_back(history[i].text);
  return out;
}

bool AdsTest::Logged(std::string_view text) { return Count(text) > 0; }

int AdsTest::Count(std::string_view text) {
  int n = 0;
  // Matches whole lines, not substrings; the comparison adds 0 or 1.
  for (const std::string& line : Lines()) n += line == text;
  return n;
}

void AdsTest::ClearLog() { logStart = Log::History().size(); }

PelmoSdk* AdsTest::MakeSdk(const std::function<void(PelmoSdk&)>& configure, bool wake) {
  GameObject* go = GameObject::Create("PelmoSdk");
  // Inactive before the component is added, so that `configure` sets its fields ahead of the
  // wake-up.
  go->SetActive(false);
  PelmoSdk* sdk = go->AddComponent<PelmoSdk>();
  if (configure) configure(*sdk);
  if (wake) go->SetActive(true);
  return sdk;
}

}  // namespace adstest

namespace adstest {
void AdsTest::Drop(PelmoSdk* sdk) {
  Destroy(&sdk->gameObject());
  Frames(1);
}
}  // namespace adstest
