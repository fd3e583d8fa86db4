// Headless worlds for the ad tests: a fresh engine with a fixed 1/16 s clock, the
// scriptable ad fakes installed, a recording analytics backend, and the small
// configuration of tests/ads/fixtures/config (development MobVista settings).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/PelmoSdk.h"
#include "platform/analytics/Analytics.h"
#include "tests/fakes/adlib/FakeAdMob.h"
#include "tests/fakes/adlib/FakeMobVista.h"
#include "tests/fakes/adlib/FakeVideoAds.h"

namespace adstest {

inline constexpr float kFrame = 1.0f / 16;  // exact in binary: timed calls land on frames

struct RecordingAnalytics : ws::AnalyticsService {
  std::vector<std::string> events;
  ws::Gender gender = ws::Gender::Unknown;
  int birthYear = 0;
  void CustomEvent(std::string_view name) override { events.emplace_back(name); }
  void SetUserGender(ws::Gender g) override { gender = g; }
  void SetUserBirthYear(int year) override { birthYear = year; }
};

// A sequence in one line.
ws::AdSequence Seq(std::vector<ws::AdNetwork> slots, ws::AdNetwork failOver = ws::AdNetwork::EMPTY,
                   ws::AdNetwork failOver2 = ws::AdNetwork::EMPTY, bool skipFirst = false);

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void Frames(int n);
  static void Run(float seconds);  // whole frames covering `seconds`

  // Log entries since the test began (or since ClearLog).
  static std::vector<std::string> Lines();
  static bool Logged(std::string_view text);
  static int Count(std::string_view text);
  static void ClearLog();

  // A facade object built asleep, set up by `configure`, then woken (unless `wake` is
  // false). With an empty JsonAddress it initialises during the wake-up.
  static ws::PelmoSdk* MakeSdk(const std::function<void(ws::PelmoSdk&)>& configure = {},
                               bool wake = true);

  // Destroys the facade's object and runs a frame, so that the next facade made
  // registers itself and the old one's handlers and timed calls are gone.
  static void Drop(ws::PelmoSdk* sdk);

  ws::FakeAdMob* admob = nullptr;
  ws::FakeMobVista* mobvista = nullptr;
  ws::FakeVideoAds* video = nullptr;
  RecordingAnalytics* analytics = nullptr;
};

}  // namespace adstest
