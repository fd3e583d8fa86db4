/*
 * Keeps the timing of a source's sounds on the engine side and mirrors them onto device voices. A
 * sound starts as a Voice holding a clip; StartVoice asks for a device voice, Advance moves the
 * position by scaled time, and EndVoice gives the device voice back and drops the clip. A device
 * voice of 0 means none was granted: the Voice still runs to its end unheard, so isPlaying does
 * not depend on the output.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Transform.h"

namespace ws {

namespace audio_detail {
void AddSounding(AudioSource& src);
}  // namespace audio_detail

// Device voices are plain integers, so destroying the Voice objects alone would leave them
// allocated on the device.
AudioSource::~AudioSource() {
  EndVoice(main_);
  for (Voice& v : oneShots_) EndVoice(v);
}

void AudioSource::Awake() { Audio::EnsureHooks(); }

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::StartVoice(Voice& v) {
  Audio::EnsureHooks();
  AudioDevice& dev = Audio::device();
  if (!v.deviceVoice) v.deviceVoice = dev.CreateVoice();
  audio_detail::AddSounding(*this);
  if (v.deviceVoice) {
    VoiceParams p;
    p.loop = v.looping;
    dev.Play(v.deviceVoice, *v.clip, static_cast<float>(v.position), p);
    // Play was given only the loop flag, so gain, pitch and placement follow at once instead of
    // waiting for the next push.
    PushToDevice();
  }
}

void AudioSource::EndVoice(Voice& v) {
  if (v.deviceVoice) {
    AudioDevice& dev = Audio::device();
    dev.Stop(v.deviceVoice);
    dev.DestroyVoice(v.deviceVoice);
    v.deviceVoice = 0;
  }
  // A null clip is the mark of an ended voice, which isPlaying and the clean-up in Advance test
  // for.
  v.clip.reset();
  v.position = 0;
}

void AudioSource::Play() {
  // The old main sound ends before the checks, so a call that returns early, for instance with no
  // clip, still leaves the main voice stopped.
  EndVoice(main_);
  // Like the engines scenes were made for, Play on a disabled source does nothing.
  if (!clip || !isActiveAndEnabled() || clip->samplesPerChannel() == 0) return;
  main_.clip = clip;
  main_.position = 0;
  main_.volumeScale = 1;
  // The loop flag is copied here, so changing `loop` during playback takes effect at the next
  // Play.
  main_.looping = loop;
  StartVoice(main_);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
  if (!oneShot || !isActiveAndEnabled() || oneShot->samplesPerChannel() == 0) return;
  Voice v;
  v.clip = std::move(oneShot);
  v.volumeScale = volumeScale;
  oneShots_.push_back(std::move(v));
  // StartVoice must get the stored element: it writes the device voice into it, and PushToDevice
  // finds it by walking oneShots_.
  StartVoice(oneShots_.back());
}

void AudioSource::Stop() {
  EndVoice(main_);
  for (Voice& v : oneShots_) EndVoice(v);
  oneShots_.clear();
}

void AudioSource::PlayOneShotAtFullVolume(AudioClipPtr oneShot) { PlayOneShot(std::move(oneShot)); }

bool AudioSource::isPlaying() const { return main_.clip != nullptr || !oneShots_.empty(); }

float AudioSource::time() const { return static_cast<float>(main_.position); }

void AudioSource::Advance(float seconds) {
  // A negative pitch counts as 0, so positions never run backwards.
  double step = static_cast<double>(seconds) * std::max(0.0f, pitch);
  if (main_.clip) {
    main_.position += step;
    double len = main_.clip->length();
    if (main_.position >= len) {
      // Wrapping keeps the overshoot: a 2 s clip at 2.05 s goes on at 0.05 s. The length test
      // avoids fmod by zero, which gives NaN.
      if (main_.looping && len > 0)
        main_.position = std::fmod(main_.position, len);
      else
        EndVoice(main_);
    }
  }
  for (Voice& v : oneShots_) {
    v.position += step;
    if (v.position >= v.clip->length()) EndVoice(v);
  }
  // Ended one-shots are erased after the loop, because erasing inside it would invalidate its
  // iterator.
  std::erase_if(oneShots_, [](const Voice& v) { return v.clip == nullptr; });
}

void AudioSource::PushToDevice() {
  AudioDevice& dev = Audio::device();
  VoiceParams p;
  p.pitch = pitch;
  p.position = transform().position();
  p.spatialBlend = spatialBlend;
  p.minDistance = minDistance;
  p.maxDistance = maxDistance;
  // With volume 0.8 and a group volume of 0.5 the gain is 0.4; a one-shot scaled by 0.5 then gets
  // 0.2.
  float gain = mute ? 0.0f
                    : std::clamp(volume, 0.0f, 1.0f) *
                          (music ? Audio::musicVolume() : Audio::effectsVolume());
  if (main_.deviceVoice) {
    p.gain = gain;
    p.loop = main_.looping;
    dev.Update(main_.deviceVoice, p);
  }
  // The same parameters serve the one-shots, so the main voice's loop flag must be cleared first.
  p.loop = false;
  for (Voice& v : oneShots_)
    if (v.deviceVoice) {
      p.gain = gain * v.volumeScale;
      dev.Update(v.deviceVoice, p);
    }
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("pitch", &AudioSource::pitch);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("mute", &AudioSource::mute);
  t.Field("music", &AudioSource::music);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Field("minDistance", &AudioSource::minDistance);
  t.Field("maxDistance", &AudioSource::maxDistance);
  t.Property("isPlaying", &AudioSource::isPlaying, nullptr, kNotSerialized);
  t.Property("time", &AudioSource::time, nullptr, kNotSerialized);
  t.Op("Play", &AudioSource::Play);
  t.Op("Stop", &AudioSource::Stop);
  // A member function pointer carries no default arguments, hence the one-argument wrapper.
  t.Op("PlayOneShot", &AudioSource::PlayOneShotAtFullVolume);
}

}  // namespace ws

WORKSITE_COMPONENT(ws::AudioSource)
