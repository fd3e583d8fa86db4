// Playback as the game sees it: isPlaying from the call that starts a sound until its
// clip has played (length / pitch of unscaled time), on the silent device of headless
// runs and on a real OpenAL device alike.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace ws;

namespace {

constexpr float kFrame = 1.0f / 16;  // exact in binary, so clip ends fall on frames

struct AudioTest : ::testing::Test {
  void SetUp() override {
    Engine::Reset();
    Audio::UseSilentDevice();
    SceneManager::CreateScene("Audio");
  }
  void TearDown() override {
    Engine::Reset();
    Audio::UseSilentDevice();
  }
  AudioSource& Source() {
    GameObject* go = GameObject::Create("Speaker");
    return *go->AddComponent<AudioSource>();
  }
  // Frames run until the source stops (at most `limit`); -1 if it never does.
  static int FramesUntilSilent(const AudioSource& s, int limit = 200) {
    for (int i = 1; i <= limit; ++i) {
      Engine::Get().RunFrame(kFrame);
      if (!s.isPlaying()) return i;
    }
    return -1;
  }
};

}  // namespace

TEST_F(AudioTest, PlaysForTheClipLengthOverPitchInUnscaledTime) {
  struct Row {
    const char* name;
    float seconds, pitch;
    bool loop;
    float timeScale;
    int frames;  // until isPlaying reads false; -1: still playing
  };
  const Row rows[] = {
      {"half a second", 0.5f, 1, false, 1, 8},   {"double pitch", 0.5f, 2, false, 1, 4},
      {"game frozen", 0.5f, 1, false, 0, 8},     {"looping", 0.25f, 1, true, 1, -1},
      {"pitch 0 holds", 0.25f, 0, false, 1, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetUp();
    Time::SetTimeScale(r.timeScale);
    AudioSource& s = Source();
    s.clip = AudioClip::Tone("tone", r.seconds, 440, 16000);
    s.pitch = r.pitch;
    s.loop = r.loop;
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_EQ(FramesUntilSilent(s, 40), r.frames);
  }
}

TEST_F(AudioTest, StopOneShotsAndDisablingEndTheSound) {
  auto shortClip = AudioClip::Tone("short", 0.25f, 440, 16000);
  auto longClip = AudioClip::Tone("long", 1.0f, 220, 16000);
  AudioSource& s = Source();
  s.clip = longClip;

  s.PlayOneShot(shortClip);  // a one-shot alone counts as playing, for its own length
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(FramesUntilSilent(s), 4);

  s.Play();
  s.PlayOneShot(shortClip);
  EXPECT_EQ(Audio::playingVoiceCount(), 1);
  Engine::Get().RunFrame(kFrame);
  s.Stop();
  EXPECT_FALSE(s.isPlaying());

  s.Play();
  s.SetEnabled(false);
  EXPECT_FALSE(s.isPlaying());
  s.Play();  // a disabled source does not start
  EXPECT_FALSE(s.isPlaying());
  s.SetEnabled(true);

  s.Play();
  s.gameObject().SetActive(false);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayRestartsAndPlayOnAwakeStartsWhenEnabled) {
  AudioSource& s = Source();
  s.clip = AudioClip::Tone("half", 0.5f, 440, 16000);
  s.Play();
  for (int i = 0; i < 6; ++i) Engine::Get().RunFrame(kFrame);
  s.Play();  // from the start again: a full 8 frames more
  EXPECT_EQ(FramesUntilSilent(s), 8);

  GameObject* go = GameObject::Create("Ambient");
  go->SetActive(false);
  auto* a = go->AddComponent<AudioSource>();
  a->clip = s.clip;
  a->playOnAwake = true;
  EXPECT_FALSE(a->isPlaying());
  go->SetActive(true);
  EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioTest, SceneDataNamesClipsByPath) {
  AudioSource& s = Source();
  const TypeInfo& type = TypeRegistry::Of<AudioSource>();
  const FieldInfo* clip = type.FindField("clip");
  ASSERT_TRUE(clip);
  std::string error;
  ASSERT_TRUE(clip->set(&s, Value("content/sounds/click.wav"), nullptr, error)) << error;
  ASSERT_TRUE(s.clip);
  EXPECT_EQ(s.clip->name, "content/sounds/click.wav");
  EXPECT_EQ(clip->get(&s), Value("content/sounds/click.wav"));

  // A missing file is logged once with its name and leaves the source silent.
  Log::ClearHistory();
  ASSERT_TRUE(clip->set(&s, Value("content/sounds/missing.wav"), nullptr, error));
  EXPECT_FALSE(s.clip);
  ASSERT_EQ(Log::History().size(), 1u);
  EXPECT_NE(Log::History()[0].text.find("content/sounds/missing.wav"), std::string::npos);
  s.Play();
  EXPECT_FALSE(s.isPlaying());

  // A path out of the content folder is refused, named once, and plays nothing.
  for (const char* outside : {"../../etc/passwd", "/usr/share/sounds/alert.wav"}) {
    SCOPED_TRACE(outside);
    Log::ClearHistory();
    ASSERT_TRUE(clip->set(&s, Value(outside), nullptr, error));
    EXPECT_FALSE(s.clip);
    ASSERT_EQ(Log::History().size(), 1u);
    EXPECT_NE(Log::History()[0].text.find(std::string("content path ") + outside),
              std::string::npos)
        << Log::History()[0].text;
  }

  // Operations by name, as scene events call them.
  ASSERT_TRUE(clip->set(&s, Value("content/sounds/click.wav"), nullptr, error));
  const OperationInfo* play = type.FindOperation("Play", nullptr);
  ASSERT_TRUE(play);
  ASSERT_TRUE(play->call(&s, Value(), error)) << error;
  EXPECT_TRUE(s.isPlaying());
}

// With OpenAL's null output (or no output at all) the device opens or falls back to
// silence; either way sounds play, follow the clock and never crash.
TEST_F(AudioTest, OpenAlNullOutputOrNoDevicePlaysSafely) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  bool real = Audio::OpenDevice();
  EXPECT_EQ(real, !Audio::isSilent());
  GameObject* cam = GameObject::Create("Camera");
  cam->AddComponent<AudioListener>();
  AudioSource& s = Source();
  s.clip = AudioClip::Tone("tone", 0.25f, 440, 16000);
  s.spatialBlend = 1;
  s.transform().SetPosition({3, 0, 4});
  s.Play();
  EXPECT_TRUE(s.isPlaying());
  EXPECT_EQ(FramesUntilSilent(s), 4);
  s.PlayOneShot(s.clip);
  s.clip.reset();  // the clip may go away while the device holds it
  Engine::Get().RunFrame(kFrame);
  Audio::UseSilentDevice();
  EXPECT_TRUE(Audio::isSilent());
}
