/*
 * Holds the audio state shared by all sources and listeners, and drives it from two frame hooks.
 * The input hook advances every sounding source and drops those left without voices; the
 * end-of-frame hook sends the listener and then the sources' settings to the device. EnsureHooks
 * must have run for either to happen. A silent device is made on first use if none was opened, and
 * replacing the device first stops the sources that sound.
 */
#include "platform/audio/Audio.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace ws {

namespace audio_detail {

struct State {
  // Null until Device() is first called or a device is chosen.
  std::unique_ptr<AudioDevice> device;
  float volume = 1;
  float musicVolume = 1;    // music sources
  float effectsVolume = 1;  // every other source
  bool hooked = false;
  bool resetHookAdded = false;
  std::vector<Ref<AudioSource>> sounding;     // sources that have voices
  std::vector<Ref<AudioListener>> listeners;  // enabled listeners, most recent last
};

State& S() {
  // Built on the first call, so it is ready for callers that run during static initialisation.
  static State s;
  return s;
}

AudioDevice& Device() {
  State& s = S();
  if (!s.device) s.device = CreateSilentDevice();
  return *s.device;
}

void ReleaseClipBuffer(AudioClip& clip) {
  // Tests the pointer instead of calling Device(), which would create a silent device just to
  // release a clip from it.
  if (S().device) S().device->ReleaseClip(clip);
  clip.deviceBuffer = 0;
}

void AddSounding(AudioSource& src) {
  auto& list = S().sounding;
  // A source is listed once at most; a second entry would advance its clock twice per frame.
  for (auto& r : list)
    if (r.get() == &src) return;
  list.emplace_back(&src);
}

void AddListener(AudioListener& l) {
  auto& list = S().listeners;
  // Removing the listener before appending it moves a re-enabled one to the end, where the most
  // recent belongs. Refs to destroyed listeners are dropped on the way.
  std::erase_if(list, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
  list.emplace_back(&l);
}

void RemoveListener(AudioListener& l) {
  std::erase_if(S().listeners, [&](const Ref<AudioListener>& r) { return !r || r.get() == &l; });
}

AudioListener* CurrentListener() {
  auto& list = S().listeners;
  // Searches from the most recent backwards. An inactive listener is skipped but stays listed, so
  // it can hear again once it is active.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (AudioListener* l = it->get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

namespace {

void AdvanceAll() {
  float dt = Time::unscaledDeltaTime();
  auto list = S().sounding;  // a source may stop others while it advances
  for (auto& r : list)
    if (AudioSource* src = r.get()) src->Advance(dt);
  // Runs after every source has advanced, so sources that lost their last voice this frame leave
  // the list now.
  std::erase_if(S().sounding, [](const Ref<AudioSource>& r) { return !r || !r->hasVoices(); });
}

void PushAll() {
  ListenerParams lp;
  if (AudioListener* l = CurrentListener()) {
    Transform& t = l->transform();
    lp.position = t.position();
    lp.forward = t.forward();
    lp.up = t.up();
    // The master volume is applied as the listener's gain, so a change reaches the device at the
    // next end of frame.
    lp.gain = S().volume;
  } else {
    lp.gain = 0;
  }
  Device().SetListener(lp);
  for (auto& r : S().sounding)
    if (AudioSource* src = r.get()) src->PushToDevice();
}

}  // namespace
}  // namespace audio_detail

using audio_detail::Device;
using audio_detail::S;

namespace Audio {

bool OpenDevice() {
  std::string error;
  auto dev = CreateOpenAlDevice(&error);
  if (!dev) {
    Log::Warning("Audio: " + error + "; playing silently");
    UseSilentDevice();
    return false;
  }
  Log::Info("Audio: output on " + dev->name());
  // Voices of the old device are gone; sounding sources restart nowhere (they keep
  // their clocks, so isPlaying is unchanged) until their next Play.
  for (auto& r : S().sounding)
    if (AudioSource* src = r.get()) src->Stop();
  S().sounding.clear();
  S().device = std::move(dev);
  return true;
}

void UseSilentDevice() {
  for (auto& r : S().sounding)
    if (AudioSource* src = r.get()) src->Stop();
  S().sounding.clear();
  // Swapped last: the sources are stopped while the old device, which handed out their voice ids,
  // still exists.
  S().device = CreateSilentDevice();
}

AudioDevice& device() { return Device(); }
bool isSilent() { return Device().isSilent(); }
std::string deviceName() { return Device().name(); }

float volume() { return S().volume; }
// Out-of-range values are limited, not refused: 1.5 is stored as 1.
void SetVolume(float v) { S().volume = std::clamp(v, 0.0f, 1.0f); }
float musicVolume() { return S().musicVolume; }
void SetMusicVolume(float v) { S().musicVolume = std::clamp(v, 0.0f, 1.0f); }
float effectsVolume() { return S().effectsVolume; }
void SetEffectsVolume(float v) { S().effectsVolume = std::clamp(v, 0.0f, 1.0f); }

int playingVoiceCount() {
  int n = 0;
  for (auto& r : S().sounding)
    if (AudioSource* src = r.get()) n += src->isPlaying() ? 1 : 0;
  return n;
}

void EnsureHooks() {
  auto& s = S();
  // Installing the hooks twice would advance the voices twice per frame, ending sounds in half
  // their time.
  if (s.hooked) return;
  Engine& e = Engine::Get();
  e.AddHook(FramePhase::Input, [] { audio_detail::AdvanceAll(); });
  e.AddHook(FramePhase::EndOfFrame, [] { audio_detail::PushAll(); });
  s.hooked = true;
  // This flag is never cleared, so the reset hook is registered once while the frame hooks are
  // added again after each reset.
  if (!s.resetHookAdded) {
    s.resetHookAdded = true;
    // Reset drops every hook first; sources of the old world are destroyed with it.
    Engine::AddResetHook([] {
      S().hooked = false;
      // Music and effects volumes return to full; the master volume and the open device carry over
      // a reset.
      S().musicVolume = S().effectsVolume = 1;
      S().sounding.clear();
      S().listeners.clear();
    });
  }
}

}  // namespace Audio
}  // namespace ws
